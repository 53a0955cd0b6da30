#include "brokersettings.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QUrl>

#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace station {

namespace {

constexpr int PlainPort = 1883;
constexpr int TlsPort = 8883;
constexpr int MaxNameBytes = 64;
// How long a pipe's writer has to give the password.
constexpr int PasswordWaitMs = 5000;

QString valueOf(const QCommandLineParser &parser, const QCommandLineOption &option, const char *variable)
{
    return parser.isSet(option) ? parser.value(option) : qEnvironmentVariable(variable);
}

} // namespace

QString BrokerAddress::url() const
{
    const QString host = this->host.contains(QLatin1Char(':')) ? QStringLiteral("[%1]").arg(this->host) : this->host;
    return QStringLiteral("%1://%2:%3").arg(transport == Transport::Tls ? "mqtts" : "mqtt", host).arg(port);
}

std::optional<BrokerAddress> parseBrokerUrl(const QString &url, QString &why)
{
    const QUrl parsed(url, QUrl::StrictMode);
    BrokerAddress address;
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || (scheme != QLatin1String("mqtt") && scheme != QLatin1String("mqtts"))) {
        why = QStringLiteral("'%1' is no broker address: write mqtt://host[:port] or mqtts://host[:port]").arg(url);
        return std::nullopt;
    }
    if (!parsed.userInfo().isEmpty()) {
        why = QStringLiteral("the broker address holds a login, which anyone may read on the command line: give "
                             "the user in STATION_MQTT_USER and the password in STATION_MQTT_PASSWORD or a password "
                             "file");
        return std::nullopt;
    }
    if (parsed.host().isEmpty() || !(parsed.path().isEmpty() || parsed.path() == QLatin1String("/"))
        || parsed.hasQuery() || parsed.hasFragment()) {
        why = QStringLiteral("'%1' is no broker address: write mqtt://host[:port] or mqtts://host[:port]").arg(url);
        return std::nullopt;
    }
    address.transport = scheme == QLatin1String("mqtts") ? Transport::Tls : Transport::Plain;
    address.host = parsed.host();
    address.port = parsed.port(address.transport == Transport::Tls ? TlsPort : PlainPort);
    return address;
}

QString stationNameProblem(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("the station's name is empty");
    // At most three UTF-8 bytes a UTF-16 unit: only a long name is converted to tell.
    if (name.size() * 3 > MaxNameBytes && name.toUtf8().size() > MaxNameBytes)
        return QStringLiteral("the station's name '%1' is longer than %2 bytes").arg(name).arg(MaxNameBytes);
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('+') || c == QLatin1Char('#'))
            return QStringLiteral("the station's name '%1' holds '%2', which a topic cannot hold in a name")
                .arg(name, c);
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("the station's name holds a control character (U+%1)")
                .arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return {};
}

BrokerOptions::BrokerOptions()
    : m_user(QStringLiteral("mqtt-user"),
             QStringLiteral("Logs in to the broker as <name> (also STATION_MQTT_USER); the password comes from "
                            "STATION_MQTT_PASSWORD or --mqtt-password-file, never from the command line."),
             QStringLiteral("name")),
      m_passwordFile(QStringLiteral("mqtt-password-file"),
                     QStringLiteral("Reads the broker password from the first line of <file> "
                                    "(also STATION_MQTT_PASSWORD_FILE)."),
                     QStringLiteral("file")),
      m_ca(QStringLiteral("mqtt-ca"),
           QStringLiteral("Trusts the broker's certificate when it chains to one in <file> (PEM) instead of the "
                          "system's; for mqtts:// (also STATION_MQTT_CA)."),
           QStringLiteral("file"))
{
}

std::optional<BrokerSettings> BrokerOptions::settings(const QCommandLineParser &parser, const QString &url,
                                                      StationSettings &stationSettings, QString &why) const
{
    const std::optional<BrokerAddress> address = parseBrokerUrl(url, why);
    if (!address)
        return std::nullopt;
    BrokerSettings settings;
    settings.address = *address;
    settings.user = valueOf(parser, m_user, "STATION_MQTT_USER");
    settings.caFile = stationSettings.value(SettingKey::Certificate, givenValues(parser, m_ca, "STATION_MQTT_CA"));
    const QString passwordFile = valueOf(parser, m_passwordFile, "STATION_MQTT_PASSWORD_FILE");
    if (!passwordFile.isEmpty()) {
        QString warning;
        const std::optional<QString> password = readPasswordFile(passwordFile, why, warning);
        if (!password)
            return std::nullopt;
        if (!warning.isEmpty())
            qWarning("%s", qPrintable(warning));
        settings.password = *password;
    } else {
        settings.password = qEnvironmentVariable("STATION_MQTT_PASSWORD");
    }
    if (!settings.password.isEmpty() && settings.user.isEmpty()) {
        why = QStringLiteral("a broker password is given but no user: set STATION_MQTT_USER or --mqtt-user");
        return std::nullopt;
    }
    if (!settings.caFile.isEmpty()) {
        if (address->transport != Transport::Tls) {
            why = QStringLiteral("a certificate (--mqtt-ca, the settings' certificate) is for a TLS broker: write its "
                                 "address as mqtts://");
            return std::nullopt;
        }
        if (!QFileInfo(settings.caFile).isReadable()) {
            why = QStringLiteral("cannot read the certificates %1").arg(settings.caFile);
            return std::nullopt;
        }
    }
    return settings;
}

std::optional<QString> readPasswordFile(const QString &path, QString &why, QString &warning)
{
    // Without blocking: a FIFO that no one writes to gives its end at once instead of holding the
    // program at its start; a pipe being written (a shell's <(...)) is waited for a while.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        why = QStringLiteral("cannot read the password file %1: %2").arg(path, qt_error_string(errno));
        return std::nullopt;
    }
    const auto closing = qScopeGuard([descriptor] { ::close(descriptor); });
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || S_ISDIR(info.st_mode)) {
        why = QStringLiteral("cannot read the password file %1: it is a folder").arg(path);
        return std::nullopt;
    }
    if (S_ISREG(info.st_mode) && (info.st_mode & (S_IRGRP | S_IROTH)))
        warning = QStringLiteral("the password file %1 can be read by other users (chmod 600 %1)").arg(path);
    QByteArray line;
    const QDeadlineTimer deadline(PasswordWaitMs);
    while (!line.contains('\n') && line.size() < 4096) {
        char chunk[512];
        const ssize_t got = ::read(descriptor, chunk, sizeof chunk);
        if (got > 0) {
            line.append(chunk, got);
            continue;
        }
        if (got == 0)
            break;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN) {
            why = QStringLiteral("cannot read the password file %1: %2").arg(path, qt_error_string(errno));
            return std::nullopt;
        }
        pollfd waiting{descriptor, POLLIN, 0};
        if (::poll(&waiting, 1, int(deadline.remainingTime())) == 0) {
            why = QStringLiteral("no password came from %1 within %2 s").arg(path).arg(PasswordWaitMs / 1000);
            return std::nullopt;
        }
    }
    line = line.left(line.indexOf('\n'));
    while (line.endsWith('\r'))
        line.chop(1);
    if (line.isEmpty()) {
        why = QStringLiteral("the password file %1 holds no password on its first line").arg(path);
        return std::nullopt;
    }
    return QString::fromUtf8(line);
}

} // namespace station
