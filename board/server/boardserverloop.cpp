// The board server's side of the event loop: what it watches, when it wakes, how it ends.

#include "boardserver.h"

#include "consoleoutput.h"
#include "pseudoterminal.h"
#include "stopsignals.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <poll.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/signalfd.h>
#endif

namespace station::board {

namespace {
using namespace std::chrono_literals;
// The event loop's timer wakes this much before a byte's moment; the rest of the way is a
// precise wait, so a timer of whole milliseconds and the window's own work cost no accuracy.
constexpr std::chrono::steady_clock::duration TimerLead = 1500us;
// After a paced reply, how long the board listens for the program's next command itself: the
// event loop's own wake would stamp its arrival later by its lateness.
constexpr int AnswerWindowMs = 1;
} // namespace

BoardServer::~BoardServer()
{
    if (m_stopsFd >= 0)
        ::close(m_stopsFd);
}

void BoardServer::start()
{
    const auto watch = [this](int fd, QSocketNotifier::Type type, auto handler) {
        auto notifier = std::make_unique<QSocketNotifier>(fd, type);
        connect(notifier.get(), &QSocketNotifier::activated, this, [this, handler] {
            (this->*handler)();
            serve();
        });
        return notifier;
    };
    m_lineIn = watch(m_master, QSocketNotifier::Read, &BoardServer::readLineNow);
    m_lineOut = watch(m_master, QSocketNotifier::Write, &BoardServer::noteRoomOnLine);
    m_lineOut->setEnabled(false);
    if (m_terminal.closingsFd() >= 0)
        m_closings = watch(m_terminal.closingsFd(), QSocketNotifier::Read, &BoardServer::noteClosings);
    m_typing = watch(STDIN_FILENO, QSocketNotifier::Read, &BoardServer::readStandardInput);
    watchStops();
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &BoardServer::serve);
    connect(&m_byteWake, &PreciseWake::woke, this, [this](Clock::time_point asked) {
        m_schedule.learnWakeLateness(asked, Clock::now());
        serve();
    });
    printShowIfChanged();
    serve();
}

void BoardServer::command(const QString &line)
{
    runCommand(line);
    serve();
}

void BoardServer::watchStops()
{
#ifdef __linux__
    // The stop signals are blocked outside the wait they were meant for: the ones blocked now
    // and let through by that wait. A signalfd takes them in the event loop.
    sigset_t blocked;
    sigset_t stops;
    sigemptyset(&stops);
    pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
    for (int number = 1; number < NSIG; ++number) {
        if (sigismember(&blocked, number) == 1 && sigismember(m_stops.waitMask(), number) == 0)
            sigaddset(&stops, number);
    }
    m_stopsFd = signalfd(-1, &stops, SFD_NONBLOCK | SFD_CLOEXEC);
    if (m_stopsFd >= 0) {
        m_stopsIn = std::make_unique<QSocketNotifier>(m_stopsFd, QSocketNotifier::Read);
        connect(m_stopsIn.get(), &QSocketNotifier::activated, this, [this] {
            takeStops();
            serve();
        });
        return;
    }
#endif
    // Elsewhere a short poll of the flag the handlers set.
    auto *poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [this] {
        takeStops();
        serve();
    });
    poll->start(100);
}

void BoardServer::takeStops()
{
#ifdef __linux__
    signalfd_siginfo info;
    if (m_stopsFd >= 0 && ::read(m_stopsFd, &info, sizeof info) == static_cast<ssize_t>(sizeof info))
        m_state = State::Quit;
#endif
    if (m_stops.stopRequested())
        m_state = State::Quit;
}

void BoardServer::readLineNow()
{
    readLine(Clock::now(), Room::Bounded);
}

void BoardServer::noteRoomOnLine()
{
    m_schedule.releaseReplies();
}

void BoardServer::noteClosings()
{
    if (m_terminal.takeClosings() > 0)
        hangUp(Clock::now());
}

