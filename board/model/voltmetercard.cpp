#include "voltmetercard.h"

#include "cardcommand.h"
#include "cardregistry.h"

#include <algorithm>
#include <cmath>

namespace station::board {

QString VoltmeterCard::name() const
{
    return cardName(Program::RT2047);
}

void VoltmeterCard::portsChanged(const PortState &, const PortState &b)
{
    m_rangeCode = b.driven() & 0x0F;
}

std::optional<double> VoltmeterCard::fullScale(std::uint8_t portB)
{
    switch (portB & 0x0F) {
    case 7:
        return 1.0;
    case 11:
        return 10.0;
    case 13:
        return 100.0;
    case 14:
        return TopFullScale;
    default:
        return std::nullopt;
    }
}

std::uint8_t VoltmeterCard::measurement(double volts, std::optional<double> fullScale)
{
    if (!fullScale)
        return 0;
    return static_cast<std::uint8_t>(std::clamp(std::round(volts / *fullScale * 255.0), 0.0, 255.0));
}

std::uint8_t VoltmeterCard::inputA() const
{
    return measurement(m_volts, fullScale(m_rangeCode));
}

std::uint8_t VoltmeterCard::inputB() const
{
    return 0;
}

QString VoltmeterCard::show() const
{
    const auto scale = fullScale(m_rangeCode);
    const QString range = scale ? QStringLiteral("portata %1 V").arg(decimalText(*scale, 0))
                                : QStringLiteral("nessuna portata");
    return QStringLiteral("%1  (codice %2)   %3").arg(range).arg(m_rangeCode).arg(voltageText());
}

QString VoltmeterCard::voltageText() const
{
    return QStringLiteral("tensione %1 V  (%2)").arg(decimalText(m_volts, 3)).arg(inputA());
}

bool VoltmeterCard::command(const QString &line, QString *reply)
{
    const CardCommand command(line);
    if (command.keyword() != QLatin1String("volt"))
        return false;
    QString refusal;
    const auto value = command.number(-HighestVolts, HighestVolts, &refusal);
    if (!value) {
        *reply = refusal.isEmpty() ? QStringLiteral("uso: volt V   (tensione in volt, per esempio 4.5)") : refusal;
        return true;
    }
    m_volts = *value;
    *reply = voltageText() + rangeNote();
    return true;
}

QString VoltmeterCard::rangeNote() const
{
    const auto scale = fullScale(m_rangeCode);
    if (m_volts >= 0.0 && m_volts <= scale.value_or(TopFullScale))
        return {};
    const double measured = scale ? inputA() / 255.0 * *scale : 0.0;
    QString range = QStringLiteral("sotto 0 V");
    if (scale)
        range = QStringLiteral("portata %1 V: da 0 a %1 V").arg(decimalText(*scale, 0));
    else if (m_volts > TopFullScale)
        range = QStringLiteral("oltre %1 V, il fondo scala più alto").arg(decimalText(TopFullScale, 0));
    return QStringLiteral(": fuori campo (%1), la scheda misura %2 V").arg(range, decimalText(measured, 3));
}

QString VoltmeterCard::commandHelp() const
{
    return QStringLiteral("volt V   imposta la tensione misurata in volt; la portata la sceglie la porta B\n"
                          "         (codice 7, 11, 13, 14 = fondo scala 1, 10, 100, 1000 V)");
}

} // namespace station::board
