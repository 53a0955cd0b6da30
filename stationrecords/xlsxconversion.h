#pragma once

#include "conversionreport.h"

#include <QString>

namespace station {

// Writes a recording of rt2045 or rt2047, in either CSV format, as an .xlsx workbook: the rows on
// the sheet "Letture" with their values typed, the recording's facts on the sheet "Sessione", the
// statistics and line of all its readings and the notes kept beside it on the sheet "Analisi".
// The workbook replaces the output file only once it is whole.
ConversionReport convertToWorkbook(const QString &csvPath, const QString &xlsxPath);

// FILE.xlsx beside FILE.csv.
QString defaultWorkbookPath(const QString &csvPath);

} // namespace station
