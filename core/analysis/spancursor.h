#pragma once

#include <QtGlobal>

#include <functional>
#include <optional>

namespace station {

// The times of the readings a cursor moves over, oldest first, whatever holds them.
struct TimeLine
{
    qsizetype count = 0;
    std::function<qint64(qsizetype)> timeAt;
};

// The reading nearest to a moment (the earlier one of two as near); -1 when there is none.
qsizetype nearestIndex(const TimeLine &times, qint64 at);
// The first reading at or after a moment, count when there is none.
qsizetype firstIndexFrom(const TimeLine &times, qint64 at);

// Where a cursor goes when readings come: it stays on its reading, or it moves to the newest.
enum class CursorHold { Stays, FollowsNewest };

// A cursor on one reading, kept as the reading's time so that it stays on it while readings come
// and go at the ends. Put on the newest reading, it follows the newest from then on.
class SpanCursor
{
public:
    bool isPlaced() const { return m_at.has_value(); }
    // The time of its reading; only when placed.
    qint64 at() const { return m_at.value_or(0); }
    CursorHold hold() const { return m_hold; }

    // Snaps to the reading nearest to a moment.
    void place(const TimeLine &times, qint64 at);
    // Steps over readings, back when negative, stopping at the ends.
    void step(const TimeLine &times, qsizetype steps);
    void toFirst(const TimeLine &times);
    void toLast(const TimeLine &times);
    void remove();
    // After readings came or went: the newest followed, a reading gone replaced by the nearest.
    void follow(const TimeLine &times);

private:
    void moveTo(const TimeLine &times, qsizetype index);

    std::optional<qint64> m_at;
    CursorHold m_hold = CursorHold::Stays;
};

// What lies between two moments' readings: the time, the change and their ratio.
struct CursorSpan
{
    double seconds = 0;
    double change = 0;
    // None when both readings are at the same moment.
    std::optional<double> slopePerSecond;
};

CursorSpan cursorSpan(qint64 fromAt, double fromValue, qint64 toAt, double toValue);

} // namespace station
