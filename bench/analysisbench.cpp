// station_analysis_bench: the analysis of an hour at the line's rate (216,000 readings): the
// statistics and line of all of it, and a cursor step on the chart window drawn to its pixels
// (offscreen unless told otherwise). Medians over repeated runs, in ms.

#include "chartanalysis.h"
#include "chartwindow.h"
#include "spanstatistics.h"

#include <QApplication>
#include <QChartView>
#include <QElapsedTimer>
#include <QKeyEvent>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace station;

namespace {

constexpr int Readings = 216'000; // an hour at 60 readings a second
constexpr int Runs = 51;

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

double maximum(const std::vector<double> &times)
{
    return *std::max_element(times.begin(), times.end());
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const qint64 start = 1'800'000'000'000;
    std::vector<std::pair<qint64, double>> readings;
    for (int i = 0; i < Readings; ++i)
        readings.emplace_back(start + qint64(i) * 1000 / 60, 18.0 + 0.004 * i / 60.0 + 0.3 * std::sin(i * 0.7));

    std::vector<double> statistics;
    double sink = 0;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        SpanStatistics span(start);
        for (const auto &[at, value] : readings)
            span.add(at, value);
        sink += span.summary().mean + *span.fit().slopePerSecond;
        statistics.push_back(double(timer.nsecsElapsed()) / 1e6);
    }

    ChartWindow chart(QStringLiteral("temperatura (°C)"), ChartUse::Recording);
    for (const auto &[at, value] : readings)
        chart.addPoint(at, ChartPoint{value});
    chart.resize(1000, 500);
    chart.show();
    chart.redraw();
    QApplication::processEvents();
    // Both cursors in, across the whole hour: each step works out all 216,000 readings again.
    QWidget *view = chart.findChild<QChartView *>(QStringLiteral("grafico"));
    const auto press = [view](Qt::Key key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    };
    press(Qt::Key_B);
    press(Qt::Key_End);
    press(Qt::Key_A);
    press(Qt::Key_Home);
    view->repaint();
    std::vector<double> steps;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        press(Qt::Key_Right);
        view->repaint(); // the step drawn to the view's pixels
        steps.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("readings %d, runs %d\n", Readings, Runs);
    std::printf("statistics and line of all readings: median %.2f ms, max %.2f ms\n", median(statistics), maximum(statistics));
    std::printf("cursor step over all readings, drawn: median %.2f ms, max %.2f ms (%lld readings between the cursors)\n",
                median(steps), maximum(steps), static_cast<long long>(chart.analysis().figures().summary.count));
    return sink == 0 ? 1 : 0;
}
