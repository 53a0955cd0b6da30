#include "boardserver.h"

#include "bytetrace.h"
#include "consoleoutput.h"
#include "pseudoterminal.h"
#include "stopsignals.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace station::board {

namespace {
QString systemError(const char *what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}
} // namespace

BoardServer::BoardServer(BoardModel &model, PseudoTerminal &terminal, const StopSignals &stops, Pacing pacing,
                         Tracing tracing)
    : m_model(model),
      m_commands(model),
      m_terminal(terminal),
      m_master(terminal.masterFd()),
      m_stops(stops),
      m_tracing(tracing),
      m_pacer(pacing == Pacing::LineRate ? LinePacer::LineRate2400 : LinePacer::Duration::zero()),
      m_showPrinter(&printLine)
{
#ifdef __linux__
    // The default timer slack of 50 us would make every paced byte late by that much.
    if (pacing == Pacing::LineRate)
        prctl(PR_SET_TIMERSLACK, 1000UL);
#endif
}

int BoardServer::run()
{
    printShowIfChanged();
    while (m_state == State::Running) {
        const Clock::time_point now = Clock::now();
        takeDueBytes(now);
        sendDueBytes(now);
        const auto refresh = m_model.card().refreshInterval();
        if (refresh.count() > 0 && now >= m_lastRefresh + refresh)
            m_lastRefresh = now;
        printShowIfChanged();
        if (m_state == State::Running)
            wait(Clock::now());
    }
    return m_state == State::Failed ? 1 : 0;
}

void BoardServer::wait(Clock::time_point now)
{
    pollfd fds[3] = {};
    nfds_t count = 0;
    const short lineEvents = static_cast<short>((hasRoom() ? POLLIN : 0) | (m_outlet == Outlet::Full ? POLLOUT : 0));
    fds[count++] = {m_master, lineEvents, 0};
    fds[count++] = {m_terminal.closingsFd(), POLLIN, 0};
    if (m_input == Input::Open)
        fds[count++] = {STDIN_FILENO, POLLIN, 0};

    timespec timeout = {};
    const timespec *limit = nullptr;
    const Deadline deadline = nextDeadline(now);
    // A byte's moment is met by waking early and polling without a timeout for the rest of
    // the way: a timer wake alone is tens of microseconds late or early.
    const Clock::duration early = deadline.ofByte ? m_wakeLead + SpinLead : Clock::duration::zero();
    const Clock::time_point wake = deadline.at == Clock::time_point::max() ? deadline.at : deadline.at - early;
    const bool spinning = deadline.ofByte && wake <= now;
    if (wake != Clock::time_point::max()) {
        const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(std::max(wake - now, Clock::duration::zero()));
        timeout.tv_sec = static_cast<time_t>(left.count() / 1000000000);
        timeout.tv_nsec = static_cast<long>(left.count() % 1000000000);
        limit = &timeout;
    }

    const int ready = ppoll(fds, count, limit, m_stops.waitMask());
    if (m_stops.stopRequested()) {
        m_state = State::Quit;
        return;
    }
    if (ready < 0) {
        if (errno != EINTR)
            fail(systemError("ppoll"));
        return;
    }
    const Clock::time_point woke = Clock::now();
    if (ready == 0 && wake > now)
        learnWakeLateness(wake, woke);
    if (fds[0].revents & POLLOUT)
        m_outlet = Outlet::Free;
    // Woken from sleep, a byte was on its way since before we woke for it: by the usual
    // lateness of a wake. Found while spinning, it has only just come.
    const Clock::time_point arrival = spinning ? woke : woke - m_wakeLead;
    if (fds[1].revents != 0 && m_terminal.takeClosings() > 0)
        hangUp(arrival);
    else if (fds[0].revents & (POLLIN | POLLHUP | POLLERR))
        readLine(arrival, Room::Bounded);
    if (count > 2 && fds[2].revents != 0)
        readStandardInput();
}

BoardServer::Deadline BoardServer::nextDeadline(Clock::time_point now) const
{
    Deadline deadline;
    if (!m_incoming.empty())
        deadline = {m_incoming.front().due, true};
    if (!m_outgoing.empty() && m_outlet == Outlet::Free && m_outgoing.front().due < deadline.at)
        deadline = {m_outgoing.front().due, true};
    const auto refresh = m_model.card().refreshInterval();
    if (refresh.count() > 0 && std::max(now, m_lastRefresh + refresh) < deadline.at)
        deadline = {std::max(now, m_lastRefresh + refresh), false};
    if (m_showPrinter.due() < deadline.at)
        deadline = {m_showPrinter.due(), false};
    return deadline;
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
        const auto reply = m_model.receive(taken.byte);
        if (m_tracing == Tracing::On)
            printError(receivedTraceLine(Clock::now() - m_start, taken.byte, m_model.lastMeaning()));
        // The reply goes out as soon as its command is in, on the schedule, however late we are.
        if (reply && m_hangUpsAhead == 0)
            m_outgoing.push_back({*reply, m_pacer.sent(taken.due)});
    }
}

void BoardServer::sendDueBytes(Clock::time_point now)
{
    while (m_outlet == Outlet::Free && !m_outgoing.empty() && m_outgoing.front().due <= now) {
        const std::uint8_t byte = m_outgoing.front().byte;
        const ssize_t written = ::write(m_master, &byte, 1);
        if (written == 1) {
            m_outgoing.pop_front();
            if (m_tracing == Tracing::On)
                printError(sentTraceLine(Clock::now() - m_start, byte));
        } else if (written < 0 && errno == EAGAIN) {
            m_outlet = Outlet::Full; // nobody reads the slave: wait until there is room
        } else if (!(written < 0 && errno == EINTR)) {
            fail(systemError("write to the line"));
        }
    }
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
    m_showPrinter.offer(m_model.card().show(), pace, Clock::now());
}

void BoardServer::fail(const QString &what)
{
    printError(QStringLiteral("station-board: ") + what);
    m_state = State::Failed;
}

} // namespace station::board
