#include "relay.h"

#include "boardlink.h"
#include "textbox.h"

#include <QLineEdit>

namespace station {

namespace {
constexpr long long RelayTestPause = 60000;
} // namespace

void switchRelay(BoardLink &link, const Rt2045Controls &controls, Relay relay)
{
    link.write(Port::B, static_cast<int>(relay));
    // Shown once the byte is out, so that the box never names a state the relay was not put in.
    showTextFromStart(controls.Text5,
                      relay == Relay::Activated ? QStringLiteral("Attivato") : QStringLiteral("Non Attivato"));
}

void provarele(BoardLink &link, const Rt2045Controls &controls)
{
    link.apri_linea();
    link.setDirection(Port::B, AllOutput);
    link.write(Port::B, static_cast<int>(Relay::Released));
    showTextFromStart(controls.Text5, QStringLiteral("rele aperto"));
    link.busyPause(RelayTestPause);
    switchRelay(link, controls, Relay::Activated);
    link.busyPause(RelayTestPause);
    switchRelay(link, controls, Relay::Released);
}

} // namespace station
