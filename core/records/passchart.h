#pragma once

#include <QString>

#include <memory>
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

// A chart of a program's passes. The chart itself lives in a library of its own, linked only by
// the programs that offer one, so that the others do not load its libraries at start.
class PassChart
{
public:
    virtual ~PassChart() = default;

    virtual void addPoint(const ChartPoint &point) = 0;
    // Shows the chart beside the program's window, which owns it from then on.
    virtual void showBeside(QWidget &window) = 0;
};

// Makes a program's chart, its values titled with their unit.
using ChartMaker = std::unique_ptr<PassChart> (*)(const QString &valueTitle);

} // namespace station
