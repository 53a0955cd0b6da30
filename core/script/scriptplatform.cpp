#include "scriptplatform.h"

#include "qtserialline.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace station {

void ScriptPlatform::pumpEvents()
{
    // No window events: the reply's bytes come in through waitForEvents.
}

void ScriptPlatform::waitForEvents(Clock::time_point deadline)
{
    if (m_replyDeadline.hasExpired())
        throw ReplyTimedOut();
    // The link's own deadline (a read to send again) may come before the reply's.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(
        std::min(deadline, Clock::now() + m_replyDeadline.remainingTimeAsDuration()) - Clock::now());
    m_line.waitForInput(std::max(left, std::chrono::milliseconds(0)));
}

void ScriptPlatform::busyPause(long long count)
{
    std::this_thread::sleep_for(std::chrono::nanoseconds(count * 100));
}

void ScriptPlatform::endProgram()
{
    throw std::logic_error("a script's board link cannot end the process");
}

} // namespace station
