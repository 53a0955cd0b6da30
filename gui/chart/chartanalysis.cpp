#include "chartanalysis.h"

#include "analysistext.h"
#include "exploringview.h"

#include <QChart>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QKeyEvent>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace station {

namespace {
constexpr double GrabPixels = 6; // how near a cursor's line a press takes it
constexpr qsizetype LongStep = 10;
} // namespace

ChartAnalysis::ChartAnalysis(QChart *chart, ExploringView *view, QDateTimeAxis *time, QValueAxis *values, const QString &unit)
    : QObject(view), m_view(view), m_time(time), m_overlay(chart, time, values)
{
    m_figures.unit = unit;
    view->installEventFilter(this);
    view->setGrabber([this](QPointF position) { return grab(position); });
    connect(view, &ExploringView::clicked, this, [this](QPointF value, Qt::KeyboardModifiers modifiers) {
        placeCursor(modifiers & Qt::ShiftModifier ? CursorName::B : CursorName::A, qint64(std::llround(value.x())));
    });
    connect(view, &ExploringView::dragged, this, [this](QPointF value) {
        if (m_dragged)
            placeCursor(*m_dragged, qint64(std::llround(value.x())));
    });
}

void ChartAnalysis::setReadings(AnalysedReadings readings)
{
    m_readings = std::move(readings);
    update();
}

void ChartAnalysis::setNoteReadings(AnalysedReadings readings)
{
    m_noteReadings = std::move(readings);
    drawNotes(m_noteReadings.times());
}

void ChartAnalysis::update()
{
    const TimeLine times = m_readings.times();
    for (SpanCursor &cursor : m_cursors)
        cursor.follow(times);
    work();
}

void ChartAnalysis::placeCursor(CursorName name, qint64 at)
{
    m_cursors[int(name)].place(m_readings.times(), at);
    m_chosen = name;
    work();
}

std::optional<CursorReading> ChartAnalysis::readingAt(const TimeLine &times, const SpanCursor &cursor) const
{
    if (!cursor.isPlaced())
        return std::nullopt;
    const qsizetype index = nearestIndex(times, cursor.at());
    if (index < 0)
        return std::nullopt;
    return CursorReading{times.timeAt(index) + m_readings.shift(), m_readings.valueAt(index)};
}

void ChartAnalysis::work()
{
    const TimeLine times = m_readings.times();
    AnalysisFigures &figures = m_figures;
    figures.a = readingAt(times, m_cursors[0]);
    figures.b = readingAt(times, m_cursors[1]);
    figures.originAt = m_readings.originAt();
    const qint64 shift = m_readings.shift();
    qint64 from = m_time->min().toMSecsSinceEpoch() + shift;
    qint64 to = m_time->max().toMSecsSinceEpoch() + shift;
    figures.span = figures.a && figures.b ? AnalysedSpan::BetweenCursors : AnalysedSpan::Visible;
    if (figures.span == AnalysedSpan::BetweenCursors) {
        from = std::min(figures.a->at, figures.b->at);
        to = std::max(figures.a->at, figures.b->at);
    }
    SpanStatistics statistics(figures.originAt);
    const qsizetype end = firstIndexFrom(times, to - shift + 1);
    for (qsizetype i = firstIndexFrom(times, from - shift); i < end; ++i)
        statistics.add(times.timeAt(i) + shift, m_readings.valueAt(i));
    figures.summary = statistics.summary();
    figures.fit = statistics.fit();
    // The line over the readings it was worked out from.
    m_overlay.draw(figures, shift);
    drawNotes(m_noteReadings.times());
    // What a screen reader says of the chart: the chosen cursor's reading.
    const auto &chosen = m_chosen == CursorName::A ? figures.a : figures.b;
    m_view->setAccessibleDescription(
        QStringLiteral("Cursore %1: %2")
            .arg(m_chosen == CursorName::A ? QLatin1Char('A') : QLatin1Char('B'))
            .arg(chosen ? QStringLiteral("%1, %2").arg(clockText(chosen->at), quantityText(chosen->value, figures.unit))
                        : QStringLiteral("non posto")));
    emit figuresChanged();
}

