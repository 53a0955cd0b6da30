#pragma once

#include <QString>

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

// The time axis's range and ticks: out to whole ticks at round times (1, 2, 5, 10, 20, 50, 100, 200,
// 500 ms; 1, 2, 5, 10, 15, 30 s; 1, 2, 5, 10, 15, 30 min; 1, 2, 3, 6, 12 h), counted on the local clock.
struct TimeScale
{
    qint64 min = 0; // ms since the epoch
    qint64 max = 0;
    qint64 interval = 1000;
    int ticks = 2; // both ends included
};

// From before from to after to: every reading in view.
TimeScale timeScale(qint64 from, qint64 to);
// A span of that length that ends at or after end, from a round time: the newest reading in view,
// and the length the user chose.
TimeScale spanScale(qint64 end, qint64 spanMs);
// How the ticks of an interval are labelled: down to the fraction of a second they need, with the
// locale's decimal separator.
QString timeFormat(qint64 interval);

} // namespace station
