#pragma once

#include "csvrecord.h"
#include "publishoptions.h"
#include "recordcadence.h"
#include "stationsettings.h"

#include <QCommandLineOption>
#include <QString>

#include <optional>

namespace station {

class ProgramCommandLine;

// Whether a program measures, and so offers a record of its readings and a chart.
enum class Readings { NotMeasured, Measured };
enum class ChartChoice { Off, On };

// What the user switched on, by option or, for launches from the desktop menu, by environment.
struct RecordChoices
{
    QString traceFile;
    QString recordFile;
    CsvFormat recordFormat = CsvFormat::Comma;
    RecordCadence recordEvery;
    // How long the record lasts (a lesson's run).
    RunLimit run;
    // The chart's span in minutes; 0 for its own.
    int chartSpanMinutes = 0;
    ChartChoice chart = ChartChoice::Off;
    // Why the choices cannot serve, or empty.
    QString refusal;
    // None when the program does not publish.
    std::optional<PublishChoice> publish;
};

// The options --trace, --record, --record-format, --record-every and --chart of a program's command line.
class RecordOptions
{
public:
    RecordOptions(ProgramCommandLine &commandLine, Readings readings);

    // After the command line is processed: each option, else its environment variable, else the
    // user's and the lab's settings; a record file named without a folder goes into the settings'
    // record folder, and into the lab's whatever its folder when the lab locks it.
    RecordChoices choices(const ProgramCommandLine &commandLine, StationSettings &settings) const;

private:
    Readings m_readings;
    QCommandLineOption m_trace;
    QCommandLineOption m_record;
    QCommandLineOption m_recordFormat;
    QCommandLineOption m_recordEvery;
    QCommandLineOption m_chart;
};

} // namespace station
