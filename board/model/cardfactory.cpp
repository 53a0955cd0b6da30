#include "card.h"

#include "digitaliocard.h"
#include "lampcard.h"
#include "powersupplycard.h"
#include "thermometercard.h"
#include "voltmetercard.h"

namespace station::board {

std::unique_ptr<Card> makeCard(const QString &name)
{
    if (name == QLatin1String("rt2041"))
        return std::make_unique<DigitalIoCard>();
    if (name == QLatin1String("rt2043"))
        return std::make_unique<LampCard>();
    if (name == QLatin1String("rt2045"))
        return std::make_unique<ThermometerCard>();
    if (name == QLatin1String("rt2047"))
        return std::make_unique<VoltmeterCard>();
    if (name == QLatin1String("rt2049"))
        return std::make_unique<PowerSupplyCard>();
    return nullptr;
}

QStringList cardNames()
{
    return {QStringLiteral("rt2041"), QStringLiteral("rt2043"), QStringLiteral("rt2045"),
            QStringLiteral("rt2047"), QStringLiteral("rt2049")};
}

} // namespace station::board
