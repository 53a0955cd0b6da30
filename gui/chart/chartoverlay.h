#pragma once

#include "analysisfigures.h"

#include <QList>
#include <QObject>

#include <optional>

class QAbstractAxis;
class QChart;
class QGraphicsSimpleTextItem;
class QLineSeries;
class QScatterSeries;
class QValueAxis;

namespace station {

// What the analysis draws over the readings, as series of the chart itself so that a picture of
// the chart carries them: the cursors as upright lines marked A and B, the least-squares line over
// its span, and the notes as marks with their texts.
class ChartOverlay : public QObject
{
    Q_OBJECT

public:
    ChartOverlay(QChart *chart, QAbstractAxis *time, QValueAxis *values);

    // The figures' moments drawn at their clock time less shift; the line over the span's readings.
    void draw(const AnalysisFigures &figures, qint64 shift);
    // Notes at their places: x and the value each marks.
    void drawNotes(const QList<QPointF> &places, const QStringList &texts);
    // The notes' texts over their marks again, after the axes moved.
    void placeTexts();
    // The x of cursor A (0) or B (1) in view pixels, when it is drawn.
    std::optional<double> cursorPixel(int cursor) const;

    const QLineSeries *cursorLine(int cursor) const { return m_cursors[cursor]; }
    const QLineSeries *fitLine() const { return m_fit; }
    const QScatterSeries *noteMarks() const { return m_noteMarks; }

private:
    QLineSeries *addLine(const QString &name, const QColor &colour, Qt::PenStyle style);
    void placeCursors();

    QChart *m_chart;
    QAbstractAxis *m_time;
    QValueAxis *m_values;
    QLineSeries *m_cursors[2];
    std::optional<double> m_cursorX[2];
    QLineSeries *m_fit;
    QScatterSeries *m_noteMarks;
    QList<QGraphicsSimpleTextItem *> m_noteTexts;
};

} // namespace station
