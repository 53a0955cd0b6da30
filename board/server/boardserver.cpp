#include "boardserver.h"

#include "protocol.h"
#include "bytetrace.h"
#include "consoleoutput.h"
#include "pseudoterminal.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace station::board {

QString systemError(const char *what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

BoardServer::BoardServer(BoardModel &model, PseudoTerminal &terminal, const StopSignals &stops, Pacing pacing,
                         Tracing tracing)
    : m_model(model),
      m_commands(model),
      m_terminal(terminal),
      m_master(terminal.masterFd()),
      m_stops(stops),
      m_tracing(tracing),
      m_pacing(pacing),
      m_pacer(pacing == Pacing::LineRate ? LinePacer::LineRate2400 : LinePacer::Duration::zero()),
      m_showPrinter(&printLine)
{
    m_feed.setCommand([this](const QString &line) { command(line); });
#ifdef __linux__
    // The default timer slack of 50 us would make every paced byte late by that much.
    if (pacing == Pacing::LineRate)
        prctl(PR_SET_TIMERSLACK, 1000UL);
#endif
}

BoardServer::Deadline BoardServer::nextDeadline(Clock::time_point now) const
{
    Deadline deadline;
    // Bytes in wait while the replies are held up; the outlet's room wakes the board then.
    if (!m_incoming.empty() && m_outgoing.size() < OutgoingLimit)
        deadline = incomingDeadline();
    if (!m_outgoing.empty() && m_outlet == Outlet::Free && m_outgoing.front().due < deadline.at)
        deadline = {m_outgoing.front().due, true};
    const auto refresh = m_model.card().refreshInterval();
    if (refresh.count() > 0 && std::max(now, m_lastRefresh + refresh) < deadline.at)
        deadline = {std::max(now, m_lastRefresh + refresh), false};
    if (m_showPrinter.due() < deadline.at)
        deadline = {m_showPrinter.due(), false};
    return deadline;
}

BoardServer::Deadline BoardServer::incomingDeadline() const
{
    // Only a read is answered, one byte time after its moment: the board wakes precisely then for
    // the first byte that may be one (a read, or an argument of the same value), and takes it
    // with the lines as they were at its moment; a closing wakes it at its own moment. Bytes
    // before them are taken with them, each stamped with its own moment; without either, the
    // last byte in wait wakes the board on a plain timer.
    const auto mayAnswer = std::find_if(m_incoming.begin(), m_incoming.end(), [](const TimedByte &pending) {
        const std::optional<wire::Command> command = wire::commandOf(pending.byte);
        return pending.kind == TimedByte::Kind::HangUp || (command && wire::isRead(*command));
    });
    if (mayAnswer == m_incoming.end())
        return {m_incoming.back().due, false};
    if (mayAnswer->kind == TimedByte::Kind::HangUp)
        return {mayAnswer->due, true};
    return {mayAnswer->due + m_pacer.byteTime(), true};
}

void BoardServer::learnWakeLateness(Clock::time_point asked, Clock::time_point woke)
{
    using namespace std::chrono_literals;
    // A running mean over the last few timer wakes, kept well below a byte time.
    const Clock::duration lateness = std::clamp<Clock::duration>(woke - asked, 0us, 500us);
    m_wakeLead = (7 * m_wakeLead + lateness) / 8;
}

bool BoardServer::hasRoom() const
{
    return m_incoming.size() < IncomingLimit && m_outgoing.size() < OutgoingLimit;
}

// A byte arrives, for its schedule, when the board reads it: never before the program wrote
// it, so no reply leaves sooner than the line allows.
void BoardServer::readLine(Clock::time_point arrival, Room room)
{
    std::uint8_t buffer[512];
    while (room == Room::Unbounded || hasRoom()) {
        const ssize_t length = ::read(m_master, buffer, sizeof buffer);
        if (length < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        if (length <= 0) {
            // Cannot happen while the board holds a slave descriptor; ending beats spinning.
            fail(length == 0 ? QStringLiteral("the line closed") : systemError("read of the line"));
            return;
        }
        for (ssize_t i = 0; i < length; ++i)
            m_incoming.push_back({buffer[i], m_pacer.received(arrival)});
        // A short read may leave bytes still on their way in the kernel: only an empty read
        // shows that a closed line has given all it had.
        if (room == Room::Bounded && static_cast<std::size_t>(length) < sizeof buffer)
            return;
    }
}

void BoardServer::hangUp(Clock::time_point now)
{
    // What the program sent before it closed the line still counts; the kernel bounds how
    // much that can be. Its replies, sent or to come, would only reach the next program.
    // Nobody waits for them either, so they are handled at once, not at the line rate.
    readLine(now, Room::Unbounded);
    for (TimedByte &pending : m_incoming)
        pending.due = std::min(pending.due, now);
    m_pacer.release(now);
    m_terminal.discardUnread();
    m_outgoing.clear();
    m_outlet = Outlet::Free;
    ++m_hangUpsAhead;
    m_incoming.push_back({0, now, TimedByte::Kind::HangUp});
}

void BoardServer::takeDueBytes(Clock::time_point now)
{
    while (!m_incoming.empty() && m_incoming.front().due <= now && m_outgoing.size() < OutgoingLimit) {
        const TimedByte taken = m_incoming.front();
        m_incoming.pop_front();
        if (taken.kind == TimedByte::Kind::HangUp) {
            // A command cut off by the closing must not swallow the next program's first byte.
            m_model.forgetPendingCommand();
            --m_hangUpsAhead;
            continue;
        }
        const std::uint64_t changesBefore = m_model.portChanges();
        const auto reply = m_model.receive(taken.byte, taken.due);
        if (m_model.portChanges() != changesBefore)
            m_show = Show::Stale;
        m_unreported.push_back({taken.due - m_start, taken.byte, m_model.lastMeaning()});
        // The reply goes out as soon as its command is in, on the schedule, however late we are.
        if (reply && m_hangUpsAhead == 0)
            m_outgoing.push_back({*reply, m_pacer.sent(taken.due)});
    }
}

void BoardServer::reportTaken()
{
    // Traced and shown after a reply they led to has gone out, so that it leaves at its moment.
    for (const Unreported &taken : m_unreported) {
        if (m_tracing == Tracing::On)
            printError(receivedTraceLine(taken.sinceStart, taken.byte, taken.meaning));
        emit m_feed.byteReceived(taken.sinceStart, taken.byte, taken.meaning);
    }
    m_unreported.clear();
}

int BoardServer::sendDueBytes(Clock::time_point now)
{
    int sent = 0;
    while (m_outlet == Outlet::Free && !m_outgoing.empty() && m_outgoing.front().due <= now) {
        const std::uint8_t byte = m_outgoing.front().byte;
        const ssize_t written = ::write(m_master, &byte, 1);
        if (written == 1) {
            m_outgoing.pop_front();
            ++sent;
            reportTaken();
            const auto sinceStart = Clock::now() - m_start;
            if (m_tracing == Tracing::On)
                printError(sentTraceLine(sinceStart, byte));
            emit m_feed.byteSent(sinceStart, byte);
        } else if (written < 0 && errno == EAGAIN) {
            m_outlet = Outlet::Full; // nobody reads the slave: wait until there is room
        } else if (!(written < 0 && errno == EINTR)) {
            fail(systemError("write to the line"));
        }
    }
    return sent;
}

void BoardServer::readStandardInput()
{
    char buffer[1024];
    const ssize_t length = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (length < 0 && errno == EINTR)
        return;
    if (length <= 0) {
        // End of input (or /dev/null) only ends the commands; the board runs on until a signal or quit.
        m_input = Input::Closed;
        runCommands(m_typed.finish());
        return;
    }
    runCommands(m_typed.take(QByteArrayView(buffer, length)));
}

void BoardServer::runCommands(const QList<ConsoleLines::Line> &lines)
{
    for (const ConsoleLines::Line &line : lines) {
        if (m_state != State::Running)
            return;
        if (line.kind == ConsoleLines::Line::Kind::TooLong)
            printLine(QStringLiteral("riga troppo lunga (oltre %1 byte): ignorata").arg(ConsoleLines::MaxLength));
        else
            runCommand(QString::fromLocal8Bit(line.text));
    }
}

void BoardServer::runCommand(const QString &line)
{
    // Bytes whose moment has come go first, as they would have gone at their moment.
    takeDueBytes(Clock::now());
    reportTaken();
    m_show = Show::Stale;
    const ConsoleCommands::Outcome outcome = m_commands.handle(line);
    if (!outcome.reply.isEmpty())
        printLine(outcome.reply);
    if (outcome.next == ConsoleCommands::Next::Quit)
        m_state = State::Quit;
}

void BoardServer::printShowIfChanged()
{
    // A drifting reading is coalesced; what a program or a command changed shows at once.
    const auto pace = m_model.card().refreshInterval().count() > 0 ? ShowPrinter::Pace::Coalesced
                                                                   : ShowPrinter::Pace::AtOnce;
    m_show = Show::Current;
    const QString shown = m_model.card().show();
    m_showPrinter.offer(shown, pace, Clock::now());
    if (shown != m_lastShown) {
        m_lastShown = shown;
        emit m_feed.changed();
    }
}

void BoardServer::fail(const QString &what)
{
    printError(QStringLiteral("station-board: ") + what);
    m_state = State::Failed;
}

} // namespace station::board
