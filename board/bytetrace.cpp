#include "bytetrace.h"

#include "boardprotocol.h"

namespace station::board {

namespace {

QString traceLine(std::chrono::nanoseconds sinceStart, const char *direction, std::uint8_t byte,
                  const QString &meaning)
{
    const double seconds = std::chrono::duration<double>(sinceStart).count();
    return QStringLiteral("%1 %2 %3  %4")
        .arg(seconds, 12, 'f', 6)
        .arg(QLatin1String(direction))
        .arg(byte, 3)
        .arg(meaning);
}

} // namespace

QString receivedTraceLine(std::chrono::nanoseconds sinceStart, std::uint8_t byte, ByteMeaning meaning)
{
    switch (meaning) {
    case ByteMeaning::Command:
        return traceLine(sinceStart, "rx", byte, commandName(byte));
    case ByteMeaning::Argument:
        return traceLine(sinceStart, "rx", byte, QStringLiteral("argomento"));
    case ByteMeaning::Ignored:
        break;
    }
    return traceLine(sinceStart, "rx", byte, QStringLiteral("ignorato: non è un comando"));
}

QString sentTraceLine(std::chrono::nanoseconds sinceStart, std::uint8_t byte)
{
    return traceLine(sinceStart, "tx", byte, QStringLiteral("risposta"));
}

} // namespace station::board
