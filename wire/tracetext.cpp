/*
 * Builds the lines of a byte trace. Commands, replies and strays share one byte layout and differ
 * only in the last column, while events have dashes instead of direction and byte.
 */
#include "tracetext.h"

namespace station::wire {

namespace {

QString stamp(std::chrono::nanoseconds since)
{
    // Right-aligned in 12 characters with three decimals: 1204166667 ns becomes 1204.167 after
    // four spaces.
    return QStringLiteral("%1").arg(std::chrono::duration<double, std::milli>(since).count(), 12, 'f', 3);
}

QString byteLine(std::chrono::nanoseconds since, Direction direction, std::uint8_t byte, const QString &meaning)
{
    // The byte is padded to three characters, so the meanings line up.
    return QStringLiteral("%1 %2 %3  %4")
        .arg(stamp(since), direction == Direction::Received ? QLatin1String("rx") : QLatin1String("tx"))
        .arg(byte, 3)
        .arg(meaning);
}

} // namespace

QString commandTraceLine(std::chrono::nanoseconds since, Direction direction, std::uint8_t byte,
                         ByteMeaning meaning)
{
    switch (meaning) {
    case ByteMeaning::Command:
        return byteLine(since, direction, byte, commandName(byte));
    case ByteMeaning::Argument:
        return byteLine(since, direction, byte, QStringLiteral("argomento"));
    case ByteMeaning::Ignored:
        break;
    }
    return byteLine(since, direction, byte, QStringLiteral("ignorato: non è un comando"));
}

QString replyTraceLine(std::chrono::nanoseconds since, Direction direction, std::uint8_t byte)
{
    return byteLine(since, direction, byte, QStringLiteral("risposta"));
}

QString strayTraceLine(std::chrono::nanoseconds since, Direction direction, std::uint8_t byte)
{
    return byteLine(since, direction, byte, QStringLiteral("disturbo (apposta)"));
}

QString eventTraceLine(std::chrono::nanoseconds since, const QString &event)
{
    // Both texts go in by one arg call, so a %1 inside the event is left as it is.
    return QStringLiteral("%1 --  %2").arg(stamp(since), event);
}

} // namespace station::wire
