#include "thermostat.h"

#include "link/boardlink.h"
#include "numbers/numbertext.h"
#include "relay.h"

#include <QLineEdit>
#include <QLocale>

#include <cmath>

namespace station {

namespace {
constexpr double SwitchingBelowThreshold = 3;
constexpr long long PassPause = 600000;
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

void thermostatDecision(BoardLink &link, const Rt2045Controls &controls)
{
    const double threshold = thermostatThreshold(controls.Text1->text());
    const double current = currentTemperature(controls.Text2->text());
    if (current < threshold - SwitchingBelowThreshold) {
        switchRelay(link, controls.Text5, Relay::Released);
        link.busyPause(PassPause);
    } else {
        switchRelay(link, controls.Text5, Relay::Activated);
    }
    link.busyPause(PassPause);
}

} // namespace station
