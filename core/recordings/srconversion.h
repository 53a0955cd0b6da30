#pragma once

#include "conversionreport.h"

#include <QString>

namespace station {

// Writes a recording of rt2045 or rt2047, in either CSV format, as a sigrok session file (format
// version 2): one analog channel holding each pass's reading as a sample (rt2045: the sample in
// degrees Celsius, rt2047: the volts read), at the recording's usual pass rate. The file replaces
// the output file only once it is whole.
ConversionReport convertToSession(const QString &csvPath, const QString &srPath);

// FILE.sr beside FILE.csv.
QString defaultSessionPath(const QString &csvPath);

} // namespace station
