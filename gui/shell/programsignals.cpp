#include "programsignals.h"

#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <array>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace station {

#ifdef Q_OS_UNIX
namespace {

constexpr std::array<int, 3> Ends = {SIGTERM, SIGHUP, SIGINT};
// Written by the handler, read by the event loop: only a write is safe inside a handler.
int g_wake[2] = {-1, -1};

void noteEnd(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_wake[1], &byte, 1);
    errno = saved;
}

} // namespace
#endif

ProgramSignals::ProgramSignals()
{
#ifdef Q_OS_UNIX
    std::signal(SIGPIPE, SIG_IGN);
    if (g_wake[0] < 0 && ::pipe2(g_wake, O_NONBLOCK | O_CLOEXEC) != 0)
        return;
    for (const int number : Ends) {
        struct sigaction action = {};
        action.sa_handler = &noteEnd;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(number, &action, nullptr);
    }
#endif
}

ProgramSignals::~ProgramSignals()
{
#ifdef Q_OS_UNIX
    for (const int number : Ends)
        std::signal(number, SIG_DFL);
#endif
}

void ProgramSignals::setEnd(std::function<void()> end)
{
    m_end = std::move(end);
#ifdef Q_OS_UNIX
    if (g_wake[0] < 0 || m_notifier)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(g_wake[0], QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &ProgramSignals::arrived);
#endif
}

void ProgramSignals::arrived()
{
#ifdef Q_OS_UNIX
    char bytes[16];
    while (::read(g_wake[0], bytes, sizeof bytes) > 0) {
    }
#endif
    if (m_end)
        m_end();
}

} // namespace station
