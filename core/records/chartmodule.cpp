#include "chartmodule.h"

#include "installlayout.h"

#include <QFileInfo>

namespace station {

ChartModule::ChartModule() : ChartModule(installedPath(Installed::ChartModule)) {}

ChartModule::ChartModule(const QString &file) : m_library(file) {}

QString ChartModule::open()
{
    // Told here: for a file that is not there the loader tries other names and tells of the last.
    if (!QFileInfo::exists(file()))
        return QStringLiteral("cannot load the chart module: %1: no such file").arg(file());
    if (!m_library.load())
        return QStringLiteral("cannot load the chart module: %1").arg(m_library.errorString());
    m_maker = reinterpret_cast<ChartMaker>(m_library.resolve(ChartMakerSymbol));
    if (!m_maker)
        return QStringLiteral("the chart module %1 holds no %2").arg(file(), QLatin1String(ChartMakerSymbol));
    return {};
}

std::unique_ptr<PassChart> ChartModule::makeChart(const QString &valueTitle) const
{
    if (!m_maker)
        return nullptr;
    return std::unique_ptr<PassChart>(m_maker(valueTitle));
}

} // namespace station
