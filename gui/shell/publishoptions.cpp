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
                QStringLiteral("name"))
{
    commandLine.addOption(m_publish);
    commandLine.addOption(m_station);
    for (const QCommandLineOption &option : m_broker.options())
        commandLine.addOption(option);
}

std::optional<PublishChoice> PublishOptions::choice(const ProgramCommandLine &commandLine, QString &why) const
{
    const QCommandLineParser &parser = commandLine.parser();
    const QString url = parser.isSet(m_publish) ? parser.value(m_publish) : qEnvironmentVariable("STATION_MQTT");
    if (url.isEmpty())
        return std::nullopt;
    PublishChoice choice;
    choice.station = parser.isSet(m_station) ? parser.value(m_station) : qEnvironmentVariable("STATION_NAME");
    if (choice.station.isEmpty())
        choice.station = QSysInfo::machineHostName();
    why = stationNameProblem(choice.station);
    if (!why.isEmpty()) {
        why += QStringLiteral(": name the station with --station or STATION_NAME");
        return std::nullopt;
    }
    const std::optional<BrokerSettings> broker = m_broker.settings(parser, url, why);
    if (!broker)
        return std::nullopt;
    choice.broker = *broker;
    return choice;
}

} // namespace station
