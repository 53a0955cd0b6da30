#include "brokerclient.h"
#include "classboard.h"
#include "classrecorder.h"
#include "classtopics.h"
#include "classwindow.h"
#include "guistart.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QSet>
#include <QSysInfo>

#include <cstdio>

using namespace station;

namespace {

constexpr int UsageError = 2;

void tell(const QString &text)
{
    std::fprintf(stderr, "station-class: %s\n", qPrintable(text));
    std::fflush(stderr);
}

} // namespace

int main(int argc, char **argv)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("station-class shows every station of the class that publishes to the MQTT broker: one tile "
                       "for each station and program, with its state, its latest reading or operation, a sparkline of "
                       "the last ten minutes and the messages lost. A double-click opens the station's chart."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Displays this help."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Displays the version."));
    const QCommandLineOption broker(QStringLiteral("broker"),
                                    QStringLiteral("The broker at <url>, mqtt://host[:port] or mqtts://host[:port] "
                                                   "(also STATION_MQTT=<url>)."),
                                    QStringLiteral("url"));
    const QCommandLineOption recordDir(QStringLiteral("record-dir"),
                                       QStringLiteral("Writes every reading of every station to <dir>/NAME-PROGRAM.csv, "
                                                      "with the columns and rules of a program's --record."),
                                       QStringLiteral("dir"));
    const QCommandLineOption platform(QStringLiteral("platform"), QStringLiteral("Qt's display platform."),
                                      QStringLiteral("name"));
    BrokerOptions brokerOptions;
    parser.addOptions({help, version, broker, recordDir, platform});
    parser.addOptions(brokerOptions.options());
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (!parser.parse(arguments)) {
        tell(parser.errorText() + QStringLiteral("\nTry --help for the options."));
        return UsageError;
    }
    if (parser.isSet(help)) {
        std::fputs(qPrintable(parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("station-class"))), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("station-class %s\n", STATION_VERSION);
        return 0;
    }
    const QString url = parser.isSet(broker) ? parser.value(broker) : qEnvironmentVariable("STATION_MQTT");
    if (url.isEmpty()) {
        tell(QStringLiteral("name the broker with --broker mqtt://host[:port] or STATION_MQTT"));
        return UsageError;
    }
    QString why;
    const std::optional<BrokerSettings> settings = brokerOptions.settings(parser, url, why);
    if (!settings) {
        tell(why);
        return UsageError;
    }
    const QString folder = parser.value(recordDir);
    if (!folder.isEmpty() && !QDir().mkpath(folder)) {
        tell(QStringLiteral("cannot make the record folder %1").arg(folder));
        return UsageError;
    }
    if (const QString reason = missingDisplayReason(parser.value(platform)); !reason.isEmpty()) {
        tell(QStringLiteral("cannot open a window: %1").arg(reason));
        return 1;
    }
    const std::unique_ptr<QApplication> application = openGuiApplication(argc, argv, QStringLiteral("station-class"));
    installItalianTranslation(*application);

    ClassBoard board;
    std::unique_ptr<ClassRecorder> recorder;
    const auto now = [] { return QDateTime::currentMSecsSinceEpoch(); };
    ClassWindow window(board, settings->address.url(), now);
    if (!folder.isEmpty()) {
        recorder = std::make_unique<ClassRecorder>(folder);
        recorder->setFailureAlert([&window](const QString &file, const QString &reason) {
            tell(QStringLiteral("cannot record in %1: %2; the rest goes on").arg(file, reason));
            window.setConnectionText(QStringLiteral("Non riesco a registrare in %1: %2").arg(file, reason));
        });
        recordAcceptedReadings(board, *recorder);
    }
    BrokerClient client(*settings,
                        QStringLiteral("station-class-%1-%2").arg(QSysInfo::machineHostName()).arg(application->applicationPid()));
    client.setSubscription(ClassTopicPattern);
    QObject::connect(&client, &BrokerClient::messageArrived, &window,
                     [&](const QByteArray &topic, const QByteArray &payload, Retain retained) {
                         board.take(topic, payload, now(), retained);
                     });
    QObject::connect(&client, &BrokerClient::connected, &window, [&] {
        window.setConnectionText(QStringLiteral("collegato a %1").arg(settings->address.url()));
    });
    QSet<int> told;
    QObject::connect(&client, &BrokerClient::trouble, &window, [&](BrokerTrouble kind, const QString &reason) {
        window.setConnectionText(QStringLiteral("non collegato a %1: %2; riprovo da solo")
                                     .arg(settings->address.url(), reason));
        if (!told.contains(int(kind))) {
            told.insert(int(kind));
            tell(QStringLiteral("the broker %1: %2; connecting again by itself").arg(settings->address.url(), reason));
        }
    });
    window.show();
    client.start();
    const int status = application->exec();
    client.closeConnection();
    if (recorder) {
        for (const QString &line : recorder->summary())
            tell(line);
    }
    return status;
}
