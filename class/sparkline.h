#pragma once

#include <QRectF>
#include <QtGlobal>

#include <deque>
#include <utility>

class QPainter;

namespace station {

// A tile's readings of the last while as it draws them: the lowest and the highest of each of a
// fixed number of equal spans, so that drawing and keeping them cost the same after a minute as
// after ten, whatever the pass rate.
class Sparkline
{
public:
    static constexpr int Spans = 300;

    struct Span
    {
        qint64 startMs = 0;
        double low = 0;
        double high = 0;
    };

    explicit Sparkline(qint64 lengthMs) : m_spanMs(lengthMs / Spans) {}

    // A reading taken at ms; one older than the last span goes into it.
    void add(qint64 ms, double value);
    // The spans that ended before ms are forgotten.
    void forgetBefore(qint64 ms);
    const std::deque<Span> &spans() const { return m_spans; }
    // Changes whenever what would be drawn does.
    quint64 revision() const { return m_revision; }
    // The spans in area, its right edge at endMs and its left one lengthMs before; of them only
    // what falls within shown when it is given (the part of the area being drawn again).
    void paint(QPainter &painter, const QRectF &area, qint64 endMs, const QRectF &shown = {}) const;
    // Whether this is before with only its last span widened, on the same scale: then only
    // lastColumn is drawn otherwise.
    bool widensLastOf(const Sparkline &before) const;
    // Where the line from the span before the last to the last one is drawn.
    QRectF lastColumn(const QRectF &area, qint64 endMs) const;

private:
    // The lowest and highest reading of the spans; there must be one.
    std::pair<double, double> bounds() const;
    double xOf(const Span &span, const QRectF &area, qint64 endMs) const;

    qint64 m_spanMs;
    std::deque<Span> m_spans;
    quint64 m_revision = 0;
};

} // namespace station
