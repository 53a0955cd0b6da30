#include "digitalio.h"

#include "cardsession.h"
#include "platform.h"

namespace station {

void DigitalIO::write(int value)
{
    m_session.setDirection(Port::A, AllOutput);
    m_session.write(Port::A, value);
    m_session.pause(CardPause);
}

int DigitalIO::read()
{
    m_session.setDirection(Port::B, AllInput);
    return m_session.read(Port::B);
}

} // namespace station
