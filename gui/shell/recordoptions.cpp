#include "recordoptions.h"

#include "commandline.h"

namespace station {

namespace {

QString valueOf(const QCommandLineParser &parser, const QCommandLineOption &option, const char *variable)
{
    return parser.isSet(option) ? parser.value(option) : qEnvironmentVariable(variable);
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
      m_chart(QStringLiteral("chart"),
              QStringLiteral("Shows the readings against time in a second window, \"Grafico\" (also STATION_CHART=1)."))
{
    commandLine.addOption(m_trace);
    if (m_readings == Readings::Measured) {
        commandLine.addOption(m_record);
        commandLine.addOption(m_recordFormat);
        commandLine.addOption(m_chart);
    }
}

RecordChoices RecordOptions::choices(const ProgramCommandLine &commandLine) const
{
    const QCommandLineParser &parser = commandLine.parser();
    RecordChoices choices;
    choices.traceFile = valueOf(parser, m_trace, "STATION_TRACE");
    if (m_readings == Readings::NotMeasured)
        return choices;
    choices.recordFile = valueOf(parser, m_record, "STATION_RECORD");
    const QString format = valueOf(parser, m_recordFormat, "STATION_RECORD_FORMAT");
    if (format == csvFormatName(CsvFormat::Semicolon))
        choices.recordFormat = CsvFormat::Semicolon;
    else if (!format.isEmpty() && format != csvFormatName(CsvFormat::Comma))
        choices.refusal = QStringLiteral("unknown record format '%1': use comma or semicolon").arg(format);
    const QString chartVariable = qEnvironmentVariable("STATION_CHART");
    const bool chartByVariable = !chartVariable.isEmpty() && chartVariable != QLatin1String("0");
    choices.chart = parser.isSet(m_chart) || chartByVariable ? ChartChoice::On : ChartChoice::Off;
    return choices;
}

} // namespace station
