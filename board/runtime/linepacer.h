#pragma once

#include "protocol.h"

#include <chrono>

namespace station::board {

// Times the bytes of a serial line: a byte occupies its direction of the line for one byte
// time, so bytes that follow each other are spaced by it. The times are worked out from the
// schedule, not from when the caller got round to a byte, so lateness does not add up.
class LinePacer
{
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Duration = std::chrono::steady_clock::duration;

    static constexpr Duration LineRate2400 = std::chrono::duration_cast<Duration>(wire::ByteTime);

    // A byte time of zero makes every byte due at once.
    explicit LinePacer(Duration byteTime) : m_byteTime(byteTime) {}

    // When a byte that began to arrive at arrival has been taken in whole.
    TimePoint received(TimePoint arrival);
    // When a byte that is ready to go at ready has left whole.
    TimePoint sent(TimePoint ready);
    Duration byteTime() const { return m_byteTime; }
    // The line is given up at moment: what was still scheduled on it is not waited for.
    void release(TimePoint moment);

private:
    static TimePoint occupy(TimePoint &lineFree, TimePoint start, Duration byteTime);

    Duration m_byteTime;
    TimePoint m_receiveFree{};
    TimePoint m_sendFree{};
};

} // namespace station::board
