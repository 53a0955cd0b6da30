#include "relay.h"

#include "boardlink.h"
#include "textbox.h"

#include <QLineEdit>

namespace station {

namespace {
constexpr long long RelayTestPause = 60000;
} // namespace

void switchRelay(BoardLink &link, QLineEdit *Text5, Relay relay)
{
    link.write(Port::B, static_cast<int>(relay));
    // Shown once the byte is out, so that the box never names a state the relay was not put in.
    showTextFromStart(Text5, relay == Relay::Activated ? QStringLiteral("Attivato") : QStringLiteral("Non Attivato"));
}

void provarele(BoardLink &link, QLineEdit *Text5)
{
    link.apri_linea();
    link.setDirection(Port::B, AllOutput);
    link.write(Port::B, static_cast<int>(Relay::Released));
    showTextFromStart(Text5, QStringLiteral("rele aperto"));
    link.busyPause(RelayTestPause);
    switchRelay(link, Text5, Relay::Activated);
    link.busyPause(RelayTestPause);
    switchRelay(link, Text5, Relay::Released);
}

} // namespace station
