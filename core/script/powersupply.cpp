#include "powersupply.h"

#include "cardsession.h"
#include "platform.h"

namespace station {

void PowerSupply::set(int value)
{
    m_session.setDirection(Port::A, AllOutput);
    m_session.write(Port::A, value);
    m_session.pause(CardPause);
}

} // namespace station
