#include "commandline.h"
#include "programprofile.h"
#include "publishoptions.h"
#include "recordoptions.h"
#include "stationsettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace station;

// The lab's settings, the user's, and what a run is given, in their order.
class LabSettingsTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void order_data();
    void order();
    void badFilesAreToldAndLeftOut();
    void rememberedForTheNextStart();
    void aProgramTakesTheLabsLockedValues();
    void theVariableNeverReplacesAnExistingLabFile();

private:
    QString write(const QString &name, const QByteArray &text);
    QTemporaryDir m_dir;
};

QString LabSettingsTest::write(const QString &name, const QByteArray &text)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    file.write(text);
    return path;
}

void LabSettingsTest::cleanup()
{
    for (const char *variable : {"STATION_MQTT", "STATION_NAME", "STATION_RECORD", "STATION_RECORD_FORMAT",
                                 "STATION_MQTT_CA", "STATION_LAB_SETTINGS"})
        qunsetenv(variable);
}

void LabSettingsTest::order_data()
{
    QTest::addColumn<QByteArray>("lab");
    QTest::addColumn<QByteArray>("user");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("notice"); // what the notice names, or empty for none

    QTest::newRow("nothing anywhere") << QByteArray() << QByteArray() << "" << "" << "" << "";
    QTest::newRow("the lab's") << QByteArray("broker=mqtt://lab\n") << QByteArray() << "" << "" << "mqtt://lab" << "";
    QTest::newRow("the user's over the lab's")
        << QByteArray("broker=mqtt://lab\n") << QByteArray("broker=mqtt://mine\n") << "" << "" << "mqtt://mine" << "";
    QTest::newRow("the variable over the user's")
        << QByteArray("broker=mqtt://lab\n") << QByteArray("broker=mqtt://mine\n") << "" << "mqtt://env"
        << "mqtt://env" << "";
    QTest::newRow("the option over the variable")
        << QByteArray("broker=mqtt://lab\n") << QByteArray() << "mqtt://option" << "mqtt://env" << "mqtt://option" << "";
    QTest::newRow("locked: the user's is not taken")
        << QByteArray("broker=mqtt://lab\nlocked=broker\n") << QByteArray("broker=mqtt://mine\n") << "" << ""
        << "mqtt://lab" << "station.conf 'mqtt://mine'";
    QTest::newRow("locked: the variable is not taken")
        << QByteArray("broker=mqtt://lab\nlocked=record-folder, broker\n") << QByteArray() << "" << "mqtt://env"
        << "mqtt://lab" << "STATION_MQTT 'mqtt://env'";
    QTest::newRow("locked: the option is not taken")
        << QByteArray("[General]\nbroker=mqtt://lab\nlocked=broker\n") << QByteArray() << "mqtt://option" << ""
        << "mqtt://lab" << "--publish 'mqtt://option'";
    QTest::newRow("locked: the same value is no news")
        << QByteArray("broker=mqtt://lab\nlocked=broker\n") << QByteArray() << "mqtt://lab" << "" << "mqtt://lab" << "";
    QTest::newRow("locked empty: the lab publishes nowhere")
        << QByteArray("locked=broker\n") << QByteArray("broker=mqtt://mine\n") << "" << "" << "" << "'mqtt://mine'";
    QTest::newRow("a user cannot lock")
        << QByteArray("broker=mqtt://lab\n") << QByteArray("broker=mqtt://mine\nlocked=broker\n") << "" << "mqtt://env"
        << "mqtt://env" << "unknown key 'locked'";
}

void LabSettingsTest::order()
{
    QFETCH(QByteArray, lab);
    QFETCH(QByteArray, user);
    QFETCH(QString, option);
    QFETCH(QString, variable);
    QFETCH(QString, expected);
    QFETCH(QString, notice);
    StationSettings settings(write(QStringLiteral("lab.conf"), lab), write(QStringLiteral("station.conf"), user));
    if (!variable.isEmpty())
        qputenv("STATION_MQTT", variable.toUtf8());
    ProgramCommandLine commandLine(programProfile(Program::RT2049));
    const PublishOptions options(commandLine);
    QStringList arguments{QStringLiteral("rt2049"), QStringLiteral("--station"), QStringLiteral("banco-1")};
    if (!option.isEmpty())
        arguments << QStringLiteral("--publish") << option;
    QCOMPARE(commandLine.process(arguments), std::nullopt);
    QString why;
    const std::optional<PublishChoice> choice = options.choice(commandLine, settings, why);
    QCOMPARE(choice ? choice->broker.address.url() : QString(), expected.isEmpty() ? QString() : expected + ":1883");
    const QStringList notices = settings.takeNotices();
    if (notice.isEmpty()) {
        QVERIFY2(notices.isEmpty(), qPrintable(notices.join(QLatin1Char('\n'))));
    } else {
        QCOMPARE(notices.size(), 1);
        QVERIFY2(notices.first().contains(notice), qPrintable(notices.first()));
    }
    // Told once: asked again, the settings say nothing new.
    QString again;
    options.choice(commandLine, settings, again);
    QVERIFY(settings.takeNotices().isEmpty());
}

