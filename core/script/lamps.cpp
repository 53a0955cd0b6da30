#include "lamps.h"

#include "cardsession.h"
#include "lampwrite.h"
#include "lightshows.h"
#include "segmenttable.h"
#include "platform.h"

namespace station {

void Lamps::lamps(int value)
{
    step(value);
}

void Lamps::digit(int digit, DecimalPointLit point)
{
    int code = segmentTable().at(static_cast<size_t>(digit)).segmentCode;
    if (point == DecimalPointLit::Yes)
        code |= segmentTable().at(DecimalPoint).segmentCode;
    step(code);
}

void Lamps::show(int number)
{
    for (const int value : cycleValues(lightShows().at(static_cast<size_t>(number - 1))))
        step(value);
    step(0);
}

void Lamps::step(int value)
{
    m_session.useLink([value](BoardLink &link) { writeLampValue(link, value); });
    m_session.pause(CardPause);
}

} // namespace station
