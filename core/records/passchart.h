#pragma once

#include "readingvalues.h"

#include <QList>
#include <QString>

class QWidget;

namespace station {

// A chart of a program's passes. The chart itself lives in a module of its own (ChartModule), opened
// only when a chart is asked for, so that no program loads its libraries at start.
class PassChart
{
public:
    virtual ~PassChart() = default;

    virtual void addPoint(const ChartPoint &point) = 0;
    // A pass taken at the given moment, such as one that came over the network.
    virtual void addPoint(qint64 msecsSinceEpoch, const ChartPoint &point) = 0;
    // Shows the last so many minutes, one of chartSpansMinutes().
    virtual void setSpanMinutes(int minutes) = 0;
    // Says in the title bar whose passes the chart shows.
    virtual void setCaption(const QString &caption) = 0;
    // The record file the passes also go to and the station's name, each empty when there is none:
    // the chart keeps its notes beside the record and names both on what it exports.
    virtual void setSource(const QString &recordPath, const QString &station) = 0;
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
