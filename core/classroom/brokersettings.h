#pragma once

#include "stationsettings.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>

#include <optional>

namespace station {

enum class Transport { Plain, Tls };

// Where the broker is: mqtt://host[:port] or mqtts://host[:port].
struct BrokerAddress
{
    Transport transport = Transport::Plain;
    QString host;
    int port = 0;

    QString url() const;
};

// How to reach and log in to the broker. The password comes from the environment or a file only.
struct BrokerSettings
{
    BrokerAddress address;
    QString user;
    QString password;
    // Certificates that the broker's must chain to; empty: the system's.
    QString caFile;
};

// The address in url, or why it is none.
std::optional<BrokerAddress> parseBrokerUrl(const QString &url, QString &why);

// Why name cannot stand in a topic as a station's name, or empty when it can.
QString stationNameProblem(const QString &name);

// The options of the broker's login and TLS, shared by the programs and the teacher's window,
// each with an environment variable for launches from the desktop menu.
class BrokerOptions
{
public:
    BrokerOptions();

    QList<QCommandLineOption> options() const { return {m_user, m_passwordFile, m_ca}; }
    // The settings for url after the command line is parsed, the certificate as the lab's and the
    // user's settings allow, or why they cannot serve.
    std::optional<BrokerSettings> settings(const QCommandLineParser &parser, const QString &url,
                                           StationSettings &stationSettings, QString &why) const;

private:
    QCommandLineOption m_user;
    QCommandLineOption m_passwordFile;
    QCommandLineOption m_ca;
};

// A passwords file's first line, or why it cannot be read; a file that others may read is told
// in warning.
std::optional<QString> readPasswordFile(const QString &path, QString &why, QString &warning);

} // namespace station
