#pragma once

#include "relay.h"
#include "rt2045controls.h"

#include "readinglog.h"

namespace station {

struct ThermostatOutcome;

// The thermometer's passes on record: a row each, as the window shows them, and a chart point.
class TemperatureRecord
{
public:
    TemperatureRecord(ReadingLog *log, Rt2045Controls controls) : m_log(log), m_controls(controls) {}

    void startMode() { m_clock.start(); }
    PassStamp taken() const { return m_log ? m_clock.taken() : PassStamp{}; }
    // The temperatures shown are left out of the row until the mode's first block is averaged.
    void thermometerPass(const PassStamp &stamp, int byte, BlockAverage shown);
    void thermostatPass(const PassStamp &stamp, int byte, BlockAverage shown, const ThermostatOutcome &outcome);

private:
    void add(const PassStamp &stamp, int byte, BlockAverage shown, const ThermostatOutcome *outcome);

    ReadingLog *m_log;
    Rt2045Controls m_controls;
    PassClock m_clock;
};

} // namespace station
