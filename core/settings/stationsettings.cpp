#include "stationsettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace station {

namespace {

constexpr SettingKey Keys[] = {SettingKey::Broker, SettingKey::Certificate, SettingKey::StationName,
                               SettingKey::RecordFolder, SettingKey::RecordFormat, SettingKey::Discovery,
                               SettingKey::ClassClient, SettingKey::Class};
const QString LockedName = QStringLiteral("locked");

std::optional<SettingKey> keyNamed(const QString &name)
{
    for (const SettingKey key : Keys) {
        if (settingName(key) == name)
            return key;
    }
    return std::nullopt;
}

// A value with commas comes back from QSettings as a list.
QString textOf(const QVariant &value)
{
    return value.typeId() == QMetaType::QStringList ? value.toStringList().join(QLatin1Char(',')) : value.toString();
}

} // namespace

QString settingName(SettingKey key)
{
    switch (key) {
    case SettingKey::Broker:
        return QStringLiteral("broker");
    case SettingKey::Certificate:
        return QStringLiteral("certificate");
    case SettingKey::StationName:
        return QStringLiteral("station");
    case SettingKey::RecordFolder:
        return QStringLiteral("record-folder");
    case SettingKey::RecordFormat:
        return QStringLiteral("record-format");
    case SettingKey::Discovery:
        return QStringLiteral("discovery");
    case SettingKey::ClassClient:
        return QStringLiteral("class-client");
    case SettingKey::Class:
        return QStringLiteral("class");
    }
    return {};
}

QList<GivenValue> givenValues(const QCommandLineParser &parser, const QCommandLineOption &option, const char *variable)
{
    QList<GivenValue> given;
    if (parser.isSet(option))
        given.append({parser.value(option), QStringLiteral("--") + option.names().constLast()});
    given.append({qEnvironmentVariable(variable), QString::fromLatin1(variable)});
    return given;
}

QString StationSettings::labFile()
{
    const QString fixed = QStringLiteral(STATION_LAB_SETTINGS_PATH);
    const QString named = qEnvironmentVariable("STATION_LAB_SETTINGS");
    return named.isEmpty() || QFileInfo::exists(fixed) ? fixed : named;
}

QString StationSettings::userFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/station/station.conf");
}

StationSettings::StationSettings(QString labFile, QString userFile)
    : m_labPath(std::move(labFile)), m_userPath(std::move(userFile))
{
    const QString named = qEnvironmentVariable("STATION_LAB_SETTINGS");
    if (!named.isEmpty() && QFileInfo(named).absoluteFilePath() != QFileInfo(m_labPath).absoluteFilePath())
        notice(QStringLiteral("the lab's settings are %1: STATION_LAB_SETTINGS=%2 is not read").arg(m_labPath, named));
    m_lab = read(m_labPath, true);
    m_user = read(m_userPath, false);
}

StationSettings::Layer StationSettings::read(const QString &path, bool lab)
{
    Layer layer;
    const QFileInfo info(path);
    if (!info.exists())
        return layer;
    if (!info.isFile() || !info.isReadable()) {
        notice(QStringLiteral("cannot read the settings %1: left out").arg(path));
        return layer;
    }
    QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError) {
        notice(QStringLiteral("the settings %1 are not an INI file: left out").arg(path));
        return layer;
    }
    for (const QString &name : file.allKeys()) {
        if (lab && name == LockedName)
            continue;
        if (const std::optional<SettingKey> key = keyNamed(name))
            layer.values.append({int(*key), textOf(file.value(name)).trimmed()});
        else
            notice(QStringLiteral("%1: unknown key '%2' left out").arg(path, name));
    }
    if (lab) {
        for (const QString &item : file.value(LockedName).toStringList()) {
            const QString name = item.trimmed();
            if (const std::optional<SettingKey> key = keyNamed(name))
                m_locked.insert(int(*key));
            else if (!name.isEmpty())
                notice(QStringLiteral("%1: 'locked' names an unknown key '%2'").arg(path, name));
        }
    }
    return layer;
}

QString StationSettings::Layer::find(SettingKey key) const
{
    for (const auto &[held, value] : values) {
        if (held == int(key))
            return value;
    }
    return {};
}

QString StationSettings::labValue(SettingKey key) const
{
    return m_lab.find(key);
}

QString StationSettings::value(SettingKey key, const QList<GivenValue> &given)
{
    const QString lab = m_lab.find(key);
    const QString user = m_user.find(key);
    if (isLocked(key)) {
        const auto overruled = [&](const QString &value, const QString &source) {
            if (!value.isEmpty() && value != lab)
                notice(QStringLiteral("the lab fixes %1 to '%2' in %3: %4 '%5' is not taken")
                           .arg(settingName(key), lab, m_labPath, source, value));
        };
        for (const GivenValue &value : given)
            overruled(value.value, value.source);
        overruled(user, m_userPath);
        return lab;
    }
    for (const GivenValue &value : given) {
        if (!value.value.isEmpty())
            return value.value;
    }
    return user.isEmpty() ? lab : user;
}

QStringList StationSettings::takeNotices()
{
    return std::exchange(m_notices, {});
}

bool StationSettings::remember(SettingKey key, const QString &value, QString &why)
{
    if (isLocked(key)) {
        why = QStringLiteral("the lab fixes %1 in %2").arg(settingName(key), m_labPath);
        return false;
    }
    QDir().mkpath(QFileInfo(m_userPath).absolutePath());
    QSettings file(m_userPath, QSettings::IniFormat);
    file.setValue(settingName(key), value);
    file.sync();
    if (file.status() != QSettings::NoError) {
        why = QStringLiteral("cannot write %1").arg(m_userPath);
        return false;
    }
    m_user.values.removeIf([key](const auto &held) { return held.first == int(key); });
    m_user.values.append({int(key), value});
    return true;
}

void StationSettings::notice(const QString &text)
{
    if (m_told.contains(text))
        return;
    m_told.insert(text);
    m_notices << text;
}

} // namespace station
