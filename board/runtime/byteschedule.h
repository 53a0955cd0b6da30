#pragma once

#include "linepacer.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>

namespace station::board {

// The bytes between the line and the board model, each with its moment: those taken from the
// line and not yet handled, the replies not yet on it, and when the board must wake for them.
// It reads no clock and touches no line: the moments come in as arguments. What it holds is
// bounded: while either queue is full, hasRoom() says to read nothing more.
class ByteSchedule
{
public:
    using TimePoint = LinePacer::TimePoint;
    using Duration = LinePacer::Duration;

    // Bytes taken from the line and not yet handled, and replies not yet on it, at most.
    static constexpr std::size_t IncomingLimit = 4096;
    static constexpr std::size_t OutgoingLimit = 4096;

    // A byte of the line, or the moment a program closed it (after the bytes it sent).
    struct TimedByte
    {
        enum class Kind { Byte, HangUp, Stray };
        std::uint8_t byte;
        TimePoint due;
        Kind kind = Kind::Byte;
    };
    // A moment the board must wake at; a precise one is a byte's, which a timer would miss.
    struct Deadline
    {
        enum class Wake { Timer, Precise };
        TimePoint at = TimePoint::max();
        Wake wake = Wake::Timer;
    };

    explicit ByteSchedule(Duration byteTime) : m_pacer(byteTime) {}

    // Bytes that began to arrive at arrival, in the order of the line.
    void receive(std::span<const std::uint8_t> bytes, TimePoint arrival);
    // A program closed the line at moment, after what was received so far: that is handled at
    // once, not at the line rate, and the replies, sent or to come, are dropped until the
    // closing is taken, as they would only reach the next program.
    void hangUp(TimePoint moment);
    bool hasRoom() const { return m_incoming.size() < IncomingLimit && m_outgoing.size() < OutgoingLimit; }
    bool hasIncoming() const { return !m_incoming.empty(); }

    // The first byte or closing in wait whose moment has come by now, taken off; nothing while
    // the replies are full.
    std::optional<TimedByte> takeDue(TimePoint now);
    // Schedules the reply to a command taken at its moment, however late it is handled.
    void reply(std::uint8_t byte, TimePoint commandDue);
    // A byte that answers nothing, to go out after what is scheduled and not before ready.
    void stray(std::uint8_t byte, TimePoint ready);
    // The first reply whose moment has come by now, unless the line is full; replySent() takes it off.
    std::optional<std::uint8_t> dueReply(TimePoint now) const;
    // Whether that byte is a stray one.
    bool dueIsStray() const { return !m_outgoing.empty() && m_outgoing.front().kind == TimedByte::Kind::Stray; }
    void replySent() { m_outgoing.pop_front(); }
    // The line took no more (nobody reads it): the replies wait until it has room again.
    void holdReplies() { m_outlet = Outlet::Full; }
    void releaseReplies() { m_outlet = Outlet::Free; }
    bool repliesHeld() const { return m_outlet == Outlet::Full; }

    // The next moment of a byte either way; none (TimePoint::max()) when nothing waits.
    Deadline nextDeadline() const;
    // A wake asked for asked came at woke: wakes are asked for that much earlier, on average.
    void learnWakeLateness(TimePoint asked, TimePoint woke);
    Duration wakeLead() const { return m_wakeLead; }

private:
    enum class Outlet { Free, Full };

    Deadline incomingDeadline() const;

    LinePacer m_pacer;
    std::deque<TimedByte> m_incoming;
    std::deque<TimedByte> m_outgoing;
    // Closings whose marks are still in m_incoming: replies before them go to nobody.
    int m_hangUpsAhead = 0;
    Outlet m_outlet = Outlet::Free;
    Duration m_wakeLead = Duration::zero();
};

} // namespace station::board
