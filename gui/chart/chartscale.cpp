#include "chartscale.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace station {

namespace {
// A part of the readings' spread kept free above and below them.
constexpr double Margin = 0.05;
// Readings that do not spread get this much either side.
constexpr double FlatMargin = 1.0;
} // namespace

double tickInterval(double span)
{
    if (!(span > 0.0) || !std::isfinite(span))
        return 1.0;
    const double rough = span / AxisTicks;
    const double decade = std::pow(10.0, std::floor(std::log10(rough)));
    // The first round step not below the rough one; a little slack keeps 2.0000001 at 2.
    for (const double step : {1.0, 2.0, 5.0}) {
        if (rough <= step * decade * (1.0 + 1e-9))
            return step * decade;
    }
    return 10.0 * decade;
}

int tickDecimals(double interval)
{
    return std::max(0, static_cast<int>(-std::floor(std::log10(interval) + 1e-9)));
}

AxisScale axisScale(double low, double high)
{
    const double margin = high > low ? (high - low) * Margin : FlatMargin;
    double from = low - margin;
    const double to = high + margin;
    if (low >= 0.0)
        from = std::max(from, 0.0);
    const double interval = tickInterval(to - from);
    // Whole ticks; the slack keeps an end on a tick from adding one more, and + 0.0 makes -0 a 0.
    return AxisScale{std::floor(from / interval + 1e-9) * interval + 0.0,
                     std::ceil(to / interval - 1e-9) * interval + 0.0, interval};
}

namespace {

qint64 timeInterval(qint64 span)
{
    static constexpr qint64 Steps[] = {1, 2, 5, 10, 20, 50, 100, 200, 500,
                                       1'000, 2'000, 5'000, 10'000, 15'000, 30'000,
                                       60'000, 120'000, 300'000, 600'000, 900'000, 1'800'000,
                                       3'600'000, 7'200'000, 10'800'000, 21'600'000, 43'200'000, 86'400'000};
    const double rough = double(span) / AxisTicks;
    const qint64 *step = std::find_if(std::begin(Steps), std::end(Steps), [rough](qint64 s) { return double(s) >= rough; });
    return step == std::end(Steps) ? Steps[std::size(Steps) - 1] : *step;
}

// The round time at or before a moment, on the local clock, so that hours fall on the hour where
// the offset from UTC is not whole.
qint64 roundDown(qint64 at, qint64 interval)
{
    const qint64 offset = qint64(QDateTime::fromMSecsSinceEpoch(at).offsetFromUtc()) * 1000;
    const qint64 local = at + offset;
    return local - ((local % interval) + interval) % interval - offset;
}

TimeScale scaleOf(qint64 min, qint64 max, qint64 interval)
{
    return TimeScale{min, max, interval, int((max - min) / interval) + 1};
}

} // namespace

TimeScale timeScale(qint64 from, qint64 to)
{
    to = std::max(to, from + 1);
    const qint64 interval = timeInterval(to - from);
    qint64 max = roundDown(to, interval);
    if (max < to)
        max += interval;
    return scaleOf(roundDown(from, interval), max, interval);
}

TimeScale spanScale(qint64 end, qint64 spanMs)
{
    const qint64 interval = timeInterval(spanMs);
    qint64 min = roundDown(end - spanMs, interval);
    if (min < end - spanMs)
        min += interval;
    // A span that is not whole intervals ends on the next round time after end.
    qint64 max = min + spanMs;
    if (spanMs % interval != 0)
        max = roundDown(max, interval) + interval;
    return scaleOf(min, max, interval);
}

QString timeFormat(qint64 interval)
{
    if (interval < 1000)
        return QStringLiteral("HH:mm:ss") + QLocale().decimalPoint() + QStringLiteral("z");
    if (interval < 60'000)
        return QStringLiteral("HH:mm:ss");
    return QStringLiteral("HH:mm");
}

} // namespace station
