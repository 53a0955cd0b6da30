#include "powersupplycard.h"

#include "cardcommand.h"
#include "cardregistry.h"

namespace station::board {

QString PowerSupplyCard::name() const
{
    return cardName(Program::RT2049);
}

void PowerSupplyCard::portsChanged(const PortState &a, const PortState &)
{
    m_value = a.driven();
}

std::uint8_t PowerSupplyCard::inputA() const
{
    return 0;
}

std::uint8_t PowerSupplyCard::inputB() const
{
    return 0;
}

QString PowerSupplyCard::show() const
{
    return QStringLiteral("uscita %1 V  (%2)").arg(decimalText(m_value / 10.0, 1)).arg(m_value);
}

bool PowerSupplyCard::command(const QString &, QString *)
{
    return false;
}

QString PowerSupplyCard::commandHelp() const
{
    return QStringLiteral("nessun comando: l'uscita segue la porta A (valore / 10 volt)");
}

} // namespace station::board
