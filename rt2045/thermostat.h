#pragma once

#include "relay.h"
#include "rt2045controls.h"

class QString;

namespace station {

class BoardLink;

// The threshold typed in Text1: whole degrees, rounded down, of the number the text begins with.
double thermostatThreshold(const QString &text);
// The current temperature: whole degrees, rounded down, of the Celsius text that a pass wrote.
double currentTemperature(const QString &celsiusText);

// What a decision went by and what it did.
struct ThermostatOutcome
{
    double threshold;
    Relay relay;
};

// After each pass: the relay is activated from three degrees below the threshold up.
ThermostatOutcome thermostatDecision(BoardLink &link, const Rt2045Controls &controls);

} // namespace station
