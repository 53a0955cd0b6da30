#pragma once

#include "boardfeed.h"
#include "boardmodel.h"
#include "byteschedule.h"
#include "consolecommands.h"
#include "consolelines.h"
#include "misbehaviour.h"
#include "precisewake.h"
#include "showprinter.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

class QSocketNotifier;

namespace station::board {

class PseudoTerminal;
class StopSignals;

enum class Pacing { Immediate, LineRate };
// "what: the system's reason", from errno.
QString systemError(const char *what);
enum class Tracing { Off, On };

// The running board: bytes from the pseudo-terminal's master go through the board model,
// replies go back, commands come from standard input and what the card shows goes to
// standard output whenever it changes. Served from Qt's event loop, the same with a window or
// without: socket notifiers for the line, standard input and the stop signals, a timer that
// wakes shortly before a paced byte's moment and a precise wait for the rest of the way.
// What the board holds for the line is bounded: while its queues are full it reads nothing
// more, and the pseudo-terminal then holds the writing program back.
class BoardServer : public QObject
{
    Q_OBJECT

public:
    BoardServer(BoardModel &model, PseudoTerminal &terminal, const StopSignals &stops, Pacing pacing,
                Tracing tracing);
    ~BoardServer() override;

    // Starts serving in the event loop; finished() tells when it ends.
    void start();
    // A console command, as if typed (the window's controls use it): the reply is printed.
    void command(const QString &line);

    // What the board's views see: every byte each way and every change.
    BoardFeed &feed() { return m_feed; }
    // From now on the replies are shaped by settings: late, lost, led by a stray byte.
    void setMisbehaviour(const Misbehaviour::Settings &settings) { m_misbehaviour = Misbehaviour(settings); }

signals:
    // Quit, a stop signal or a failure of the line: the exit code.
    void finished(int exitCode);

private:
    using Clock = std::chrono::steady_clock;
    using Deadline = ByteSchedule::Deadline;
    enum class Input { Open, Closed };
    enum class State { Running, Quit, Failed };
    // Whether what the card shows may have changed since it was last looked at.
    enum class Show { Current, Stale };

    void serve();
    void waitPrecisely(Clock::time_point now, Clock::time_point wake);
    void awaitNextCommand();
    void watchStops();
    void takeStops();
    void readLineNow();
    void noteRoomOnLine();
    void noteClosings();
    Deadline nextDeadline(Clock::time_point now) const;
    enum class Room { Bounded, Unbounded };
    void readLine(Clock::time_point arrival, Room room);
    void hangUp(Clock::time_point now);
    void takeDueBytes(Clock::time_point now);
    // The trace lines and the views' news of the bytes taken since the last report.
    void reportTaken();
    // How many replies went out.
    int sendDueBytes(Clock::time_point now);
    void readStandardInput();
    void runCommands(const QList<ConsoleLines::Line> &lines);
    void runCommand(const QString &line);
    void doMischief(const ConsoleCommands::Mischief &mischief);
    void scheduleReply(std::uint8_t reply, Clock::time_point commandDue);
    void printShowIfChanged();
    void fail(const QString &what);

    BoardModel &m_model;
    BoardFeed m_feed{m_model};
    ConsoleCommands m_commands;
    PseudoTerminal &m_terminal;
    int m_master;
    const StopSignals &m_stops;
    Tracing m_tracing;
    Pacing m_pacing;
    ByteSchedule m_schedule;
    Misbehaviour m_misbehaviour{{}};
    Clock::time_point m_start = Clock::now();
    Clock::time_point m_lastRefresh = m_start;
    struct Unreported
    {
        std::chrono::nanoseconds sinceStart;
        std::uint8_t byte;
        ByteMeaning meaning;
    };
    std::vector<Unreported> m_unreported;
    ConsoleLines m_typed;
    ShowPrinter m_showPrinter;
    QString m_lastShown;
    Show m_show = Show::Stale;
    Input m_input = Input::Open;
    State m_state = State::Running;
    QTimer m_timer;
    // Where it is available, a byte's moment wakes the board itself, less the usual lateness.
    PreciseWake m_byteWake;
    std::unique_ptr<QSocketNotifier> m_lineIn;
    std::unique_ptr<QSocketNotifier> m_lineOut;
    std::unique_ptr<QSocketNotifier> m_closings;
    std::unique_ptr<QSocketNotifier> m_typing;
    std::unique_ptr<QSocketNotifier> m_stopsIn;
    int m_stopsFd = -1;
};

} // namespace station::board
