// What the chart draws of the readings gathered: the span in view, thinned to its columns, on round ticks.
#include "chartwindow.h"

#include "chartanalysis.h"
#include "chartscale.h"
#include "exploringview.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace station {

namespace {

// The marks of the ranges in colours no other series has: the theme gives the readings,
// the threshold and the relay band theirs.
const QColor MarkColours[] = {QColor(0x8e, 0x24, 0xaa), QColor(0xd8, 0x1b, 0x60), QColor(0x1a, 0x23, 0x7e),
                              QColor(0x4e, 0x34, 0x2e)};

} // namespace

void ChartWindow::redraw()
{
    if (paused())
        return;
    if (m_drawing)
        return;
    m_drawing = true;
    const auto extent = drawnExtent();
    qint64 end = extent ? extent->second : QDateTime::currentMSecsSinceEpoch();
    qint64 start = spanMinutes() == WholeSpan && extent ? extent->first : end - spanMinutes() * MsPerMinute;
    // Zoomed or moved by the user: the points of what is in view, thinned for it, on the user's axes.
    if (m_explored) {
        start = m_time->min().toMSecsSinceEpoch();
        end = m_time->max().toMSecsSinceEpoch();
        // The user's range, cut evenly: labels fine enough that no two are alike.
        m_time->setFormat(timeFormat((end - start) / std::max(1, m_time->tickCount() - 1)));
    } else {
        const TimeScale scale = spanMinutes() == WholeSpan ? timeScale(start, end) : spanScale(end, spanMinutes() * MsPerMinute);
        start = scale.min;
        end = scale.max;
        m_time->setRange(QDateTime::fromMSecsSinceEpoch(start), QDateTime::fromMSecsSinceEpoch(end));
        m_time->setTickCount(scale.ticks);
        m_time->setFormat(timeFormat(scale.interval));
    }
    auto [low, high] = drawValues(start, end);
    const qint64 shift = shiftOf(0);
    const auto [first, last] = m_points.between(start + shift, end + shift);
    drawSteps(first, last);
    if (!m_explored && low <= high) {
        for (const ChartPoints::Change &change : m_points.changes(first, last))
            if (change.threshold) {
                low = std::min(low, *change.threshold);
                high = std::max(high, *change.threshold);
            }
        const AxisScale scale = axisScale(low, high);
        m_valueAxis->setRange(scale.min, scale.max);
        setTickInterval(scale.interval);
    }
    m_analysis->update();
    m_drawing = false;
}

int ChartWindow::columns() const
{
    return std::max(1, m_view->width());
}

void ChartWindow::setTickInterval(double interval)
{
    m_valueAxis->setTickInterval(interval);
    m_valueAxis->setLabelFormat(QStringLiteral("%.%1f").arg(tickDecimals(interval)));
}

// The threshold, the relay band and the range marks change seldom: a point where they change.
void ChartWindow::drawSteps(size_t first, size_t last)
{
    QList<QPointF> threshold;
    QList<QPointF> relay;
    QMap<QString, QList<QPointF>> marks;
    const auto readings = m_points.readings();
    const qint64 shift = shiftOf(0);
    const std::vector<ChartPoints::Change> changes = m_points.changes(first, last);
    bool relayShown = false;
    for (auto change = changes.cbegin(); change != changes.cend(); ++change) {
        const TimedValue &reading = readings[change->index];
        const double at = double(reading.at - shift);
        const auto before = change == changes.cbegin() ? nullptr : &*(change - 1);
        if (change->threshold && (!before || before->threshold != change->threshold)) {
            if (!threshold.isEmpty())
                threshold << QPointF(at, threshold.last().y());
            threshold << QPointF(at, *change->threshold);
        }
        const double on = change->relay == RelayState::Activated ? 1 : 0;
        if (!before || before->relay != change->relay) {
            if (!relay.isEmpty())
                relay << QPointF(at, relay.last().y());
            relay << QPointF(at, on);
        }
        relayShown = relayShown || change->relay != RelayState::None;
        if (before && !change->range.isEmpty() && before->range != change->range)
            marks[change->range] << QPointF(at, reading.value);
    }
    if (!changes.empty()) {
        const double end = double(readings[last - 1].at - shift);
        if (!threshold.isEmpty())
            threshold << QPointF(end, threshold.last().y());
        relay << QPointF(end, relay.last().y());
    }
    m_threshold->replace(threshold);
    m_threshold->setVisible(!threshold.isEmpty());
    m_relayLine->replace(relay);
    m_relayBand->setVisible(relayShown);
    for (QScatterSeries *series : m_marks)
        series->clear();
    for (auto it = marks.cbegin(); it != marks.cend(); ++it)
        marksOf(it.key())->replace(it.value());
}

QScatterSeries *ChartWindow::marksOf(const QString &range)
{
    if (QScatterSeries *series = m_marks.value(range))
        return series;
    auto *series = new QScatterSeries;
    series->setName(QStringLiteral("portata %1").arg(range));
    series->setMarkerSize(9);
    const QColor colour = MarkColours[m_marks.size() % std::size(MarkColours)];
    series->setColor(colour);
    series->setBorderColor(colour.darker(150));
    m_chart->addSeries(series);
    series->attachAxis(m_time);
    series->attachAxis(m_valueAxis);
    m_marks.insert(range, series);
    return series;
}

} // namespace station
