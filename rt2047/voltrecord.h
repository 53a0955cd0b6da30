#pragma once

#include "readinglog.h"
#include "rt2047controls.h"

namespace station {

// The voltmeter's passes on record: a row each, and a chart point in volts.
class VoltRecord
{
public:
    VoltRecord(ReadingLog *log, Rt2047Controls controls) : m_log(log), m_controls(controls) {}

    void start() { m_clock.start(); }
    PassStamp taken() const { return m_log ? m_clock.taken() : PassStamp{}; }
    // The byte a pass read, on the range it was read in, with what the display shows after it
    // once its first block is averaged.
    void pass(const PassStamp &stamp, int byte, double rangeScale, BlockAverage display);

private:
    ReadingLog *m_log;
    Rt2047Controls m_controls;
    PassClock m_clock;
};

} // namespace station