void BoardServer::serve()
{
    for (;;) {
        const Clock::time_point now = Clock::now();
        takeDueBytes(now);
        const int sent = sendDueBytes(now);
        reportTaken();
        if (sent > 0 && m_pacing == Pacing::LineRate && !m_schedule.hasIncoming())
            awaitNextCommand();
        const auto refresh = m_model.card().refreshInterval();
        if (refresh.count() > 0 && now >= m_lastRefresh + refresh) {
            m_lastRefresh = now;
            m_show = Show::Stale; // a drifting reading
        }
        if (m_show == Show::Stale || m_showPrinter.due() <= now)
            printShowIfChanged();
        if (m_state != State::Running) {
            m_timer.stop();
            m_byteWake.cancel();
            m_byteWake.setEnabled(false);
            for (auto *notifier : {m_lineIn.get(), m_lineOut.get(), m_closings.get(), m_typing.get(), m_stopsIn.get()}) {
                if (notifier)
                    notifier->setEnabled(false);
            }
            emit finished(m_state == State::Failed ? 1 : 0);
            return;
        }
        m_lineIn->setEnabled(m_schedule.hasRoom());
        m_lineOut->setEnabled(m_schedule.repliesHeld());
        m_typing->setEnabled(m_input == Input::Open);

        const Clock::time_point later = Clock::now();
        const Deadline deadline = nextDeadline(later);
        if (deadline.at == Clock::time_point::max()) {
            m_timer.stop();
            m_byteWake.cancel();
            return;
        }
        if (deadline.wake == Deadline::Wake::Precise && m_byteWake.available()) {
            m_timer.stop();
            // Woken early, the little that is left is waited for precisely.
            if (deadline.at - m_schedule.wakeLead() <= later) {
                m_byteWake.cancel();
                waitPrecisely(later, deadline.at);
                continue;
            }
            m_byteWake.wakeAt(deadline.at - m_schedule.wakeLead());
            return;
        }
        m_byteWake.cancel();
        // A byte's timer wakes in whole milliseconds before its lead, never after: when that is
        // none, the precise wait takes the rest. Other moments wake on the first millisecond
        // after them, so that no timer of 0 ms runs the loop round until they come.
        if (deadline.wake == Deadline::Wake::Precise) {
            const auto left = std::chrono::floor<std::chrono::milliseconds>(deadline.at - TimerLead - later);
            if (left <= 0ms) {
                waitPrecisely(later, deadline.at);
                continue;
            }
            m_timer.start(left);
        } else {
            m_timer.start(std::chrono::ceil<std::chrono::milliseconds>(deadline.at - later));
        }
        return;
    }
}

void BoardServer::awaitNextCommand()
{
    pollfd line = {m_master, static_cast<short>(m_schedule.hasRoom() ? POLLIN : 0), 0};
    if (::poll(&line, 1, AnswerWindowMs) > 0 && (line.revents & POLLIN))
        readLine(Clock::now(), Room::Bounded);
}

void BoardServer::waitPrecisely(Clock::time_point now, Clock::time_point due)
{
    // Sleep to the moment less the usual lateness of a wake; a wake that still comes early polls
    // without a timeout for the little that is left.
    pollfd fds[2] = {{m_master, static_cast<short>(m_schedule.hasRoom() ? POLLIN : 0), 0}, {m_terminal.closingsFd(), POLLIN, 0}};
    const nfds_t count = m_terminal.closingsFd() >= 0 ? 2 : 1;
    const Clock::time_point wake = due - m_schedule.wakeLead();
    const bool spinning = wake <= now;
    const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(std::max(wake - now, Clock::duration::zero()));
    const timespec timeout = {static_cast<time_t>(left.count() / 1000000000), static_cast<long>(left.count() % 1000000000)};
    const int ready = ppoll(fds, count, &timeout, nullptr);
    if (ready < 0) {
        if (errno != EINTR)
            fail(systemError("ppoll"));
        return;
    }
    const Clock::time_point woke = Clock::now();
    if (ready == 0 && !spinning)
        m_schedule.learnWakeLateness(wake, woke);
    if (count > 1 && fds[1].revents != 0 && m_terminal.takeClosings() > 0)
        hangUp(woke);
    else if (fds[0].revents & (POLLIN | POLLHUP | POLLERR))
        readLine(woke, Room::Bounded);
}

} // namespace station::board
