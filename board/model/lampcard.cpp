#include "lampcard.h"

#include "cardcommand.h"
#include "cardregistry.h"

#include <array>

namespace station::board {

namespace {
constexpr std::uint8_t PointBit = 0x80;
// The segment codes that the display program writes for the digits 0 to 9.
constexpr std::array<std::uint8_t, 10> DigitCodes = {63, 6, 91, 79, 100, 109, 125, 7, 127, 111};
} // namespace

QString LampCard::name() const
{
    return cardName(Program::RT2043);
}

void LampCard::portsChanged(const PortState &a, const PortState &)
{
    m_outputs = a.driven();
}

std::uint8_t LampCard::inputA() const
{
    return 0;
}

std::uint8_t LampCard::inputB() const
{
    return 0;
}

QString LampCard::show() const
{
    const QString digit = digitOf(m_outputs);
    return QStringLiteral("lampade bit 0-7: %1  (%2)   cifra %3  [%4]")
        .arg(bitRow(m_outputs, QLatin1Char('*'), QLatin1Char('.')))
        .arg(m_outputs)
        .arg(digit.isEmpty() ? QStringLiteral("spenta") : digit, segmentsOf(m_outputs));
}

QString LampCard::digitOf(std::uint8_t code)
{
    const auto segments = static_cast<std::uint8_t>(code & ~PointBit);
    const QString point = code & PointBit ? QStringLiteral(".") : QString();
    if (segments == 0)
        return point;
    for (std::size_t digit = 0; digit < DigitCodes.size(); ++digit) {
        if (DigitCodes[digit] == segments)
            return QString::number(digit) + point;
    }
    return QStringLiteral("?");
}

QString LampCard::segmentsOf(std::uint8_t code)
{
    static const std::array<const char *, 8> names = {"a", "b", "c", "d", "e", "f", "g", "dp"};
    QStringList lit;
    for (std::size_t bit = 0; bit < names.size(); ++bit) {
        if ((code >> bit) & 1)
            lit << QString::fromLatin1(names[bit]);
    }
    return lit.join(QLatin1Char(' '));
}

bool LampCard::command(const QString &, QString *)
{
    return false;
}

QString LampCard::commandHelp() const
{
    return QStringLiteral("nessun comando: lampade e cifra seguono le uscite della porta A");
}

} // namespace station::board
