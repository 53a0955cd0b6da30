#include "publishoptions.h"

#include "commandline.h"

#include <QSysInfo>

namespace station {

PublishOptions::PublishOptions(ProgramCommandLine &commandLine)
    : m_publish(QStringLiteral("publish"),
                QStringLiteral("Publishes the program's state, readings and operations to the MQTT broker at <url>, "
                               "mqtt://host[:port] or mqtts://host[:port] (also STATION_MQTT=<url>)."),
                QStringLiteral("url")),
      m_station(QStringLiteral("station"),
                QStringLiteral("Names this station in the topics station/<name>/... (also STATION_NAME; "
                               "default the host name)."),
                QStringLiteral("name")),
      m_discovery(QStringLiteral("discovery"),
                  QStringLiteral("With --publish: also announces the program's sensors (rt2045 temperature and relay, "
                                 "rt2047 voltage) to Home Assistant by MQTT discovery, retained under homeassistant/ "
                                 "(also STATION_MQTT_DISCOVERY=1, or the settings' discovery=on).")),
      m_class(QStringLiteral("class"),
              QStringLiteral("Follows the class's lessons: the lesson the teacher sends from station-class starts "
                             "its program on this station, and a new one replaces it; needs --publish (also "
                             "STATION_CLASS=1, or the settings' class=on)."))
{
    commandLine.addOption(m_publish);
    commandLine.addOption(m_station);
    commandLine.addOption(m_discovery);
    commandLine.addOption(m_class);
    for (const QCommandLineOption &option : m_broker.options())
        commandLine.addOption(option);
}

std::optional<PublishChoice> PublishOptions::choice(const ProgramCommandLine &commandLine, StationSettings &settings,
                                                    QString &why) const
{
    return choice(commandLine, settings, ClassFallback{}, why);
}

std::optional<PublishChoice> PublishOptions::choice(const ProgramCommandLine &commandLine, StationSettings &settings,
                                                    const ClassFallback &lesson, QString &why) const
{
    const QCommandLineParser &parser = commandLine.parser();
    const GivenValue lessonBroker{lesson.broker, QStringLiteral("the lesson")};
    const GivenValue lessonStation{lesson.station, QStringLiteral("the lesson")};
    const QString url = settings.value(SettingKey::Broker, givenValues(parser, m_publish, "STATION_MQTT") << lessonBroker);
    if (url.isEmpty()) {
        if (parser.isSet(m_discovery))
            why = QStringLiteral("--discovery announces to the broker that --publish (or STATION_MQTT) names: name one");
        else if (parser.isSet(m_class))
            why = QStringLiteral("--class follows the lessons of the broker that --publish (or STATION_MQTT) names: "
                                 "name one");
        return std::nullopt;
    }
    PublishChoice choice;
    choice.station = settings.value(SettingKey::StationName,
                                    givenValues(parser, m_station, "STATION_NAME") << lessonStation);
    if (choice.station.isEmpty())
        choice.station = QSysInfo::machineHostName();
    why = stationNameProblem(choice.station);
    if (!why.isEmpty()) {
        why += QStringLiteral(": name the station with --station, STATION_NAME or the settings' station");
        return std::nullopt;
    }
    const std::optional<BrokerSettings> broker = m_broker.settings(parser, url, settings, why);
    if (!broker)
        return std::nullopt;
    choice.broker = *broker;
    const std::optional<bool> announce = switchedOn(parser, m_discovery, "STATION_MQTT_DISCOVERY", SettingKey::Discovery,
                                                    settings, why);
    const std::optional<bool> follow = switchedOn(parser, m_class, "STATION_CLASS", SettingKey::Class, settings, why);
    if (!announce || !follow)
        return std::nullopt;
    choice.discovery = *announce ? Discovery::On : Discovery::Off;
    choice.classLessons = *follow ? ClassLessons::Followed : ClassLessons::Ignored;
    return choice;
}

std::optional<bool> PublishOptions::switchedOn(const QCommandLineParser &parser, const QCommandLineOption &option,
                                               const char *variable, SettingKey key, StationSettings &settings,
                                               QString &why)
{
    QList<GivenValue> given;
    if (parser.isSet(option))
        given.append({QStringLiteral("on"), QStringLiteral("--") + option.names().constFirst()});
    given.append({qEnvironmentVariable(variable), QString::fromLatin1(variable)});
    const QString value = settings.value(key, given).toLower();
    if (value.isEmpty() || QStringList{"0", "off", "no", "false"}.contains(value))
        return false;
    if (QStringList{"1", "on", "yes", "true"}.contains(value))
        return true;
    why = QStringLiteral("%1 is on or off, not '%2'").arg(settingName(key), value);
    return std::nullopt;
}

} // namespace station
