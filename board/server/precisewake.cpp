/*
 * Turns one absolute steady-clock moment into a Qt signal, by way of a timerfd that a socket
 * notifier watches from the event loop. wakeAt() and cancel() arm and disarm the timer; take()
 * runs when it has expired. They share m_asked, in which time_point::max() means that no wake-up
 * is pending, so that a repeated request costs no system call.
 */
#include "precisewake.h"

#include <QSocketNotifier>

#include <cstdint>
#include <unistd.h>
#ifdef __linux__
#include <sys/timerfd.h>
#endif

namespace station::board {

PreciseWake::PreciseWake()
{
#ifdef __linux__
    // steady_clock is CLOCK_MONOTONIC with the GNU library.
    m_fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
#endif
    if (m_fd >= 0) {
        m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
        connect(m_notifier.get(), &QSocketNotifier::activated, this, &PreciseWake::take);
    }
}

PreciseWake::~PreciseWake()
{
    // The notifier goes first, so that it never watches a descriptor that is already closed.
    m_notifier.reset();
    if (m_fd >= 0)
        ::close(m_fd);
}

void PreciseWake::wakeAt(Clock::time_point moment)
{
#ifdef __linux__
    if (m_fd < 0 || moment == m_asked)
        return;
    m_asked = moment;
    // A moment of 0 would disarm the timer: one that has passed wakes a nanosecond after the epoch.
    const auto since = std::max<Clock::duration>(moment.time_since_epoch(), std::chrono::nanoseconds(1));
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count();
    // The count is split for the kernel: 2500000000 ns becomes 2 s and 500000000 ns.
    const itimerspec at = {{0, 0}, {static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)}};
    timerfd_settime(m_fd, TFD_TIMER_ABSTIME, &at, nullptr);
#else
    Q_UNUSED(moment);
#endif
}

void PreciseWake::cancel()
{
#ifdef __linux__
    if (m_fd < 0 || m_asked == Clock::time_point::max())
        return;
    m_asked = Clock::time_point::max();
    const itimerspec none = {};
    timerfd_settime(m_fd, 0, &none, nullptr);
#endif
}

void PreciseWake::setEnabled(bool enabled)
{
    if (m_notifier)
        m_notifier->setEnabled(enabled);
}

void PreciseWake::take()
{
    std::uint64_t expirations = 0;
    // Setting a timerfd clears its expirations, so after a late wakeAt() or cancel() this read
    // finds nothing and no signal is sent.
    if (::read(m_fd, &expirations, sizeof expirations) != static_cast<ssize_t>(sizeof expirations))
        return;
    const Clock::time_point asked = m_asked;
    // Cleared before the signal, so that a slot can ask for its next moment without losing it
    // here.
    m_asked = Clock::time_point::max();
    emit woke(asked);
}

} // namespace station::board
