#pragma once

#include "spanstatistics.h"

#include <QString>

#include <optional>

namespace station {

struct CursorReading
{
    qint64 at = 0; // ms since the epoch
    double value = 0;
};

// What the statistics and the line were worked out over.
enum class AnalysedSpan { Visible, BetweenCursors };

// The analysis of a run's readings at one moment: the cursors' readings, and the statistics and
// least-squares line of the span between them, or of what is in view when they are not both in.
struct AnalysisFigures
{
    QString unit;
    std::optional<CursorReading> a;
    std::optional<CursorReading> b;
    AnalysedSpan span = AnalysedSpan::Visible;
    SpanSummary summary;
    LineFit fit;
    qint64 originAt = 0; // t = 0 of the line: the run's first reading
};

} // namespace station
