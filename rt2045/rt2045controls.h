#pragma once

class QLineEdit;

namespace station {

class ThermometerColumn;

// The controls that the thermometer's and the thermostat's logic read and write.
struct Rt2045Controls
{
    QLineEdit *Text1; // thermostat threshold, typed by the user
    QLineEdit *Text2; // Celsius
    QLineEdit *Text3; // Fahrenheit
    QLineEdit *Text4; // Kelvin
    QLineEdit *Text5; // relay state
    QLineEdit *Text6; // last sample, decimal
    QLineEdit *Text7; // last sample, bit 0 first
    ThermometerColumn *column;
};

} // namespace station
