#include "bytetrace.h"

#include "tracetext.h"

namespace station::board {

QString receivedTraceLine(std::chrono::nanoseconds sinceStart, std::uint8_t byte, ByteMeaning meaning)
{
    return wire::commandTraceLine(sinceStart, wire::Direction::Received, byte, meaning);
}

QString sentTraceLine(std::chrono::nanoseconds sinceStart, std::uint8_t byte)
{
    return wire::replyTraceLine(sinceStart, wire::Direction::Sent, byte);
}

} // namespace station::board
