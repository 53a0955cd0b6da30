/*
 * Gives a test control over pumped events, the clock and the program's end, turning a wait that
 * nothing would end into an exception.
 */
#include "fakeplatform.h"

#include <algorithm>

namespace station::test {

void FakePlatform::pumpEvents()
{
    ++m_pumps;
    const auto staged = m_atPump.find(m_pumps);
    if (staged != m_atPump.end()) {
        // Moved out and erased before the call, as the action may throw or stage another.
        const std::function<void()> action = std::move(staged->second);
        m_atPump.erase(staged);
        action();
    }
    if (m_everyPump)
        m_everyPump();
}

void FakePlatform::waitForEvents(Clock::time_point deadline)
{
    constexpr int IdleLimit = 10000;
    // The count is never reset: the 10001st idle wait throws even with a hook, ending an endless
    // loop.
    if (!m_whenIdle || ++m_idleWaits > IdleLimit)
        throw WaitedForNothing{};
    m_deadline = deadline;
    m_whenIdle();
}

void FakePlatform::passTimeToDeadline()
{
    if (m_deadline == Clock::time_point::max())
        throw WaitedForNothing{};
    m_now = std::max(m_now, m_deadline);
}

void FakePlatform::busyPause(long long count)
{
    m_trace.addPause(count);
    if (m_everyPause)
        m_everyPause();
}

void FakePlatform::endProgram()
{
    m_ended = true;
    m_trace.addNote(QStringLiteral("end"));
    throw ProgramEnded{};
}

} // namespace station::test
