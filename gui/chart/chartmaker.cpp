#include "chartwindow.h"

#include <type_traits>

// The one entry of the chart module, found by name when a program opens it.
extern "C" Q_DECL_EXPORT station::PassChart *station_make_chart(const QString &valueTitle)
{
    return new station::ChartWindow(valueTitle);
}

static_assert(std::is_same_v<decltype(&station_make_chart), station::ChartMaker>);
