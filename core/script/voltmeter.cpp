#include "voltmeter.h"

#include "cardsession.h"
#include "rangetable.h"
#include "platform.h"

namespace station {

namespace {

// A reading fits a lower range when it stays this far below that range's full scale, so that
// a voltage near a range's top does not move the range at every reading.
constexpr int FitsBelowByte = 250;

int rangeIndexOfReading(const VoltReading &reading)
{
    return Voltmeter::rangeIndexOf(reading.rangeScale).value_or(1);
}

} // namespace

bool VoltReading::overrange() const
{
    return byte >= FullScaleReading;
}

std::optional<int> Voltmeter::rangeIndexOf(double rangeScale)
{
    for (int index = 1; index <= TopRangeIndex; ++index) {
        if (rangeRow(index)->rangeScale == rangeScale)
            return index;
    }
    return std::nullopt;
}

VoltReading Voltmeter::read()
{
    int index = m_cardRange == 0 ? 1 : m_cardRange;
    VoltReading reading = readOn(index);
    // Down at most once, so that a voltage on the border of two ranges cannot swing between them.
    if (const int lower = lowestFitting(reading); lower < index) {
        index = lower;
        reading = readOn(index);
    }
    while (reading.overrange() && index < TopRangeIndex)
        reading = readOn(++index);
    return reading;
}

VoltReading Voltmeter::read(double rangeScale)
{
    return readOn(rangeIndexOf(rangeScale).value());
}

int Voltmeter::lowestFitting(const VoltReading &reading) const
{
    const int own = rangeIndexOfReading(reading);
    if (reading.overrange())
        return own;
    for (int index = 1; index < own; ++index) {
        if (reading.volts < voltsOfReading(rangeRow(index)->rangeScale, FitsBelowByte))
            return index;
    }
    return own;
}

VoltReading Voltmeter::readOn(int rangeIndex)
{
    const VoltRange range = rangeRow(rangeIndex).value();
    if (m_cardRange != rangeIndex) {
        m_session.setDirection(Port::B, AllOutput);
        m_session.write(Port::B, range.rangeCode);
        m_session.pause(CardPause);
        m_cardRange = rangeIndex;
    }
    VoltReading reading;
    reading.byte = m_session.readAsInput(Port::A);
    reading.rangeScale = range.rangeScale;
    reading.volts = voltsOfReading(range.rangeScale, reading.byte);
    return reading;
}

} // namespace station
