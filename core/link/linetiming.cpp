#include "linetiming.h"

#include <algorithm>

namespace station {

void LineTiming::restart()
{
    m_sendFree = {};
    m_lastWrite = {};
    m_pace = Pace::Unknown;
    m_slowReplies = 0;
}

void LineTiming::sent(Clock::time_point writing, int bytes)
{
    m_lastWrite = writing;
    m_sendFree = std::max(m_sendFree, writing) + bytes * ByteTime;
}

void LineTiming::replied(Clock::duration sinceRead)
{
    // Half a byte time is sooner than any real line can answer, however its bytes are timed.
    if (sinceRead < ByteTime / 2)
        m_pace = Pace::Free;
    else if (m_pace == Pace::Unknown && ++m_slowReplies >= RepliesToLearn)
        m_pace = Pace::Kept;
}

} // namespace station
