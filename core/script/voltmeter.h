#pragma once

#include <optional>

namespace station {

class CardSession;

// One reading of the voltmeter on the range it was taken in.
struct VoltReading
{
    double volts = 0;
    double rangeScale = 0; // volts at full scale
    int byte = 0;

    // The input is at or beyond the range's full scale: volts is then a lower bound.
    bool overrange() const;
};

// The voltmeter card: the reading on port A, the range chosen on port B.
class Voltmeter
{
public:
    explicit Voltmeter(CardSession &session) : m_session(session) {}

    // Chooses the range itself: starts on the range of the last reading (1 V at first), goes
    // down to the lowest range that reading fits and reads again there, then up while the
    // reading is at full scale.
    VoltReading read();
    // On the range whose full scale is rangeScale volts (1, 10, 100 or 1000).
    VoltReading read(double rangeScale);

    // The range index (1 to 4) whose full scale is rangeScale, if there is one.
    static std::optional<int> rangeIndexOf(double rangeScale);

private:
    VoltReading readOn(int rangeIndex);
    int lowestFitting(const VoltReading &reading) const;

    CardSession &m_session;
    int m_cardRange = 0; // the range the card was put in; 0 before the first
};

} // namespace station
