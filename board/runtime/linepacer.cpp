#include "linepacer.h"

#include <algorithm>

namespace station::board {

LinePacer::TimePoint LinePacer::received(TimePoint arrival)
{
    return occupy(m_receiveFree, arrival, m_byteTime);
}

LinePacer::TimePoint LinePacer::sent(TimePoint ready)
{
    return occupy(m_sendFree, ready, m_byteTime);
}

void LinePacer::release(TimePoint moment)
{
    m_receiveFree = std::min(m_receiveFree, moment);
    m_sendFree = std::min(m_sendFree, moment);
}

LinePacer::TimePoint LinePacer::occupy(TimePoint &lineFree, TimePoint start, Duration byteTime)
{
    // A byte that finds the line busy starts when the one before it has ended.
    lineFree = std::max(lineFree, start) + byteTime;
    return lineFree;
}

} // namespace station::board
