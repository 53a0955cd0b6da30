#pragma once

#include "chartpoints.h"
#include "passchart.h"

#include "chartanalysis.h"
#include "recordnotes.h"

#include <QMainWindow>
#include <QMap>
#include <QTimer>

#include <deque>
#include <functional>
#include <optional>

class QAreaSeries;
class QLabel;
class QChart;
class QChartView;
class QComboBox;
class QDateTimeAxis;
class QLineSeries;
class QPushButton;
class QScatterSeries;
class QValueAxis;

class QPainter;

namespace station {

class AnalysisPanel;
struct ProjectedReading;
class ChartAnalysis;
class ExploringView;

// Live: the passes of a running program, drawn on a timer. Recording: a whole recording, explored
// with zoom and pan, over all of it or a span.
enum class ChartUse { Live, Recording };

// Where runs are drawn on the time axis: each at its clock time, or each from its own start.
enum class RunTime { Clock, FromStart };

// The window "Grafico": a strip chart of a program's readings against time, with the threshold
// as a line, the relay state as a band and each range change marked. It gathers points as they
// come and draws them on a timer, never per pass. Cursors, the statistics and least-squares line
// of a span, and notes are worked out on it (ChartAnalysis) and shown in a panel beside it.
class ChartWindow : public QMainWindow, public PassChart
{
    Q_OBJECT

public:
    explicit ChartWindow(const QString &valueTitle, ChartUse use = ChartUse::Live, QWidget *parent = nullptr);

    static constexpr int RedrawMs = 500;
    // How long a word in the status line stays.
    static constexpr int MessageMs = 10000;

    void addPoint(const ChartPoint &point) override;
    void addPoint(qint64 msecsSinceEpoch, const ChartPoint &point) override;
    void setCaption(const QString &caption) override;
    // Notes are kept beside the record from now on (its old ones shown), and pictures name it.
    void setSource(const QString &recordPath, const QString &station) override;
    // Puts the window to the right of the program's window.
    void placeBeside(const QWidget &window);
    void showBeside(QWidget &window) override;

    // What the timer does: draws what was gathered over the chosen span, unless paused.
    void redraw();
    void setPaused(bool paused);
    bool paused() const;
    // The spans offered, in minutes, and the one chosen; a recording also offers all of it (0).
    static QList<int> spans() { return chartSpansMinutes(); }
    static constexpr int WholeSpan = 0;
    void setSpanMinutes(int minutes) override;
    int spanMinutes() const;
    // Forgets the window's own points, for a recording read again from its start.
    void clear();
    // A line under the chart about what it shows.
    void setStatus(const QString &text);
    QString status() const;
    // Back to the chosen span, undoing zoom and pan.
    void resetView();
    // What the cursor reads at a time: the reading nearest to it.
    QString readingAt(qint64 msecsSinceEpoch) const;

    // More runs beside the window's own (the viewer's other recordings), each a line of its own
    // named in the legend. Gives the run's number; the window's own is 0.
    int addRun(const QString &name);
    void addPoint(int run, qint64 msecsSinceEpoch, const ChartPoint &point);
    int runCount() const { return 1 + int(m_others.size()); }
    // Forgets a run's points, for a recording read again from its start.
    void clearRun(int run);
    const QLineSeries *runLine(int run) const;
    void setRunTime(RunTime time);
    RunTime runTime() const { return m_runTime; }
    // The run the cursors and statistics apply to.
    void chooseRun(int run);
    int chosenRun() const { return m_chosenRun; }

    // The analysis and the notes, as the panel and the chart show them.
    ChartAnalysis &analysis() { return *m_analysis; }
    const AnalysisPanel &analysisPanel() const { return *m_panel; }
    // Adds a note at a moment, kept beside the record when there is one. Gives why it could not be
    // kept, or an empty text.
    QString addNote(const Note &note);
    // The window "Proiettore" with the chosen cursor's reading, or the newest, in large digits.
    void openProjector();
    std::optional<ProjectedReading> projectedReading() const;
    // Reads the notes beside the record again, as another window may have added some.
    void reloadNotes();
    // The line above an exported picture: file, station when known, and date.
    QString pictureCaption() const;

    bool savePicture(const QString &file) const;
    bool saveSvg(const QString &file) const;
    // The readings held as a workbook. Gives why it could not be written, or an empty text.
    QString saveWorkbook(const QString &file) const;

    // The readings held, for what reads them (the drawing, the cursor, the workbook).
    const ChartPoints &points() const { return m_points; }
    const QLineSeries *values() const { return m_values; }
    const QLineSeries *threshold() const { return m_threshold; }
    const QLineSeries *relay() const { return m_relayLine; }
    const QValueAxis *valueAxis() const { return m_valueAxis; }
    // The marks of range changes, one series for each range.
    QList<const QScatterSeries *> rangeMarks() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // The user asked to add a recording beside the shown ones ("Aggiungi registrazione…").
    void runAsked();

private:
    // A file to write: the box that asks for it, and the writing, which gives the message of its failure or an empty text.
    struct Export
    {
        QString title;
        QString suggestedName;
        QString filter;
        std::function<QString(const QString &file)> write;
    };
    void askAndWrite(const Export &what);
    void askAndSave();
    void askAndSaveSvg();
    void askAndSaveWorkbook();
    void explored();
    void askNote();
    // Beside the chart: the runs' choices (shown once there are others) over the analysis panel.
    QWidget *makeSidePanel(const QString &valueTitle);
    void renderPicture(QPainter &painter, const QRect &area) const;
    QSize pictureSize() const;
    // Says in the status line that a file was written.
    void tellWritten(const QString &file);
    QScatterSeries *marksOf(const QString &range);
    // The pixel columns the plot has for the time axis.
    int columns() const;
    // The runs' readings drawn from start to end on the time axis; their lowest and highest.
    std::pair<double, double> drawValues(qint64 start, qint64 end);
    void drawSteps(size_t first, size_t last);
    // A run's readings, where it starts and how far it is moved on the time axis.
    const ChartPoints &pointsOf(int run) const;
    qint64 originOf(int run) const;
    qint64 shiftOf(int run) const;
    AnalysedReadings readingsOf(int run) const;
    // The earliest and latest reading of every run, on the time axis; none when there are none.
    std::optional<std::pair<qint64, qint64>> drawnExtent() const;
    // Ticks every interval from zero, labelled with the decimals they need.
    void setTickInterval(double interval);

    static constexpr qint64 MsPerMinute = 60 * 1000;

    ChartUse m_use;
    QString m_valueTitle;
    bool m_explored = false;
    bool m_drawing = false;
    ChartPoints m_points;
    int m_drawnColumns = 0;
    QChart *m_chart;
    ExploringView *m_view;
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
    QLabel *m_status = nullptr;
    QLabel *m_cursor = nullptr;
    QTimer m_timer;
    AnalysisPanel *m_panel = nullptr;
    ChartAnalysis *m_analysis = nullptr;
    struct OtherRun
    {
        QString name;
        ChartPoints points;
        QLineSeries *line = nullptr;
    };
    std::deque<OtherRun> m_others;
    RunTime m_runTime = RunTime::Clock;
    int m_chosenRun = 0;
    QComboBox *m_runChoice = nullptr;
    QComboBox *m_runTimeChoice = nullptr;
    QWidget *m_runChoices = nullptr;
    QString m_recordPath;
    QString m_station;
    QString m_notesPath; // empty: the notes are kept only in the window
    qint64 m_originAt = -1; // the first reading the window was given
};

} // namespace station
