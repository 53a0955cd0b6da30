#include "digitalio.h"

#include "cardsession.h"

namespace station {

namespace {
constexpr long long WritePause = 600000;
} // namespace

void DigitalIO::write(int value)
{
    m_session.setDirection(Port::A, AllOutput);
    m_session.write(Port::A, value);
    m_session.pause(WritePause);
}

int DigitalIO::read()
{
    m_session.setDirection(Port::B, AllInput);
    return m_session.read(Port::B);
}

} // namespace station
