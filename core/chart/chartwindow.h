#pragma once

#include "passchart.h"

#include <QMap>
#include <QTimer>
#include <QWidget>

#include <deque>

class QAreaSeries;
class QChart;
class QChartView;
class QComboBox;
class QDateTimeAxis;
class QLineSeries;
class QPushButton;
class QScatterSeries;
class QValueAxis;

namespace station {

// The window "Grafico": a strip chart of a program's readings against time, with the threshold
// as a line, the relay state as a band and each range change marked. It gathers points as they
// come and draws them on a timer, never per pass.
class ChartWindow : public QWidget, public PassChart
{
    Q_OBJECT

public:
    explicit ChartWindow(const QString &valueTitle, QWidget *parent = nullptr);

    static constexpr int RedrawMs = 500;
    static constexpr int MaxDrawnPoints = 2000;

    void addPoint(const ChartPoint &point) override;
    void addPoint(qint64 msecsSinceEpoch, const ChartPoint &point);
    // Puts the window to the right of the program's window.
    void placeBeside(const QWidget &window);
    void showBeside(QWidget &window) override;

    // What the timer does: draws what was gathered over the chosen span, unless paused.
    void redraw();
    void setPaused(bool paused);
    bool paused() const;
    // The spans offered, in minutes, and the one chosen.
    static QList<int> spans() { return {1, 10, 30, 60}; }
    void setSpanMinutes(int minutes);
    int spanMinutes() const;
    bool savePicture(const QString &file) const;

    const QLineSeries *values() const { return m_values; }
    const QLineSeries *threshold() const { return m_threshold; }
    const QLineSeries *relay() const { return m_relayLine; }
    // The marks of range changes, one series for each range.
    QList<const QScatterSeries *> rangeMarks() const;

private:
    struct Sample
    {
        qint64 at;
        ChartPoint point;
    };

    void askAndSave();
    QScatterSeries *marksOf(const QString &range);
    void drawValues(std::deque<Sample>::const_iterator from);
    void drawSteps(std::deque<Sample>::const_iterator from);

    std::deque<Sample> m_samples;
    QChart *m_chart;
    QChartView *m_view;
    QDateTimeAxis *m_time;
    QValueAxis *m_valueAxis;
    QValueAxis *m_bandAxis;
    QLineSeries *m_values;
    QLineSeries *m_threshold;
    QLineSeries *m_relayLine;
    QAreaSeries *m_relayBand;
    QMap<QString, QScatterSeries *> m_marks;
    QPushButton *m_pause;
    QComboBox *m_span;
    QTimer m_timer;
};

} // namespace station
