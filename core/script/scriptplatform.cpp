#include "scriptplatform.h"

#include "qtserialline.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace station {

namespace {

// How often an interruption is asked for while the line waits.
constexpr auto InterruptionSlice = std::chrono::milliseconds(50);

} // namespace

void ScriptPlatform::pumpEvents()
{
    // No window events: the reply's bytes come in through waitForEvents.
}

void ScriptPlatform::waitForEvents(Clock::time_point deadline)
{
    if (m_replyDeadline.hasExpired())
        throw ReplyTimedOut();
    // The link's own deadline (a read to send again) may come before the reply's.
    auto left = std::chrono::ceil<std::chrono::milliseconds>(
        std::min(deadline, Clock::now() + m_replyDeadline.remainingTimeAsDuration()) - Clock::now());
    if (m_interruption)
        left = std::min(left, std::chrono::duration_cast<std::chrono::milliseconds>(InterruptionSlice));
    // Asked after a slice that brought nothing rather than before each: a reply that comes within
    // the first slice, as nearly every one does, costs no asking.
    if (!m_line.waitForInput(std::max(left, std::chrono::milliseconds(0))) && m_interruption)
        m_interruption();
}

void ScriptPlatform::busyPause(long long count)
{
    const auto end = Clock::now() + std::chrono::nanoseconds(count * 100);
    if (!m_interruption) {
        std::this_thread::sleep_until(end);
        return;
    }
    for (auto now = Clock::now(); now < end; now = Clock::now()) {
        m_interruption();
        std::this_thread::sleep_until(std::min(end, now + InterruptionSlice));
    }
}

void ScriptPlatform::endProgram()
{
    throw std::logic_error("a script's board link cannot end the process");
}

} // namespace station
