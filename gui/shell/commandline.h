#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <optional>

namespace station {

struct ProgramProfile;

// The command line of a program: --help, --version, Qt's own window options, and the options
// that a program or a shared service adds with addOption() before process().
class ProgramCommandLine
{
public:
    explicit ProgramCommandLine(const ProgramProfile &profile);

    void addOption(const QCommandLineOption &option);

    // Parses the arguments (the program's name first). Answers --help and --version on standard
    // output, a usage error on standard error, and then gives the exit status; gives nothing
    // when the program is to run.
    std::optional<int> process(const QStringList &arguments);

    const QCommandLineParser &parser() const { return m_parser; }
    // The platform named by -platform, or empty.
    QString platformOption() const;

    QString helpText() const;
    QString versionText() const;

private:
    const ProgramProfile &m_profile;
    QCommandLineParser m_parser;
    QCommandLineOption m_helpOption;
    QCommandLineOption m_versionOption;
};

// The version every program reports.
QString stationVersion();

// Exit status of a command line that cannot be used.
inline constexpr int UsageErrorStatus = 2;

} // namespace station
