#include "sparkline.h"

#include <QPainter>

#include <algorithm>
#include <utility>

namespace station {

void Sparkline::add(qint64 ms, double value)
{
    if (m_spans.empty() || ms >= m_spans.back().startMs + m_spanMs) {
        m_spans.push_back(Span{ms - ms % m_spanMs, value, value});
    } else {
        Span &last = m_spans.back();
        if (value >= last.low && value <= last.high)
            return;
        last.low = std::min(last.low, value);
        last.high = std::max(last.high, value);
    }
    ++m_revision;
}

void Sparkline::forgetBefore(qint64 ms)
{
    while (!m_spans.empty() && m_spans.front().startMs + m_spanMs <= ms) {
        m_spans.pop_front();
        ++m_revision;
    }
}

std::pair<double, double> Sparkline::bounds() const
{
    double bottom = m_spans.front().low;
    double top = m_spans.front().high;
    for (const Span &span : m_spans) {
        bottom = std::min(bottom, span.low);
        top = std::max(top, span.high);
    }
    return {bottom, top};
}

double Sparkline::xOf(const Span &span, const QRectF &area, qint64 endMs) const
{
    const double lengthMs = double(m_spanMs) * Spans;
    const double startMs = double(endMs) - lengthMs;
    const double middle = double(span.startMs) + double(m_spanMs) / 2;
    return std::clamp(area.left() + (middle - startMs) / lengthMs * area.width(), area.left(), area.right());
}

bool Sparkline::widensLastOf(const Sparkline &before) const
{
    return !m_spans.empty() && m_spans.size() == before.m_spans.size()
        && m_spans.front().startMs == before.m_spans.front().startMs && m_spans.back().startMs == before.m_spans.back().startMs
        && bounds() == before.bounds();
}

QRectF Sparkline::lastColumn(const QRectF &area, qint64 endMs) const
{
    if (m_spans.empty())
        return {};
    const double last = xOf(m_spans.back(), area, endMs);
    const double before = m_spans.size() > 1 ? xOf(m_spans[m_spans.size() - 2], area, endMs) : last;
    return QRectF(QPointF(before, area.top()), QPointF(last + 1, area.bottom() + 1));
}

void Sparkline::paint(QPainter &painter, const QRectF &area, qint64 endMs, const QRectF &shown) const
{
    if (m_spans.empty() || area.height() < 4)
        return;
    // Named apart, not bound: a lambda below takes them, which clang 14 refuses for a binding.
    const std::pair<double, double> scale = bounds();
    const double bottom = scale.first;
    const double top = scale.second;
    // A steady reading is a level line across the middle.
    const double range = top - bottom;
    const auto yOf = [&](double value) {
        return range > 0 ? area.bottom() - (value - bottom) / range * area.height() : area.center().y();
    };
    // Only the spans drawn within shown, and the one on each side that a line leads in from.
    std::size_t first = 0;
    std::size_t last = m_spans.size() - 1;
    if (shown.isValid()) {
        while (first < last && xOf(m_spans[first + 1], area, endMs) < shown.left() - 1)
            ++first;
        while (last > first && xOf(m_spans[last - 1], area, endMs) > shown.right() + 1)
            --last;
    }
    QList<QPointF> line;
    line.reserve(qsizetype(2 * (last - first + 1) + 1));
    for (std::size_t i = first; i <= last; ++i) {
        const Span &span = m_spans[i];
        const double x = xOf(span, area, endMs);
        line << QPointF(x, yOf(span.low));
        if (span.high != span.low)
            line << QPointF(x, yOf(span.high));
    }
    if (line.size() == 1)
        line << line.first() + QPointF(1, 0);
    // A one-pixel pen takes the painter's fast way for thin lines.
    painter.setPen(QPen(QColor(30, 90, 170), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(line.constData(), int(line.size()));
}

} // namespace station
