#include "qtplatform.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <chrono>
#include <cstdio>
#include <thread>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace station {

QtPlatform::QtPlatform()
{
    m_deadline.setSingleShot(true);
    m_deadline.setTimerType(Qt::PreciseTimer);
}

void QtPlatform::pumpEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtPlatform::waitForEvents(Clock::time_point deadline)
{
    if (deadline != Clock::time_point::max()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now());
        if (left.count() <= 0)
            return;
        // A timer left from an earlier wait that ends no later serves as it is (a wait may end
        // sooner than its deadline), so that a pass's wait seldom sets one up again.
        if (!m_deadline.isActive() || m_deadline.remainingTime() > left.count())
            m_deadline.start(left);
    }
    // Blocks in the event dispatcher until a byte, a click or a timer arrives: no spinning.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void QtPlatform::busyPause(long long count)
{
    std::this_thread::sleep_for(std::chrono::nanoseconds(count * 100));
}

void QtPlatform::endProgram()
{
    if (m_beforeEnd)
        m_beforeEnd();
    // _exit flushes no stdio buffers, so text still held there would be lost.
    std::fflush(stdout);
    std::fflush(stderr);
#ifdef Q_OS_UNIX
    ::_exit(0);
#else
    std::_Exit(0);
#endif
}

} // namespace station
