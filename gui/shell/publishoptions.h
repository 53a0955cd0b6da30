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

// Whether the station follows the lessons the teacher sends to the class.
enum class ClassLessons { Ignored, Followed };

// Where a program publishes, when it does.
struct PublishChoice
{
    BrokerSettings broker;
    QString station;
    Discovery discovery = Discovery::Off;
    ClassLessons classLessons = ClassLessons::Ignored;
};

// The options --publish, --station, --discovery and --class, with the broker's login and TLS.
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
    // The option, else its variable, else the settings' key: on or off, or none with why.
    static std::optional<bool> switchedOn(const QCommandLineParser &parser, const QCommandLineOption &option,
                                          const char *variable, SettingKey key, StationSettings &settings, QString &why);

    QCommandLineOption m_publish;
    QCommandLineOption m_station;
    QCommandLineOption m_discovery;
    QCommandLineOption m_class;
    BrokerOptions m_broker;
};

} // namespace station
