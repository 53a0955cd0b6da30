#include "scriptplatform.h"

#include "qtserialline.h"

#include <chrono>
#include <stdexcept>
#include <thread>

namespace station {

void ScriptPlatform::pumpEvents()
{
    // No window events: the reply's bytes come in through waitForEvents.
}

void ScriptPlatform::waitForEvents()
{
    if (m_replyDeadline.hasExpired())
        throw ReplyTimedOut();
    m_line.waitForInput(static_cast<int>(m_replyDeadline.remainingTime()));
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
