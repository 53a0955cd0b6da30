#pragma once

#include "outbox.h"

#include <mutex>
#include <vector>

namespace station {

// The messages a program's thread passes to the broker's thread. Giving one only locks and
// appends; the taker is to be woken only when a batch begins, not for every message, and takes
// the whole batch at once.
class HandOver
{
public:
    // True when this message begins a batch: nobody is coming for it yet.
    bool give(OutgoingMessage message);
    // Every message given since the last take, in order. None: the next one given begins a batch.
    std::vector<OutgoingMessage> take();

private:
    std::mutex m_mutex;
    std::vector<OutgoingMessage> m_messages;
    bool m_awaited = false;
};

} // namespace station
