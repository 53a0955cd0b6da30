#include "chartanalysis.h"
#include "chartwindow.h"
#include "projectorview.h"

namespace station {

void ChartWindow::openProjector()
{
    auto *shown = findChild<ProjectorView *>();
    if (!shown)
        shown = new ProjectorView(m_valueTitle, [this] { return projectedReading(); }, this);
    shown->show();
    shown->raise();
    shown->activateWindow();
}

// The chosen cursor's reading, else the other cursor's, else the newest reading.
std::optional<ProjectedReading> ChartWindow::projectedReading() const
{
    const AnalysisFigures &figures = m_analysis->figures();
    const bool chosenA = m_analysis->chosen() == CursorName::A;
    for (const auto &[cursor, name] : {std::pair(chosenA ? figures.a : figures.b, chosenA ? "A" : "B"),
                                       std::pair(chosenA ? figures.b : figures.a, chosenA ? "B" : "A")}) {
        if (cursor)
            return ProjectedReading{cursor->at, cursor->value, QStringLiteral("cursore %1").arg(QLatin1String(name))};
    }
    const auto readings = m_points.readings();
    if (readings.empty())
        return std::nullopt;
    return ProjectedReading{readings.back().at, readings.back().value, QStringLiteral("ultima lettura")};
}

} // namespace station
