#include "chartoverlay.h"

#include <QAbstractAxis>
#include <QChart>
#include <QGraphicsSimpleTextItem>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPen>
#include <QScatterSeries>
#include <QValueAxis>

namespace station {

namespace {

const QColor CursorColours[] = {QColor(0xc6, 0x28, 0x28), QColor(0x15, 0x65, 0xc0)};
const QColor FitColour(0x37, 0x47, 0x4f);
const QColor NoteColour(0xef, 0x6c, 0x00);
constexpr double NoteRise = 22; // pixels between a note's mark and its text

} // namespace

ChartOverlay::ChartOverlay(QChart *chart, QAbstractAxis *time, QValueAxis *values)
    : m_chart(chart), m_time(time), m_values(values)
{
    m_cursors[0] = addLine(QStringLiteral("Cursore A"), CursorColours[0], Qt::SolidLine);
    m_cursors[1] = addLine(QStringLiteral("Cursore B"), CursorColours[1], Qt::SolidLine);
    for (int i = 0; i < 2; ++i) {
        m_cursors[i]->setPointLabelsFormat(i == 0 ? QStringLiteral("A") : QStringLiteral("B"));
        m_cursors[i]->setPointLabelsColor(CursorColours[i]);
        m_cursors[i]->setPointLabelsClipping(false);
        // A cursor is told by its letter on the chart and by the panel, not in the legend.
        for (QLegendMarker *marker : chart->legend()->markers(m_cursors[i]))
            marker->setVisible(false);
    }
    m_fit = addLine(QStringLiteral("retta di regressione"), FitColour, Qt::DashLine);
    m_noteMarks = new QScatterSeries;
    m_noteMarks->setName(QStringLiteral("note"));
    m_noteMarks->setMarkerShape(QScatterSeries::MarkerShapeTriangle);
    m_noteMarks->setMarkerSize(11);
    m_noteMarks->setColor(NoteColour);
    m_noteMarks->setBorderColor(NoteColour.darker(150));
    chart->addSeries(m_noteMarks);
    m_noteMarks->attachAxis(time);
    m_noteMarks->attachAxis(values);
    m_noteMarks->setVisible(false);
    connect(values, &QValueAxis::rangeChanged, this, &ChartOverlay::placeCursors);
    connect(chart, &QChart::plotAreaChanged, this, &ChartOverlay::placeTexts);
    connect(values, &QValueAxis::rangeChanged, this, &ChartOverlay::placeTexts);
}

QLineSeries *ChartOverlay::addLine(const QString &name, const QColor &colour, Qt::PenStyle style)
{
    auto *line = new QLineSeries;
    line->setName(name);
    QPen pen(colour);
    pen.setWidthF(1.5);
    pen.setStyle(style);
    line->setPen(pen);
    m_chart->addSeries(line);
    line->attachAxis(m_time);
    line->attachAxis(m_values);
    line->setVisible(false);
    return line;
}

void ChartOverlay::draw(const AnalysisFigures &figures, qint64 shift)
{
    m_cursorX[0] = figures.a ? std::optional<double>(double(figures.a->at - shift)) : std::nullopt;
    m_cursorX[1] = figures.b ? std::optional<double>(double(figures.b->at - shift)) : std::nullopt;
    placeCursors();
    const auto valueAt = [&figures](qint64 at) { return figures.fit.valueAt(double(at - figures.originAt) / 1000.0); };
    const auto from = valueAt(figures.summary.firstAt);
    const auto to = valueAt(figures.summary.lastAt);
    if (from && to && figures.summary.count > 1) {
        m_fit->replace({QPointF(double(figures.summary.firstAt - shift), *from), QPointF(double(figures.summary.lastAt - shift), *to)});
        m_fit->setVisible(true);
    } else {
        m_fit->clear();
        m_fit->setVisible(false);
    }
}

void ChartOverlay::placeCursors()
{
    for (int i = 0; i < 2; ++i) {
        if (!m_cursorX[i]) {
            m_cursors[i]->clear();
            m_cursors[i]->setVisible(false);
            continue;
        }
        const double x = *m_cursorX[i];
        m_cursors[i]->replace({QPointF(x, m_values->min()), QPointF(x, m_values->max())});
        // The letter at the top end only.
        m_cursors[i]->setPointConfiguration(0, QXYSeries::PointConfiguration::LabelVisibility, false);
        m_cursors[i]->setPointConfiguration(1, QXYSeries::PointConfiguration::LabelVisibility, true);
        m_cursors[i]->setPointLabelsVisible(true);
        m_cursors[i]->setVisible(true);
    }
}

std::optional<double> ChartOverlay::cursorPixel(int cursor) const
{
    if (!m_cursorX[cursor])
        return std::nullopt;
    return m_chart->mapToPosition(QPointF(*m_cursorX[cursor], m_values->min()), m_cursors[cursor]).x();
}

void ChartOverlay::drawNotes(const QList<QPointF> &places, const QStringList &texts)
{
    m_noteMarks->replace(places);
    m_noteMarks->setVisible(!places.isEmpty());
    while (m_noteTexts.size() > places.size())
        delete m_noteTexts.takeLast();
    while (m_noteTexts.size() < places.size()) {
        auto *text = new QGraphicsSimpleTextItem(m_chart);
        text->setBrush(NoteColour.darker(130));
        text->setZValue(10);
        m_noteTexts << text;
    }
    for (qsizetype i = 0; i < places.size(); ++i)
        m_noteTexts[i]->setText(texts.value(i));
    placeTexts();
}

void ChartOverlay::placeTexts()
{
    const QRectF area = m_chart->plotArea();
    for (qsizetype i = 0; i < m_noteTexts.size(); ++i) {
        const QPointF at = m_chart->mapToPosition(m_noteMarks->at(i), m_noteMarks);
        QGraphicsSimpleTextItem *text = m_noteTexts[i];
        const QRectF bounds = text->boundingRect();
        const double left = std::clamp(at.x() - bounds.width() / 2, area.left(), std::max(area.left(), area.right() - bounds.width()));
        text->setPos(left, std::max(area.top(), at.y() - NoteRise - bounds.height() / 2));
        text->setVisible(area.adjusted(-1, -1, 1, 1).contains(at));
    }
}

} // namespace station
