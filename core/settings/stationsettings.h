#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace station {

// What the lab can fix for every user of a machine, and a user can set for themselves.
enum class SettingKey { Broker, Certificate, StationName, RecordFolder, RecordFormat, Discovery, ClassClient, Class };

// The key as it is written in the files: broker, certificate, station, record-folder...
QString settingName(SettingKey key);

// A value given for this run, and where it came from ("--publish", "STATION_MQTT").
struct GivenValue
{
    QString value;
    QString source;
};

// What the option, else its environment variable, gives for the run.
QList<GivenValue> givenValues(const QCommandLineParser &parser, const QCommandLineOption &option, const char *variable);

// The lab's settings file, read first, then the user's. A value given for the run (an option, an
// environment variable) comes before the user's, the user's before the lab's; a key the lab
// lists under `locked` takes the lab's value whatever is given, and what it overrules is told.
class StationSettings
{
public:
    // The lab's file: the compiled-in path (/etc/station/station.conf); only where that file
    // does not exist, the one STATION_LAB_SETTINGS names, so that no variable escapes a lab's locks.
    static QString labFile();
    // ~/.config/station/station.conf (XDG_CONFIG_HOME followed).
    static QString userFile();

    StationSettings(QString labFile = StationSettings::labFile(), QString userFile = StationSettings::userFile());

    // The first given value that is not empty, else the user's, else the lab's; the lab's when it
    // locks the key.
    QString value(SettingKey key, const QList<GivenValue> &given = {});
    bool isLocked(SettingKey key) const { return m_locked.contains(int(key)); }
    // The lab's own value, whether locked or not.
    QString labValue(SettingKey key) const;
    // What the files hold that cannot serve and what a locked key overruled, each told once: the
    // caller says them, and the next call gives only what came since.
    QStringList takeNotices();
    // Keeps value under key in the user's file; false, with why, when it cannot be written or
    // the lab locks the key.
    bool remember(SettingKey key, const QString &value, QString &why);

    QString labPath() const { return m_labPath; }
    QString userPath() const { return m_userPath; }

private:
    struct Layer
    {
        QList<std::pair<int, QString>> values; // SettingKey, value
        QString find(SettingKey key) const;
    };
    Layer read(const QString &path, bool lab);
    void notice(const QString &text);

    QString m_labPath;
    QString m_userPath;
    Layer m_lab;
    Layer m_user;
    QSet<int> m_locked; // SettingKey
    QStringList m_notices;
    QSet<QString> m_told;
};

} // namespace station
