#pragma once

class QLineEdit;

namespace station {

// The controls the voltmeter's logic writes.
struct Rt2047Controls
{
    QLineEdit *Text1; // label of the selected range
    QLineEdit *Text2; // rawLevel, decimal
    QLineEdit *Text3; // rawLevel, binary, most significant bit first
    QLineEdit *Text5; // the reading in volts
};

} // namespace station
