#pragma once

#include <QString>

#include <chrono>
#include <functional>

namespace station::board {

// Prints what the card shows whenever it changes. A reading that changes by itself (a drift)
// comes out at most once an interval: a change held back is printed when the interval is
// over, so the last reading is always printed.
class ShowPrinter
{
public:
    using Clock = std::chrono::steady_clock;
    using Print = std::function<void(const QString &)>;
    enum class Pace { AtOnce, Coalesced };

    explicit ShowPrinter(Print print, Clock::duration interval = std::chrono::milliseconds(250));

    void offer(const QString &shown, Pace pace, Clock::time_point now);
    // What the card shows was told already (in a command's answer): it is not printed again.
    void told(const QString &shown);
    // When the change held back is due; Clock::time_point::max() when none is.
    Clock::time_point due() const;

private:
    void print(const QString &shown, Clock::time_point now);

    Print m_print;
    Clock::duration m_interval;
    QString m_printed;
    QString m_held; // empty: nothing held back
    Clock::time_point m_lastPrint = Clock::time_point::min();
};

} // namespace station::board
