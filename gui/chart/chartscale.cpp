#include "chartscale.h"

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

} // namespace station
