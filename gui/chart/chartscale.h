#pragma once

namespace station {

// The value axis's range and ticks: the readings with a margin, out to whole ticks at round
// values (1, 2 or 5 x 10^n), never below zero when no reading is.
struct AxisScale
{
    double min = 0.0;
    double max = 1.0;
    double interval = 0.2;
};

// About this many ticks over the axis.
constexpr int AxisTicks = 5;

// A round interval (1, 2 or 5 x 10^n) that cuts a span into about AxisTicks parts.
double tickInterval(double span);
// The decimals a tick's label needs at that interval.
int tickDecimals(double interval);
// The scale over readings from low to high.
AxisScale axisScale(double low, double high);

} // namespace station
