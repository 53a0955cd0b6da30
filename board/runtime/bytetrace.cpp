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

QString strayTraceLine(std::chrono::nanoseconds sinceStart, std::uint8_t byte)
{
    return wire::strayTraceLine(sinceStart, wire::Direction::Sent, byte);
}

QString lostTraceLine(std::chrono::nanoseconds sinceStart, std::uint8_t byte)
{
    return wire::eventTraceLine(sinceStart, QStringLiteral("risposta %1 persa (apposta)").arg(byte));
}

} // namespace station::board
