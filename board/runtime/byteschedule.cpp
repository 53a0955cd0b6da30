#include "byteschedule.h"

#include "protocol.h"

#include <algorithm>

namespace station::board {

void ByteSchedule::receive(std::span<const std::uint8_t> bytes, TimePoint arrival)
{
    for (const std::uint8_t byte : bytes)
        m_incoming.push_back({byte, m_pacer.received(arrival)});
}

void ByteSchedule::hangUp(TimePoint moment)
{
    // Nobody waits for what the program sent before it closed, nor for its replies.
    for (TimedByte &pending : m_incoming)
        pending.due = std::min(pending.due, moment);
    m_pacer.release(moment);
    m_outgoing.clear();
    m_outlet = Outlet::Free;
    ++m_hangUpsAhead;
    m_incoming.push_back({0, moment, TimedByte::Kind::HangUp});
}

std::optional<ByteSchedule::TimedByte> ByteSchedule::takeDue(TimePoint now)
{
    if (m_incoming.empty() || m_incoming.front().due > now || m_outgoing.size() >= OutgoingLimit)
        return std::nullopt;
    const TimedByte taken = m_incoming.front();
    m_incoming.pop_front();
    if (taken.kind == TimedByte::Kind::HangUp)
        --m_hangUpsAhead;
    return taken;
}

void ByteSchedule::reply(std::uint8_t byte, TimePoint commandDue)
{
    if (m_hangUpsAhead == 0)
        m_outgoing.push_back({byte, m_pacer.sent(commandDue)});
}

void ByteSchedule::stray(std::uint8_t byte, TimePoint ready)
{
    if (m_hangUpsAhead == 0)
        m_outgoing.push_back({byte, m_pacer.sent(ready), TimedByte::Kind::Stray});
}

std::optional<std::uint8_t> ByteSchedule::dueReply(TimePoint now) const
{
    if (m_outlet == Outlet::Full || m_outgoing.empty() || m_outgoing.front().due > now)
        return std::nullopt;
    return m_outgoing.front().byte;
}

ByteSchedule::Deadline ByteSchedule::nextDeadline() const
{
    Deadline deadline;
    // Bytes in wait while the replies are held up; the outlet's room wakes the board then.
    if (!m_incoming.empty() && m_outgoing.size() < OutgoingLimit)
        deadline = incomingDeadline();
    if (!m_outgoing.empty() && m_outlet == Outlet::Free && m_outgoing.front().due < deadline.at)
        deadline = {m_outgoing.front().due, Deadline::Wake::Precise};
    return deadline;
}

ByteSchedule::Deadline ByteSchedule::incomingDeadline() const
{
    // Only a read is answered, one byte time after its moment: the board wakes precisely then for
    // the first byte that may be one (a read, or an argument of the same value), and takes it
    // with the lines as they were at its moment; a closing wakes it at its own moment. Bytes
    // before them are taken with them, each stamped with its own moment; without either, the
    // last byte in wait wakes the board on a plain timer.
    const auto mayAnswer = std::find_if(m_incoming.begin(), m_incoming.end(), [](const TimedByte &pending) {
        const std::optional<wire::Command> command = wire::commandOf(pending.byte);
        return pending.kind == TimedByte::Kind::HangUp || (command && wire::isRead(*command));
    });
    if (mayAnswer == m_incoming.end())
        return {m_incoming.back().due, Deadline::Wake::Timer};
    if (mayAnswer->kind == TimedByte::Kind::HangUp)
        return {mayAnswer->due, Deadline::Wake::Precise};
    return {mayAnswer->due + m_pacer.byteTime(), Deadline::Wake::Precise};
}

void ByteSchedule::learnWakeLateness(TimePoint asked, TimePoint woke)
{
    using namespace std::chrono_literals;
    // A running mean over the last few timer wakes, kept well below a byte time.
    const Duration lateness = std::clamp<Duration>(woke - asked, 0us, 500us);
    m_wakeLead = (7 * m_wakeLead + lateness) / 8;
}

} // namespace station::board
