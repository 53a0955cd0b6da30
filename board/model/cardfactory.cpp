#include "card.h"

#include "cardregistry.h"
#include "digitaliocard.h"
#include "lampcard.h"
#include "powersupplycard.h"
#include "thermometercard.h"
#include "voltmetercard.h"

namespace station::board {

std::unique_ptr<Card> makeCard(const QString &name)
{
    const CardEntry *card = cardNamed(name);
    if (!card)
        return nullptr;
    switch (card->program) {
    case Program::RT2041:
        return std::make_unique<DigitalIoCard>();
    case Program::RT2043:
        return std::make_unique<LampCard>();
    case Program::RT2045:
        return std::make_unique<ThermometerCard>();
    case Program::RT2047:
        return std::make_unique<VoltmeterCard>();
    case Program::RT2049:
        return std::make_unique<PowerSupplyCard>();
    }
    return nullptr;
}

QStringList cardNames()
{
    return station::cardNames();
}

} // namespace station::board
