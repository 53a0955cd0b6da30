#include "spancursor.h"

#include <algorithm>

namespace station {

qsizetype firstIndexFrom(const TimeLine &times, qint64 at)
{
    qsizetype low = 0;
    qsizetype high = times.count;
    while (low < high) {
        const qsizetype middle = low + (high - low) / 2;
        if (times.timeAt(middle) < at)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

qsizetype nearestIndex(const TimeLine &times, qint64 at)
{
    if (times.count == 0)
        return -1;
    const qsizetype after = firstIndexFrom(times, at);
    if (after == times.count)
        return after - 1;
    if (after > 0 && at - times.timeAt(after - 1) <= times.timeAt(after) - at)
        return after - 1;
    return after;
}

void SpanCursor::moveTo(const TimeLine &times, qsizetype index)
{
    if (index < 0) {
        remove();
        return;
    }
    m_at = times.timeAt(index);
    m_hold = index == times.count - 1 ? CursorHold::FollowsNewest : CursorHold::Stays;
}

void SpanCursor::place(const TimeLine &times, qint64 at)
{
    moveTo(times, nearestIndex(times, at));
}

void SpanCursor::step(const TimeLine &times, qsizetype steps)
{
    if (!m_at || times.count == 0)
        return;
    // From the last of readings that share the cursor's time when stepping on, so that a step
    // always leaves its time.
    qsizetype index = nearestIndex(times, *m_at);
    if (steps > 0)
        index = std::max(index, firstIndexFrom(times, *m_at + 1) - 1);
    moveTo(times, std::clamp<qsizetype>(index + steps, 0, times.count - 1));
}

void SpanCursor::toFirst(const TimeLine &times)
{
    moveTo(times, times.count > 0 ? 0 : -1);
}

void SpanCursor::toLast(const TimeLine &times)
{
    moveTo(times, times.count - 1);
}

void SpanCursor::remove()
{
    m_at.reset();
    m_hold = CursorHold::Stays;
}

void SpanCursor::follow(const TimeLine &times)
{
    if (!m_at)
        return;
    if (m_hold == CursorHold::FollowsNewest) {
        toLast(times);
        return;
    }
    const qsizetype index = nearestIndex(times, *m_at);
    if (index >= 0 && times.timeAt(index) != *m_at)
        moveTo(times, index);
    else if (index < 0)
        remove();
}

CursorSpan cursorSpan(qint64 fromAt, double fromValue, qint64 toAt, double toValue)
{
    CursorSpan span;
    span.seconds = double(toAt - fromAt) / 1000.0;
    span.change = toValue - fromValue;
    if (toAt != fromAt)
        span.slopePerSecond = span.change / span.seconds;
    return span;
}

} // namespace station
