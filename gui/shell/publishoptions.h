#pragma once

#include "brokersettings.h"
#include "discovery.h"

#include <QCommandLineOption>

#include <optional>

namespace station {

class ProgramCommandLine;

// The broker and station name a lesson gives, or empty.
struct ClassFallback
{
    QString broker;
    QString station;
};

// Where a program publishes, when it does.
struct PublishChoice
{
    BrokerSettings broker;
    QString station;
    Discovery discovery = Discovery::Off;
};

// The options --publish, --station and --discovery, with the broker's login and TLS.
class PublishOptions
{
public:
    explicit PublishOptions(ProgramCommandLine &commandLine);

    // After the command line is processed, with the lab's and the user's settings: none when
    // publishing is off; why a choice cannot serve goes into why.
    std::optional<PublishChoice> choice(const ProgramCommandLine &commandLine, StationSettings &settings,
                                        QString &why) const;
    // The same with a lesson's broker and station name, taken after the command line and the
    // environment and before the settings.
    std::optional<PublishChoice> choice(const ProgramCommandLine &commandLine, StationSettings &settings,
                                        const ClassFallback &lesson, QString &why) const;

private:
    QCommandLineOption m_publish;
    QCommandLineOption m_station;
    QCommandLineOption m_discovery;
    BrokerOptions m_broker;
};

} // namespace station