void LabSettingsTest::badFilesAreToldAndLeftOut()
{
    StationSettings settings(write(QStringLiteral("lab.conf"), "brokr=mqtt://lab\nlocked=brokr\nrecord-format=semicolon\n"
                                                                 "[rt2047]\nbroker=x\n"),
                             m_dir.filePath(QStringLiteral("absent.conf")));
    const QStringList notices = settings.takeNotices();
    QCOMPARE(notices.size(), 3);
    QVERIFY(notices.at(0).contains(QLatin1String("unknown key 'brokr'")) || notices.at(1).contains(QLatin1String("'brokr'")));
    QVERIFY(notices.join(QLatin1Char('\n')).contains(QLatin1String("unknown key 'rt2047/broker'")));
    QVERIFY(notices.join(QLatin1Char('\n')).contains(QLatin1String("'locked' names an unknown key 'brokr'")));
    // The good keys serve.
    QCOMPARE(settings.value(SettingKey::RecordFormat), QStringLiteral("semicolon"));
    QCOMPARE(settings.value(SettingKey::Broker), QString());
}

void LabSettingsTest::rememberedForTheNextStart()
{
    const QString lab = write(QStringLiteral("lab.conf"), "broker=mqtt://lab\nrecord-folder=/srv/r\nlocked=record-folder\n");
    const QString user = m_dir.filePath(QStringLiteral("config/station/station.conf"));
    {
        StationSettings settings(lab, user);
        QString why;
        QVERIFY2(settings.remember(SettingKey::Broker, QStringLiteral("mqtt://teacher:1999"), why), qPrintable(why));
        QVERIFY(!settings.remember(SettingKey::RecordFolder, QStringLiteral("/tmp"), why));
        QVERIFY(why.contains(QLatin1String("record-folder")));
    }
    StationSettings next(lab, user);
    QCOMPARE(next.value(SettingKey::Broker), QStringLiteral("mqtt://teacher:1999"));
    QCOMPARE(next.value(SettingKey::RecordFolder), QStringLiteral("/srv/r"));
    QVERIFY(next.takeNotices().isEmpty());
}

void LabSettingsTest::aProgramTakesTheLabsLockedValues()
{
    const QString lab = write(QStringLiteral("lab.conf"),
                              "broker=mqtt://lab\nstation=banco-lab\nrecord-folder=/srv/registri\n"
                              "record-format=semicolon\ncertificate=/etc/ca.pem\n"
                              "locked=broker, station, record-folder, record-format\n");
    StationSettings settings(lab, write(QStringLiteral("station.conf"), "station=mine\nrecord-format=comma\n"));
    qputenv("STATION_NAME", "banco-env");
    qputenv("STATION_RECORD_FORMAT", "comma");
    ProgramCommandLine commandLine(programProfile(Program::RT2047));
    const RecordOptions recordOptions(commandLine, Readings::Measured);
    const PublishOptions publishOptions(commandLine);
    QCOMPARE(commandLine.process({"rt2047", "--record", "/tmp/mine.csv", "--publish", "mqtt://mine", "--station",
                                  "banco-option"}),
             std::nullopt);
    const RecordChoices choices = recordOptions.choices(commandLine, settings);
    QString why;
    const std::optional<PublishChoice> publish = publishOptions.choice(commandLine, settings, why);
    QCOMPARE(choices.recordFile, QStringLiteral("/srv/registri/mine.csv"));
    QCOMPARE(choices.recordFormat, CsvFormat::Semicolon);
    QVERIFY(choices.refusal.isEmpty());
    // The certificate is not locked, and mqtt:// takes none: the refusal names it.
    QVERIFY(!publish);
    QVERIFY2(why.contains(QLatin1String("certificate")), qPrintable(why));
    const QString told = settings.takeNotices().join(QLatin1Char('\n'));
    for (const char *overruled : {"--record '/tmp'", "--publish 'mqtt://mine'", "--station 'banco-option'",
                                  "STATION_NAME 'banco-env'", "STATION_RECORD_FORMAT 'comma'", "'mine'"})
        QVERIFY2(told.contains(QLatin1String(overruled)), qPrintable(told));
}

void LabSettingsTest::theVariableNeverReplacesAnExistingLabFile()
{
    const QString lab = write(QStringLiteral("lab.conf"), "locked=broker\n");
    qputenv("STATION_LAB_SETTINGS", lab.toUtf8());
    // Where the lab's own file is absent, the variable names it; else the lab's file stands.
    if (QFile::exists(QStringLiteral(STATION_LAB_SETTINGS_PATH))) {
        QCOMPARE(StationSettings::labFile(), QStringLiteral(STATION_LAB_SETTINGS_PATH));
    } else {
        QCOMPARE(StationSettings::labFile(), lab);
    }
    StationSettings settings(m_dir.filePath(QStringLiteral("the-lab's.conf")), {});
    QVERIFY(settings.takeNotices().join(QLatin1Char('\n')).contains(QLatin1String("STATION_LAB_SETTINGS")));
}

QTEST_MAIN(LabSettingsTest)
#include "labsettingstest.moc"
