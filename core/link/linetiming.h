#pragma once

#include "platform.h"
#include "protocol.h"

namespace station {

// The time a line at 2400 baud, 8N1, takes: when the bytes sent so far have left, and the soonest
// moment a reply to them can be back. Whether the line keeps that time is learned from its
// replies: a pseudo-terminal to a board that does not pace answers at once, a real line never.
class LineTiming
{
public:
    using Clock = Platform::Clock;

    static constexpr Clock::duration ByteTime = std::chrono::duration_cast<Clock::duration>(wire::ByteTime);

    // A port was opened: nothing is on the line and nothing is known of it.
    void restart();
    // Bytes were written in one write begun at writing: they leave one after the other once the
    // bytes before them have. The moment before the write, not after it: a writer held up once the
    // bytes are out would take a reply that comes at its time for one sooner than it can be.
    void sent(Clock::time_point writing, int bytes);
    // When the write of the last bytes sent began.
    Clock::time_point lastWrite() const { return m_lastWrite; }
    // The soonest a reply to the last byte sent can be taken in: that byte out, the reply back.
    Clock::time_point soonestReply() const { return m_sendFree + ByteTime; }
    // A reply was taken sinceRead after its read went out.
    void replied(Clock::duration sinceRead);
    // A byte that came sooner than a reply can was the reply after all.
    void answeredTooSoon() { m_pace = Pace::Free; }
    bool keepsTime() const { return m_pace == Pace::Kept; }

private:
    // Replies in a row, none of them at once, that show a line keeping its time.
    static constexpr int RepliesToLearn = 32;

    enum class Pace { Unknown, Kept, Free };

    Clock::time_point m_sendFree{};
    Clock::time_point m_lastWrite{};
    Pace m_pace = Pace::Unknown;
    int m_slowReplies = 0;
};

} // namespace station
