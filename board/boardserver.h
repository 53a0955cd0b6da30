#pragma once

#include "boardmodel.h"
#include "consolecommands.h"
#include "linepacer.h"
#include "showprinter.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <cstdint>
#include <deque>

namespace station::board {

class StopSignals;

enum class Pacing { Immediate, LineRate };
enum class Tracing { Off, On };

// The running board: bytes from the pseudo-terminal's master go through the board model,
// replies go back, commands come from standard input and what the card shows goes to
// standard output whenever it changes. One thread, one wait (ppoll) for all of it.
class BoardServer
{
public:
    BoardServer(BoardModel &model, int masterFd, const StopSignals &stops, Pacing pacing, Tracing tracing);

    // Runs until quit, a stop signal or a failure of the line; gives the exit code.
    int run();

private:
    using Clock = std::chrono::steady_clock;
    struct TimedByte
    {
        std::uint8_t byte;
        Clock::time_point due;
    };
    struct Deadline
    {
        Clock::time_point at = Clock::time_point::max();
        bool ofByte = false;
    };
    // How long before a byte's moment the wait stops sleeping and polls in a loop.
    static constexpr Clock::duration SpinLead = std::chrono::microseconds(200);
    enum class Input { Open, Closed };
    enum class Outlet { Free, Full };
    enum class State { Running, Quit, Failed };

    void wait(Clock::time_point now);
    Deadline nextDeadline(Clock::time_point now) const;
    void learnWakeLateness(Clock::time_point asked, Clock::time_point woke);
    void readLine(Clock::time_point now);
    void takeDueBytes(Clock::time_point now);
    void sendDueBytes(Clock::time_point now);
    void readStandardInput();
    void runCommand(const QString &line);
    void printShowIfChanged();
    void fail(const QString &what);

    BoardModel &m_model;
    ConsoleCommands m_commands;
    int m_master;
    const StopSignals &m_stops;
    Tracing m_tracing;
    LinePacer m_pacer;
    Clock::time_point m_start = Clock::now();
    Clock::time_point m_lastRefresh = m_start;
    // How late the wait's timer wakes us, on average; the wait asks to wake that much earlier.
    Clock::duration m_wakeLead = Clock::duration::zero();
    std::deque<TimedByte> m_incoming;
    std::deque<TimedByte> m_outgoing;
    QByteArray m_typed;
    ShowPrinter m_showPrinter;
    Input m_input = Input::Open;
    Outlet m_outlet = Outlet::Free;
    State m_state = State::Running;
};

} // namespace station::board
