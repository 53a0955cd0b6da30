// What the chart draws of the readings gathered: the span in view, thinned, on round ticks.
#include "chartwindow.h"

#include "chartscale.h"

#include <QAreaSeries>
#include <QChart>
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
    qint64 end = m_samples.empty() ? QDateTime::currentMSecsSinceEpoch() : m_samples.back().at;
    qint64 start = spanMinutes() == WholeSpan && !m_samples.empty() ? m_samples.front().at
                                                                    : end - spanMinutes() * MsPerMinute;
    // Zoomed or moved by the user: the points of what is in view, thinned for it, on the user's axes.
    if (m_explored) {
        start = m_time->min().toMSecsSinceEpoch();
        end = m_time->max().toMSecsSinceEpoch();
    } else {
        m_time->setRange(QDateTime::fromMSecsSinceEpoch(start), QDateTime::fromMSecsSinceEpoch(std::max(end, start + 1)));
    }
    const auto from = std::lower_bound(m_samples.cbegin(), m_samples.cend(), start,
                                       [](const Sample &sample, qint64 at) { return sample.at < at; });
    const auto to = std::upper_bound(from, m_samples.cend(), end,
                                     [](qint64 at, const Sample &sample) { return at < sample.at; });
    drawValues(from, to);
    drawSteps(from, to);
    m_drawing = false;
}

// Thins the values to at most MaxDrawnPoints: each slice of time keeps its lowest and highest
// reading, so that a short peak still shows.
void ChartWindow::drawValues(SampleIterator from, SampleIterator to)
{
    const auto count = static_cast<size_t>(std::distance(from, to));
    const size_t slice = std::max<size_t>(1, (2 * count + MaxDrawnPoints - 1) / MaxDrawnPoints);
    QList<QPointF> points;
    double low = INFINITY;
    double high = -INFINITY;
    for (auto it = from; it != to;) {
        const auto end = it + static_cast<std::ptrdiff_t>(std::min(slice, static_cast<size_t>(to - it)));
        const auto [least, most] = std::minmax_element(it, end, [](const Sample &a, const Sample &b) {
            return a.point.value < b.point.value;
        });
        const auto first = least < most ? least : most;
        const auto second = least < most ? most : least;
        points << QPointF(double(first->at), first->point.value);
        if (second != first)
            points << QPointF(double(second->at), second->point.value);
        low = std::min(low, least->point.value);
        high = std::max(high, most->point.value);
        for (; it != end; ++it)
            if (it->point.threshold) {
                low = std::min(low, *it->point.threshold);
                high = std::max(high, *it->point.threshold);
            }
    }
    m_values->replace(points);
    if (points.isEmpty())
        return;
    if (m_explored)
        return;
    const AxisScale scale = axisScale(low, high);
    m_valueAxis->setRange(scale.min, scale.max);
    setTickInterval(scale.interval);
}

void ChartWindow::setTickInterval(double interval)
{
    m_valueAxis->setTickInterval(interval);
    m_valueAxis->setLabelFormat(QStringLiteral("%.%1f").arg(tickDecimals(interval)));
}

// The threshold, the relay band and the range marks change seldom: a point where they change.
void ChartWindow::drawSteps(SampleIterator from, SampleIterator to)
{
    QList<QPointF> threshold;
    QList<QPointF> relay;
    QMap<QString, QList<QPointF>> marks;
    const ChartPoint *last = nullptr;
    for (auto it = from; it != to; ++it) {
        const double at = double(it->at);
        const ChartPoint &point = it->point;
        if (point.threshold && (!last || last->threshold != point.threshold)) {
            if (!threshold.isEmpty())
                threshold << QPointF(at, threshold.last().y());
            threshold << QPointF(at, *point.threshold);
        }
        const double on = point.relay == RelayState::Activated ? 1 : 0;
        if (!last || last->relay != point.relay) {
            if (!relay.isEmpty())
                relay << QPointF(at, relay.last().y());
            relay << QPointF(at, on);
        }
        if (last && !point.range.isEmpty() && last->range != point.range)
            marks[point.range] << QPointF(at, point.value);
        last = &point;
    }
    if (last) {
        const double end = double((to - 1)->at);
        if (!threshold.isEmpty())
            threshold << QPointF(end, threshold.last().y());
        relay << QPointF(end, relay.last().y());
    }
    m_threshold->replace(threshold);
    m_threshold->setVisible(!threshold.isEmpty());
    m_relayLine->replace(relay);
    m_relayBand->setVisible(std::any_of(from, to, [](const Sample &sample) {
        return sample.point.relay != RelayState::None;
    }));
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
