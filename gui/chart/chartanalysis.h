#pragma once

#include "analysisfigures.h"
#include "chartoverlay.h"
#include "recordnotes.h"
#include "spancursor.h"

#include <QObject>

#include <functional>
#include <vector>

class QChart;
class QValueAxis;
class QDateTimeAxis;

namespace station {

class ExploringView;

enum class CursorName { A, B };

// The readings of a run, whatever holds them, as they are when asked: their times as the chart
// draws them (the clock time less the run's shift, which lays runs from their starts side by side).
struct AnalysedReadings
{
    std::function<TimeLine()> times;
    std::function<double(qsizetype)> valueAt;
    std::function<qint64()> originAt; // the run's first reading, on the clock: t = 0 of the line
    std::function<qint64()> shift;
};

// The cursors, the statistics of a span, its least-squares line and the notes on a chart.
//
// Mouse: a click puts cursor A on the reading nearest to it, Shift+click cursor B; a cursor's line
// is dragged along the readings. Keyboard, on the chart: A and B bring their cursor in (a third and
// two thirds into the view) or choose it; Left and Right step the chosen cursor one reading,
// with Shift ten; Home and End take it to the first and the newest reading (from where it follows
// the newest); Delete takes the chosen cursor away, Escape both; N asks for a note.
class ChartAnalysis : public QObject
{
    Q_OBJECT

public:
    ChartAnalysis(QChart *chart, ExploringView *view, QDateTimeAxis *time, QValueAxis *values, const QString &unit);

    // The run the cursors and statistics apply to, and the run the notes belong to.
    void setReadings(AnalysedReadings readings);
    void setNoteReadings(AnalysedReadings readings);
    // Readings came or went, or the view moved: the cursors follow, the figures and what is
    // drawn are worked out again.
    void update();

    const SpanCursor &cursor(CursorName name) const { return m_cursors[int(name)]; }
    CursorName chosen() const { return m_chosen; }
    void placeCursor(CursorName name, qint64 at);
    const AnalysisFigures &figures() const { return m_figures; }
    const ChartOverlay &overlay() const { return m_overlay; }

    const std::vector<Note> &notes() const { return m_notes; }
    void setNotes(std::vector<Note> notes);
    void addNote(const Note &note);
    // Where a new note goes, on the clock of the notes' run: the chosen cursor's reading, else the
    // newest reading; none without readings.
    std::optional<qint64> noteMoment() const;

signals:
    void figuresChanged();
    // The user asked for a note (N).
    void noteAsked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool takeKey(int key, Qt::KeyboardModifiers modifiers);
    bool grab(QPointF position);
    void bringIn(CursorName name);
    std::optional<CursorReading> readingAt(const TimeLine &times, const SpanCursor &cursor) const;
    void work();
    void drawNotes(const TimeLine &times);

    ExploringView *m_view;
    QDateTimeAxis *m_time;
    ChartOverlay m_overlay;
    AnalysedReadings m_readings;
    AnalysedReadings m_noteReadings;
    SpanCursor m_cursors[2];
    CursorName m_chosen = CursorName::A;
    std::optional<CursorName> m_dragged;
    AnalysisFigures m_figures;
    std::vector<Note> m_notes;
};

} // namespace station
