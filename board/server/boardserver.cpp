#include "boardserver.h"

#include "bytetrace.h"
#include "consoleoutput.h"
#include "pseudoterminal.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <span>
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
      m_schedule(pacing == Pacing::LineRate ? LinePacer::LineRate2400 : LinePacer::Duration::zero()),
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
    Deadline deadline = m_schedule.nextDeadline();
    const auto refresh = m_model.card().refreshInterval();
    if (refresh.count() > 0 && std::max(now, m_lastRefresh + refresh) < deadline.at)
        deadline = {std::max(now, m_lastRefresh + refresh), Deadline::Wake::Timer};
    if (m_showPrinter.due() < deadline.at)
        deadline = {m_showPrinter.due(), Deadline::Wake::Timer};
    return deadline;
}

// A byte arrives, for its schedule, when the board reads it: never before the program wrote
// it, so no reply leaves sooner than the line allows.
void BoardServer::readLine(Clock::time_point arrival, Room room)
{
    std::uint8_t buffer[512];
    while (room == Room::Unbounded || m_schedule.hasRoom()) {
        const ssize_t length = ::read(m_master, buffer, sizeof buffer);
        if (length < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        if (length <= 0) {
            // Cannot happen while the board holds a slave descriptor; ending beats spinning.
            fail(length == 0 ? QStringLiteral("the line closed") : systemError("read of the line"));
            return;
        }
        m_schedule.receive(std::span(buffer, static_cast<std::size_t>(length)), arrival);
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
    readLine(now, Room::Unbounded);
    m_schedule.hangUp(now);
    m_terminal.discardUnread();
}

void BoardServer::takeDueBytes(Clock::time_point now)
{
    while (const std::optional<ByteSchedule::TimedByte> taken = m_schedule.takeDue(now)) {
        if (taken->kind == ByteSchedule::TimedByte::Kind::HangUp) {
            // A command cut off by the closing must not swallow the next program's first byte.
            m_model.forgetPendingCommand();
            continue;
        }
        const std::uint64_t changesBefore = m_model.portChanges();
        const auto reply = m_model.receive(taken->byte, taken->due);
        if (m_model.portChanges() != changesBefore)
            m_show = Show::Stale;
        m_unreported.push_back({taken->due - m_start, taken->byte, m_model.lastMeaning()});
        // The reply goes out as soon as its command is in, on the schedule, however late we are.
        if (reply)
            scheduleReply(*reply, taken->due);
    }
}

void BoardServer::scheduleReply(std::uint8_t reply, Clock::time_point commandDue)
{
    const Misbehaviour::Fate fate = m_misbehaviour.nextReply();
    const Clock::time_point ready = commandDue + fate.delay;
    if (fate.strayBefore)
        m_schedule.stray(*fate.strayBefore, ready);
    if (fate.reply == Misbehaviour::Fate::Reply::Sent) {
        m_schedule.reply(reply, ready);
        return;
    }
    const auto sinceStart = commandDue - m_start;
    if (m_tracing == Tracing::On)
        printError(lostTraceLine(sinceStart, reply));
    emit m_feed.replyLost(sinceStart, reply);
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
    while (const std::optional<std::uint8_t> due = m_schedule.dueReply(now)) {
        const std::uint8_t byte = *due;
        const ssize_t written = ::write(m_master, &byte, 1);
        if (written == 1) {
            const bool stray = m_schedule.dueIsStray();
            m_schedule.replySent();
            ++sent;
            reportTaken();
            const auto sinceStart = Clock::now() - m_start;
            if (m_tracing == Tracing::On)
                printError(stray ? strayTraceLine(sinceStart, byte) : sentTraceLine(sinceStart, byte));
            if (stray)
                emit m_feed.strayByteSent(sinceStart, byte);
            else
                emit m_feed.byteSent(sinceStart, byte);
        } else if (written < 0 && errno == EAGAIN) {
            m_schedule.holdReplies(); // nobody reads the slave: wait until there is room
        } else if (!(written < 0 && errno == EINTR)) {
            // The reply stays first in line: going on would write it again, and fail again, for ever.
            fail(systemError("write to the line"));
            break;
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
    // The window follows a command also where the card's line does not change (a drift).
    emit m_feed.changed();
    if (!outcome.reply.isEmpty())
        printLine(outcome.reply);
    // An answer that holds what the card now shows (temp 25) is that change's one line.
    const QString shown = m_model.card().show();
    if (!outcome.reply.isEmpty() && shown != m_lastShown && shown.contains(outcome.reply))
        m_showPrinter.told(shown);
    if (outcome.mischief)
        doMischief(*outcome.mischief);
    if (outcome.next == ConsoleCommands::Next::Quit)
        m_state = State::Quit;
}

void BoardServer::doMischief(const ConsoleCommands::Mischief &mischief)
{
    switch (mischief.kind) {
    case ConsoleCommands::Mischief::Kind::LoseNextReply:
        m_misbehaviour.loseNext();
        return;
    case ConsoleCommands::Mischief::Kind::StrayByte:
        m_schedule.stray(mischief.byte, Clock::now());
        return;
    }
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
