#pragma once

#include <QObject>

#include <chrono>
#include <memory>

class QSocketNotifier;

namespace station::board {

// A wake-up from the event loop at a moment given to the nanosecond (a timerfd on Linux), where
// a QTimer counts whole milliseconds. Elsewhere it is not available.
class PreciseWake : public QObject
{
    Q_OBJECT

public:
    using Clock = std::chrono::steady_clock;

    PreciseWake();
    ~PreciseWake() override;

    bool available() const { return m_fd >= 0; }
    // Wakes at moment (at once when it has passed), instead of any moment asked before.
    void wakeAt(Clock::time_point moment);
    void cancel();
    void setEnabled(bool enabled);

signals:
    // The moment that was asked for.
    void woke(std::chrono::steady_clock::time_point asked);

private:
    void take();

    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    Clock::time_point m_asked = Clock::time_point::max();
};

} // namespace station::board
