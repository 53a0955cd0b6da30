#pragma once

#include "linefile.h"
#include "readinglog.h"
#include "recordoptions.h"
#include "tracingline.h"

#include <memory>

class QWidget;

namespace station {

class ChartModule;
class CsvRecord;

// The records a program has switched on, for the whole of its run.
class ProgramRecords
{
public:
    ProgramRecords(QString programName, RecordChoices choices);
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
    // The line the program is to use: the real one, traced when a trace was asked for.
    SerialLine &line(SerialLine &real);
    // Where the passes go; none when neither a record nor a chart was asked for.
    ReadingLog *readings() { return m_log.get(); }
    // With the program's window: the chart beside it, a failure of the record told in it.
    void attach(QWidget &window);
    // Tells on standard error, once, what the record and the trace files received.
    void finish();

private:
    QString m_programName;
    RecordChoices m_choices;
    LineFile m_traceFile;
    std::unique_ptr<TracingLine> m_tracing;
    std::unique_ptr<CsvRecord> m_csv;
    // Before the chart, so that the chart goes first.
    std::unique_ptr<ChartModule> m_chartModule;
    std::unique_ptr<PassChart> m_chart;
    std::unique_ptr<ReadingLog> m_log;
    bool m_finished = false;
};

} // namespace station
