#include "outbox.h"

#include <algorithm>

namespace station {

void Outbox::add(OutgoingMessage message)
{
    m_waiting.push_back(std::move(message));
    while (unsent() > m_capacity && !m_waiting.empty()) {
        m_waiting.pop_front();
        ++m_dropped;
    }
}

const OutgoingMessage *Outbox::next() const
{
    if (m_waiting.empty() || int(m_inFlight.size()) >= m_inFlightLimit)
        return nullptr;
    return &m_waiting.front();
}

void Outbox::handedOver(int messageId)
{
    m_inFlight.emplace_back(messageId, std::move(m_waiting.front()));
    m_waiting.pop_front();
}

void Outbox::accepted(int messageId)
{
    if (settle(messageId))
        ++m_sent;
}

void Outbox::refused(int messageId)
{
    if (settle(messageId))
        ++m_refused;
}

bool Outbox::settle(int messageId)
{
    const auto found = std::find_if(m_inFlight.begin(), m_inFlight.end(),
                                    [messageId](const auto &entry) { return entry.first == messageId; });
    if (found == m_inFlight.end())
        return false;
    m_inFlight.erase(found);
    return true;
}

void Outbox::connectionLost()
{
    while (!m_inFlight.empty()) {
        m_waiting.push_front(std::move(m_inFlight.back().second));
        m_inFlight.pop_back();
    }
}

} // namespace station
