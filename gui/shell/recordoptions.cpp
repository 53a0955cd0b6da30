#include "recordoptions.h"

#include "commandline.h"

#include <QDir>
#include <QFileInfo>

namespace station {

namespace {

QString valueOf(const QCommandLineParser &parser, const QCommandLineOption &option, const char *variable)
{
    return parser.isSet(option) ? parser.value(option) : qEnvironmentVariable(variable);
}

// The record file in the settings' record folder: a name without a folder goes there, and any
// name when the lab locks the folder.
QString placedRecord(const QString &file, const QString &source, StationSettings &settings)
{
    const QFileInfo info(file);
    const bool placed = info.isRelative() && !file.contains(QLatin1Char('/'));
    const QString folder = settings.value(SettingKey::RecordFolder, {{placed ? QString() : info.absolutePath(), source}});
    if (folder.isEmpty() || !(placed || settings.isLocked(SettingKey::RecordFolder)))
        return file;
    return QDir(folder).filePath(info.fileName());
}

} // namespace

RecordOptions::RecordOptions(ProgramCommandLine &commandLine, Readings readings)
    : m_readings(readings),
      m_trace(QStringLiteral("trace"),
              QStringLiteral("Writes every byte sent and received, and the port's opening, closing and loss, "
                             "to <file> as it happens (also STATION_TRACE=<file>)."),
              QStringLiteral("file")),
      m_record(QStringLiteral("record"),
               QStringLiteral("Writes one CSV row per measuring pass to <file>, appending to a file with the "
                              "same columns (also STATION_RECORD=<file>)."),
               QStringLiteral("file")),
      m_recordFormat(QStringLiteral("record-format"),
                     QStringLiteral("The record's format: comma (the default: RFC 4180, decimal point) or semicolon "
                                    "(semicolons, decimal comma, UTF-8 with a byte order mark, for spreadsheets set "
                                    "for Italian) (also STATION_RECORD_FORMAT=<format>)."),
                     QStringLiteral("format")),
      m_recordEvery(QStringLiteral("record-every"),
                    QStringLiteral("How often the record takes a row: pass (the default: every measuring pass), "
                                   "mean (each mean of 24 readings the window shows) or a number of seconds, "
                                   "1 to 86400 (also STATION_RECORD_EVERY=<when>)."),
                    QStringLiteral("when")),
      m_chart(QStringLiteral("chart"),
              QStringLiteral("Shows the readings against time in a second window, \"Grafico\" (also STATION_CHART=1)."))
{
    commandLine.addOption(m_trace);
    if (m_readings == Readings::Measured) {
        commandLine.addOption(m_record);
        commandLine.addOption(m_recordFormat);
        commandLine.addOption(m_recordEvery);
        commandLine.addOption(m_chart);
    }
}

RecordChoices RecordOptions::choices(const ProgramCommandLine &commandLine, StationSettings &settings) const
{
    const QCommandLineParser &parser = commandLine.parser();
    RecordChoices choices;
    choices.traceFile = valueOf(parser, m_trace, "STATION_TRACE");
    if (m_readings == Readings::NotMeasured)
        return choices;
    choices.recordFile = valueOf(parser, m_record, "STATION_RECORD");
    if (!choices.recordFile.isEmpty())
        choices.recordFile = placedRecord(choices.recordFile,
                                          parser.isSet(m_record) ? QStringLiteral("--record") : QStringLiteral("STATION_RECORD"),
                                          settings);
    const QString format = settings.value(SettingKey::RecordFormat,
                                          givenValues(parser, m_recordFormat, "STATION_RECORD_FORMAT"));
    if (const std::optional<CsvFormat> named = csvFormatNamed(format))
        choices.recordFormat = *named;
    else if (!format.isEmpty())
        choices.refusal = QStringLiteral("unknown record format '%1': use comma or semicolon").arg(format);
    const QString every = valueOf(parser, m_recordEvery, "STATION_RECORD_EVERY");
    if (const std::optional<RecordCadence> cadence = parseRecordCadence(every))
        choices.recordEvery = *cadence;
    else if (!every.isEmpty())
        choices.refusal = QStringLiteral("--record-every '%1': use pass, mean or a number of seconds from 1 to %2")
                              .arg(every)
                              .arg(LongestRecordInterval);
    const QString chartVariable = qEnvironmentVariable("STATION_CHART");
    const bool chartByVariable = !chartVariable.isEmpty() && chartVariable != QLatin1String("0");
    choices.chart = parser.isSet(m_chart) || chartByVariable ? ChartChoice::On : ChartChoice::Off;
    return choices;
}

} // namespace station
