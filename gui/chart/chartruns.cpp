// The chart window's runs: its own and, in the viewer, other recordings beside it, each at its
// clock time or from its own start, one of them chosen for the cursors and statistics.
#include "chartwindow.h"

#include "chartanalysis.h"

#include <QChart>
#include <QComboBox>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QFileInfo>
#include <QLineSeries>
#include <QValueAxis>

namespace station {

namespace {

constexpr size_t MaxKeptOfOtherRun = 10'000'000; // as the window's own recording

// Runs from their starts are drawn from a local midnight, so that the axis's clock labels read the
// time since each start: 00:00:00, 00:00:15...
qint64 startOfRuns()
{
    return QDateTime(QDate(2000, 1, 1), QTime(0, 0)).toMSecsSinceEpoch();
}

} // namespace

const ChartPoints &ChartWindow::pointsOf(int run) const
{
    return run == 0 ? m_points : m_others[size_t(run - 1)].points;
}

qint64 ChartWindow::originOf(int run) const
{
    if (run == 0)
        return m_originAt;
    const ChartPoints &points = pointsOf(run);
    return points.empty() ? 0 : points.readings().front().at;
}

qint64 ChartWindow::shiftOf(int run) const
{
    if (m_runTime == RunTime::Clock || pointsOf(run).empty())
        return 0;
    return originOf(run) - startOfRuns();
}

AnalysedReadings ChartWindow::readingsOf(int run) const
{
    return AnalysedReadings{
        [this, run] {
            const qint64 shift = shiftOf(run);
            const auto readings = pointsOf(run).readings();
            return TimeLine{qsizetype(readings.size()), [readings, shift](qsizetype i) { return readings[size_t(i)].at - shift; }};
        },
        [this, run](qsizetype i) { return pointsOf(run).readings()[size_t(i)].value; },
        [this, run] { return originOf(run); }, [this, run] { return shiftOf(run); }};
}

std::optional<std::pair<qint64, qint64>> ChartWindow::drawnExtent() const
{
    std::optional<std::pair<qint64, qint64>> extent;
    for (int run = 0; run < runCount(); ++run) {
        const auto readings = pointsOf(run).readings();
        if (readings.empty())
            continue;
        const qint64 shift = shiftOf(run);
        const std::pair<qint64, qint64> own{readings.front().at - shift, readings.back().at - shift};
        extent = extent ? std::pair{std::min(extent->first, own.first), std::max(extent->second, own.second)} : own;
    }
    return extent;
}

int ChartWindow::addRun(const QString &name)
{
    auto *line = new QLineSeries;
    line->setName(name);
    m_chart->addSeries(line);
    line->attachAxis(m_time);
    line->attachAxis(m_valueAxis);
    m_others.push_back(OtherRun{name, {}, line});
    // The window's own line is named by its file once there are others to tell it from.
    if (!m_recordPath.isEmpty())
        m_values->setName(QFileInfo(m_recordPath).fileName());
    m_runChoice->setItemText(0, m_values->name());
    m_runChoice->addItem(name);
    m_runChoices->setVisible(true);
    return runCount() - 1;
}

void ChartWindow::addPoint(int run, qint64 msecsSinceEpoch, const ChartPoint &point)
{
    if (run == 0) {
        addPoint(msecsSinceEpoch, point);
        return;
    }
    ChartPoints &points = m_others[size_t(run - 1)].points;
    points.add(msecsSinceEpoch, point);
    if (points.size() > MaxKeptOfOtherRun)
        points.forgetFirst(points.size() - MaxKeptOfOtherRun);
}

void ChartWindow::clearRun(int run)
{
    if (run == 0) {
        clear();
        return;
    }
    m_others[size_t(run - 1)].points.clear();
    resetView();
}

const QLineSeries *ChartWindow::runLine(int run) const
{
    return run == 0 ? m_values : m_others[size_t(run - 1)].line;
}

void ChartWindow::setRunTime(RunTime time)
{
    m_runTime = time;
    m_runTimeChoice->setCurrentIndex(time == RunTime::Clock ? 0 : 1);
    m_time->setTitleText(time == RunTime::Clock ? QStringLiteral("ora") : QStringLiteral("tempo dall'inizio"));
    resetView();
}

void ChartWindow::chooseRun(int run)
{
    m_chosenRun = run;
    m_runChoice->setCurrentIndex(run);
    m_analysis->setReadings(readingsOf(run));
}

// The values as the view's columns show them: each column's lowest and highest reading of each run.
std::pair<double, double> ChartWindow::drawValues(qint64 start, qint64 end)
{
    m_drawnColumns = columns();
    double low = INFINITY;
    double high = -INFINITY;
    for (int run = 0; run < runCount(); ++run) {
        const ChartPoints &points = pointsOf(run);
        const qint64 shift = shiftOf(run);
        const auto [first, last] = points.between(start + shift, end + shift);
        const std::vector<TimedValue> drawn =
            columnExtremes(points.readings().subspan(first, last - first), start + shift, end + shift, m_drawnColumns);
        QList<QPointF> line;
        line.reserve(qsizetype(drawn.size()));
        for (const TimedValue &reading : drawn) {
            line << QPointF(double(reading.at - shift), reading.value);
            low = std::min(low, reading.value);
            high = std::max(high, reading.value);
        }
        (run == 0 ? m_values : m_others[size_t(run - 1)].line)->replace(line);
    }
    return {low, high};
}

} // namespace station
