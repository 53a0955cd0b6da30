#pragma once

#include <QByteArray>

#include <deque>
#include <utility>

namespace station {

struct OutgoingMessage
{
    QByteArray topic;
    QByteArray payload;
};

// The messages not yet taken by the broker: those waiting, then those handed to the client and
// not yet acknowledged. Bounded: beyond the capacity the oldest waiting one is dropped. A
// connection lost puts the unacknowledged ones back in front, in their order, to go again.
class Outbox
{
public:
    explicit Outbox(int capacity = 10000, int inFlightLimit = 100) : m_capacity(capacity), m_inFlightLimit(inFlightLimit) {}

    void add(OutgoingMessage message);
    // The next message to hand over, while fewer than the limit are in flight; none otherwise.
    const OutgoingMessage *next() const;
    // The message next() gave went out under this id.
    void handedOver(int messageId);
    // The broker acknowledged the id: taken, or refused (a topic it denies).
    void accepted(int messageId);
    void refused(int messageId);
    void connectionLost();

    int inFlightLimit() const { return m_inFlightLimit; }
    int unsent() const { return int(m_waiting.size() + m_inFlight.size()); }
    int sentCount() const { return m_sent; }
    int droppedCount() const { return m_dropped; }
    int refusedCount() const { return m_refused; }

private:
    bool settle(int messageId);

    int m_capacity;
    int m_inFlightLimit;
    std::deque<OutgoingMessage> m_waiting;
    std::deque<std::pair<int, OutgoingMessage>> m_inFlight;
    int m_sent = 0;
    int m_dropped = 0;
    int m_refused = 0;
};

} // namespace station
