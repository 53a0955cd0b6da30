#pragma once

#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace station {

enum class RelayState { None, Released, Activated };

// One pass as the chart takes it.
struct ChartPoint
{
    double value = 0;
    std::optional<double> threshold;
    RelayState relay = RelayState::None;
    QString range; // the range the reading was taken in, where there are ranges
};

// A chart of a program's passes. The chart itself lives in a module of its own (ChartModule), opened
// only when a chart is asked for, so that no program loads its libraries at start.
class PassChart
{
public:
    virtual ~PassChart() = default;

    virtual void addPoint(const ChartPoint &point) = 0;
    // A pass taken at the given moment, such as one that came over the network.
    virtual void addPoint(qint64 msecsSinceEpoch, const ChartPoint &point) = 0;
    // Says in the title bar whose passes the chart shows.
    virtual void setCaption(const QString &caption) = 0;
    // Shows the chart beside the program's window, which owns it from then on.
    virtual void showBeside(QWidget &window) = 0;
};

// The spans a chart offers, in minutes.
inline QList<int> chartSpansMinutes()
{
    return {1, 10, 30, 60};
}

// The maker that the chart module exports under ChartMakerSymbol: a program's chart, its values
// titled with their unit, owned by the caller.
using ChartMaker = PassChart *(*)(const QString &valueTitle);
inline constexpr char ChartMakerSymbol[] = "station_make_chart";

} // namespace station
