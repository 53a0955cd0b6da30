#include "handover.h"

namespace station {

bool HandOver::give(OutgoingMessage message)
{
    const std::lock_guard lock(m_mutex);
    m_messages.push_back(std::move(message));
    const bool begins = !m_awaited;
    m_awaited = true;
    return begins;
}

std::vector<OutgoingMessage> HandOver::take()
{
    std::vector<OutgoingMessage> taken;
    const std::lock_guard lock(m_mutex);
    taken.swap(m_messages);
    m_awaited = !taken.empty();
    return taken;
}

} // namespace station
