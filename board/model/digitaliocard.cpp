#include "digitaliocard.h"

#include "cardcommand.h"
#include "cardregistry.h"

namespace station::board {

QString DigitalIoCard::name() const
{
    return cardName(Program::RT2041);
}

void DigitalIoCard::portsChanged(const PortState &a, const PortState &)
{
    m_leds = a.driven();
}

std::uint8_t DigitalIoCard::inputA() const
{
    return 0; // the LEDs drive nothing
}

std::uint8_t DigitalIoCard::inputB() const
{
    return m_switches;
}

QString DigitalIoCard::show() const
{
    return QStringLiteral("LED bit 0-7: %1  (%2)   %3").arg(bitRow(m_leds)).arg(m_leds).arg(switchesText());
}

QString DigitalIoCard::switchesText() const
{
    return QStringLiteral("DIP bit 0-7: %1  (%2)").arg(bitRow(m_switches)).arg(m_switches);
}

bool DigitalIoCard::command(const QString &line, QString *reply)
{
    const CardCommand command(line);
    if (command.keyword() == QLatin1String("switches")) {
        const auto value = command.arguments().size() == 1 ? command.wholeNumber(0, 0, 255) : std::nullopt;
        if (!value) {
            *reply = QStringLiteral("uso: switches N   (N da 0 a 255, DIP 1 = bit 0)");
            return true;
        }
        m_switches = static_cast<std::uint8_t>(*value);
    } else if (command.keyword() == QLatin1String("switch")) {
        const auto index = command.arguments().size() == 2 ? command.wholeNumber(0, 1, 8) : std::nullopt;
        const QString state = command.arguments().value(1).toLower();
        if (!index || (state != QLatin1String("on") && state != QLatin1String("off"))) {
            *reply = QStringLiteral("uso: switch I on|off   (I da 1 a 8)");
            return true;
        }
        const auto mask = static_cast<std::uint8_t>(1u << (*index - 1));
        m_switches = static_cast<std::uint8_t>(state == QLatin1String("on") ? (m_switches | mask) : (m_switches & ~mask));
    } else {
        return false;
    }
    *reply = switchesText();
    return true;
}

QString DigitalIoCard::commandHelp() const
{
    return QStringLiteral("switches N      imposta gli otto DIP (N da 0 a 255, DIP 1 = bit 0)\n"
                          "switch I on|off sposta il DIP I (da 1 a 8)");
}

} // namespace station::board
