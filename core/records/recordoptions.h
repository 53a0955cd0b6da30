#pragma once

#include <QCommandLineOption>
#include <QString>

namespace station {

class ProgramCommandLine;

// What the user switched on, by option or, for launches from the desktop menu, by environment.
struct RecordChoices
{
    QString traceFile;
};

// The options of a program's command line that switch records on.
class RecordOptions
{
public:
    explicit RecordOptions(ProgramCommandLine &commandLine);

    // After the command line is processed: each option, else its environment variable.
    RecordChoices choices(const ProgramCommandLine &commandLine) const;

private:
    QCommandLineOption m_trace;
};

} // namespace station
