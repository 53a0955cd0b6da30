#include "recordoptions.h"

#include "shell/commandline.h"

namespace station {

namespace {

QString valueOf(const QCommandLineParser &parser, const QCommandLineOption &option, const char *variable)
{
    return parser.isSet(option) ? parser.value(option) : qEnvironmentVariable(variable);
}

} // namespace

RecordOptions::RecordOptions(ProgramCommandLine &commandLine)
    : m_trace(QStringLiteral("trace"),
              QStringLiteral("Writes every byte sent and received, and the port's opening, closing and loss, "
                             "to <file> as it happens (also STATION_TRACE=<file>)."),
              QStringLiteral("file"))
{
    commandLine.addOption(m_trace);
}

RecordChoices RecordOptions::choices(const ProgramCommandLine &commandLine) const
{
    const QCommandLineParser &parser = commandLine.parser();
    RecordChoices choices;
    choices.traceFile = valueOf(parser, m_trace, "STATION_TRACE");
    return choices;
}

} // namespace station
