#include "fakeplatform.h"

namespace station::test {

void FakePlatform::pumpEvents()
{
    ++m_pumps;
    const auto staged = m_atPump.find(m_pumps);
    if (staged != m_atPump.end()) {
        const std::function<void()> action = std::move(staged->second);
        m_atPump.erase(staged);
        action();
    }
    if (m_everyPump)
        m_everyPump();
}

void FakePlatform::waitForEvents()
{
    constexpr int IdleLimit = 10000;
    if (!m_whenIdle || ++m_idleWaits > IdleLimit)
        throw WaitedForNothing{};
    m_whenIdle();
}

void FakePlatform::endProgram()
{
    m_ended = true;
    m_trace.addNote(QStringLiteral("end"));
    throw ProgramEnded{};
}

} // namespace station::test