void ChartAnalysis::setNotes(std::vector<Note> notes)
{
    m_notes = std::move(notes);
    std::stable_sort(m_notes.begin(), m_notes.end(), [](const Note &a, const Note &b) { return a.at < b.at; });
    drawNotes(m_noteReadings.times());
}

void ChartAnalysis::addNote(const Note &note)
{
    const auto place = std::upper_bound(m_notes.begin(), m_notes.end(), note.at,
                                        [](qint64 at, const Note &other) { return at < other.at; });
    m_notes.insert(place, note);
    drawNotes(m_noteReadings.times());
}

std::optional<qint64> ChartAnalysis::noteMoment() const
{
    // Where the cursor is drawn, on the notes' run's clock.
    const qint64 shift = m_noteReadings.shift();
    const TimeLine times = m_readings.times();
    if (const auto reading = readingAt(times, m_cursors[int(m_chosen)]))
        return reading->at - m_readings.shift() + shift;
    const TimeLine own = m_noteReadings.times();
    if (own.count == 0)
        return std::nullopt;
    return own.timeAt(own.count - 1) + shift;
}

void ChartAnalysis::drawNotes(const TimeLine &times)
{
    QList<QPointF> places;
    QStringList texts;
    const qint64 shift = m_noteReadings.shift();
    for (const Note &note : m_notes) {
        const qsizetype index = nearestIndex(times, note.at - shift);
        if (index < 0)
            continue;
        places << QPointF(double(note.at - shift), m_noteReadings.valueAt(index));
        texts << note.text;
    }
    m_overlay.drawNotes(places, texts);
}

void ChartAnalysis::bringIn(CursorName name)
{
    SpanCursor &cursor = m_cursors[int(name)];
    m_chosen = name;
    if (!cursor.isPlaced()) {
        const qint64 from = m_time->min().toMSecsSinceEpoch();
        const qint64 to = m_time->max().toMSecsSinceEpoch();
        cursor.place(m_readings.times(), from + (to - from) * (name == CursorName::A ? 1 : 2) / 3);
    }
    work();
}

bool ChartAnalysis::takeKey(int key, Qt::KeyboardModifiers modifiers)
{
    const TimeLine times = m_readings.times();
    SpanCursor &cursor = m_cursors[int(m_chosen)];
    const qsizetype steps = modifiers & Qt::ShiftModifier ? LongStep : 1;
    switch (key) {
    case Qt::Key_A:
        bringIn(CursorName::A);
        return true;
    case Qt::Key_B:
        bringIn(CursorName::B);
        return true;
    case Qt::Key_N:
        emit noteAsked();
        return true;
    case Qt::Key_Escape:
        if (!m_cursors[0].isPlaced() && !m_cursors[1].isPlaced())
            return false;
        m_cursors[0].remove();
        m_cursors[1].remove();
        break;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        cursor.remove();
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (!cursor.isPlaced()) {
            bringIn(m_chosen);
            return true;
        }
        cursor.step(times, key == Qt::Key_Left ? -steps : steps);
        break;
    case Qt::Key_Home:
        cursor.toFirst(times);
        break;
    case Qt::Key_End:
        cursor.toLast(times);
        break;
    default:
        return false;
    }
    work();
    return true;
}

bool ChartAnalysis::grab(QPointF position)
{
    m_dragged.reset();
    for (const CursorName name : {m_chosen, m_chosen == CursorName::A ? CursorName::B : CursorName::A}) {
        const auto x = m_overlay.cursorPixel(int(name));
        if (x && std::fabs(*x - position.x()) <= GrabPixels) {
            m_dragged = name;
            m_chosen = name;
            return true;
        }
    }
    return false;
}

bool ChartAnalysis::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers others = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
        if (others == Qt::NoModifier && takeKey(key->key(), key->modifiers()))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace station
