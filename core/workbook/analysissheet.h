#pragma once

#include "analysisfigures.h"
#include "recordnotes.h"

#include <QString>

#include <vector>

namespace station {

class Workbook;

// The sheet "Analisi": the cursors' readings, the statistics of the span and its least-squares
// line as typed numbers (a figure without meaning as an empty cell), then each note at its time.
// spanText says what the span was ("tra i cursori A e B", "tutta la registrazione").
void addAnalysisSheet(Workbook &book, const AnalysisFigures &figures, const QString &spanText,
                      const std::vector<Note> &notes);

} // namespace station
