#pragma once

#include "conversionreport.h"
#include "workbook.h"

#include <QString>

namespace station {

// Writes a recording of rt2045 or rt2047, in either CSV format, as an .xlsx workbook: the rows on
// the sheet "Letture" with their values typed, the recording's facts on the sheet "Sessione", the
// statistics and line of all its readings and the notes kept beside it on the sheet "Analisi".
// The workbook replaces the output file only once it is whole; with Existing::Keep an output file
// that is there is never replaced, and the conversion fails instead.
enum class Existing { Replace, Keep };
// Facts for the sheet "Sessione" beyond the recording's own (the lesson, who handed it in): each
// takes the place of the recording's fact of the same name, or follows them.
using SessionFacts = QList<std::pair<QString, Cell>>;
ConversionReport convertToWorkbook(const QString &csvPath, const QString &xlsxPath, const SessionFacts &facts,
                                   Existing existing);
ConversionReport convertToWorkbook(const QString &csvPath, const QString &xlsxPath);

// FILE.xlsx beside FILE.csv.
QString defaultWorkbookPath(const QString &csvPath);

} // namespace station
