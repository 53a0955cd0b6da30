#pragma once

#include <QCommandLineOption>
#include <QString>

namespace station {

class ProgramCommandLine;

// The options --port, --remember-port and --forget-port: a port given beforehand, which the
// first operation opens without the port boxes, and kept for the program's later runs when the
// user asks. Kept in the user's settings, one port for each program.
class PortOptions
{
public:
    explicit PortOptions(ProgramCommandLine &commandLine);

    // After the command line is processed: the port given by --port, else STATION_PORT, else
    // fallback (a lesson's), else the one remembered for program; 0 for none. Remembers or
    // forgets as asked. Why the options cannot serve goes into why.
    int port(const ProgramCommandLine &commandLine, const QString &program, int fallback, QString &why) const;

private:
    QCommandLineOption m_port;
    QCommandLineOption m_remember;
    QCommandLineOption m_forget;
};

} // namespace station
