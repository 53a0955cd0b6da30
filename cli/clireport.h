#pragma once

#include "clirequest.h"
#include "thermometer.h"
#include "voltmeter.h"

#include "readinglog.h"

#include <QByteArray>

namespace station::cli {

// The lines a read prints: a plain value with its unit, one JSON object, or CSV rows under the
// columns of the program's record.
class Report
{
public:
    explicit Report(OutputFormat format) : m_format(format) {}

    // What goes before the first reading: the CSV header, or nothing.
    QByteArray header(Action action) const;
    QByteArray switches(const PassStamp &stamp, int value) const;
    QByteArray temperature(const PassStamp &stamp, const TemperatureReading &reading) const;
    QByteArray volts(const PassStamp &stamp, const VoltReading &reading) const;

private:
    OutputFormat m_format;
};

// value rounded to what a reading of resolution can tell, in the shortest text.
QString readingText(double value, double resolution);

} // namespace station::cli
