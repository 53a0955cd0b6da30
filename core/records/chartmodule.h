#pragma once

#include "passchart.h"

#include <QLibrary>

#include <memory>

namespace station {

// The module that holds the chart window, opened when a chart is asked for. It stays loaded for
// the rest of the process, since the chart it made may outlive this object.
class ChartModule
{
public:
    // The module in the build tree or the install layout, or the given file.
    ChartModule();
    explicit ChartModule(const QString &file);

    QString file() const { return m_library.fileName(); }
    // Loads the module and finds its maker. Gives why the chart cannot be made, or an empty text.
    QString open();
    // A chart from the module; none before open() succeeded.
    std::unique_ptr<PassChart> makeChart(const QString &valueTitle) const;

private:
    QLibrary m_library;
    ChartMaker m_maker = nullptr;
};

} // namespace station
