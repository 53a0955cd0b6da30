#include "thermostat.h"

#include "boardlink.h"
#include "numbertext.h"
#include "relay.h"
#include "platform.h"

#include <QLineEdit>
#include <QLocale>

#include <cmath>

namespace station {

namespace {
constexpr double SwitchingBelowThreshold = 3;
} // namespace

// Kept as real numbers: a threshold of any size, infinity too, compares without overflow.
double thermostatThreshold(const QString &text)
{
    return std::floor(leadingNumber(text).value_or(0));
}

double currentTemperature(const QString &celsiusText)
{
    // Read back as it was written, with the decimal separator of the user's settings.
    return std::floor(QLocale().toDouble(celsiusText));
}

ThermostatOutcome thermostatDecision(BoardLink &link, const Rt2045Controls &controls)
{
    const double threshold = thermostatThreshold(controls.Text1->text());
    const double current = currentTemperature(controls.Text2->text());
    const Relay relay = current < threshold - SwitchingBelowThreshold ? Relay::Released : Relay::Activated;
    switchRelay(link, controls, relay);
    if (relay == Relay::Released)
        link.busyPause(CardPause);
    link.busyPause(CardPause);
    return ThermostatOutcome{threshold, relay};
}

} // namespace station
