#include "powersupply.h"

#include "cardsession.h"

namespace station {

namespace {
constexpr long long WritePause = 600000;
} // namespace

void PowerSupply::set(int value)
{
    m_session.setDirection(Port::A, AllOutput);
    m_session.write(Port::A, value);
    m_session.pause(WritePause);
}

} // namespace station
