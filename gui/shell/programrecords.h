#pragma once

#include "linefile.h"
#include "readinglog.h"
#include "recordoptions.h"
#include "tracingline.h"

#include <functional>
#include <memory>

class QWidget;

namespace station {

class ChartModule;
class ClassLessonStation;
class ClassNotice;
class CsvRecord;
class RecordRun;
class StationPublisher;

// The records a program has switched on, for the whole of its run.
class ProgramRecords
{
public:
    // started: the program's start, for the state it publishes.
    ProgramRecords(QString programName, RecordChoices choices, const QString &started = {});
    ~ProgramRecords();

    // Why the choices cannot serve (such as an unknown record format), or an empty text.
    QString refusal() const { return m_choices.refusal; }
    // Opens the trace file. Gives why the program cannot start with it, or an empty text.
    QString openTrace();
    // Loads the chart window's module when a chart was asked for. Gives why the program cannot
    // start with it, or an empty text.
    QString openChartModule();
    // Opens the record file and makes the chart, once the application runs. Gives why the program
    // cannot start with them: a record file with other columns is refused.
    QString openReadings(const RecordLayout &layout);
    // The line the program is to use: the real one, traced when a trace was asked for. The
    // class is told the real one's device.
    SerialLine &line(SerialLine &real);
    // Where the passes go; none when neither a record, a chart nor publishing was asked for.
    ReadingLog *readings() { return m_log.get(); }
    // The record's file, or empty.
    QString recordFile() const { return m_choices.recordFile; }
    // Which passes the record takes; none without a record.
    RecordRun *recordRun() { return m_run.get(); }
    // Where the operations go; none when publishing is off.
    ClassFeed *feed();
    // Before attach(), when the station follows the class's lessons: each lesson the teacher sends
    // restarts the program on it, and the teacher's end of it ends the run (see ClassLessonStation).
    void followClass(QWidget &window, QStringList arguments,
                     std::function<QString(const QString &, const QStringList &)> restart, std::function<void()> endRun);
    // When the station follows the class's lessons: the hand-in written at path (a workbook, or
    // a CSV record) goes to the teacher as well; how it went is told in the window.
    void handInToClass(const QString &path);
    // With the program's window: the chart beside it, a failure of the record told in it, the
    // publishing started and its trouble told in it.
    void attach(QWidget &window);
    // Tells on standard error, once, what the record and the trace files received.
    void finish();

private:
    QString m_programName;
    RecordChoices m_choices;
    LineFile m_traceFile;
    std::unique_ptr<TracingLine> m_tracing;
    std::unique_ptr<CsvRecord> m_csv;
    std::unique_ptr<RecordRun> m_run;
    // Before the chart, so that the chart goes first.
    std::unique_ptr<ChartModule> m_chartModule;
    std::unique_ptr<PassChart> m_chart;
    std::unique_ptr<StationPublisher> m_publisher;
    std::unique_ptr<ClassNotice> m_classNotice;
    std::unique_ptr<ClassLessonStation> m_classLessons;
    std::unique_ptr<ReadingLog> m_log;
    bool m_finished = false;
};

} // namespace station
