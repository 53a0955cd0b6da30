#include "brokerclient.h"
#include "brokerquestion.h"
#include "classboard.h"
#include "classrecorder.h"
#include "classtopics.h"
#include "classwindow.h"
#include "teacherclient.h"
#include "guistart.h"
#include "programsignals.h"
#include "handinbox.h"
#include "lessonbar.h"
#include "lessonsender.h"
#include "cardregistry.h"
#include "stationsettings.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QMessageBox>
#include <QSet>
#include <QSysInfo>

#include <cstdio>

using namespace station;

namespace {

constexpr int UsageError = 2;

} // namespace

int main(int argc, char **argv)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("station-class shows every station of the class that publishes to the MQTT broker: one tile "
                       "for each station and program, with its state, its latest reading or operation, a sparkline of "
                       "the last ten minutes and the messages lost. A double-click opens the station's chart. "
                       "Without a broker given or set, it asks for one in a window and remembers it."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Displays this help."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Displays the version."));
    const QCommandLineOption broker(QStringLiteral("broker"),
                                    QStringLiteral("The broker at <url>, mqtt://host[:port] or mqtts://host[:port] "
                                                   "(also STATION_MQTT=<url>, or the settings' broker)."),
                                    QStringLiteral("url"));
    const QCommandLineOption recordDir(QStringLiteral("record-dir"),
                                       QStringLiteral("Writes every reading of every station to <dir>/NAME-PROGRAM.csv, "
                                                      "with the columns and rules of a program's --record (also "
                                                      "STATION_RECORD_DIR, or the settings' record-folder)."),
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
    if (const QString reason = missingDisplayReason(parser.value(platform)); !reason.isEmpty()) {
        tell(QStringLiteral("cannot open a window: %1").arg(reason));
        return 1;
    }
    // Ended by TERM, HUP or INT as by its window's closing: the record's summary still told.
    ProgramSignals programSignals;
    const std::unique_ptr<QApplication> application = openGuiApplication(argc, argv, QStringLiteral("station-class"));
    programSignals.setEnd([&application] { application->quit(); });
    installItalianTranslation(*application);

    StationSettings stationSettings;
    const std::optional<BrokerSettings> settings = askForBroker(parser, broker, brokerOptions, stationSettings);
    if (!settings)
        return UsageError;
    const QString folder = stationSettings.value(SettingKey::RecordFolder,
                                                 givenValues(parser, recordDir, "STATION_RECORD_DIR"));
    const QString format = stationSettings.value(SettingKey::RecordFormat);
    const std::optional<CsvFormat> recordFormat = csvFormatNamed(format.isEmpty() ? csvFormatName(CsvFormat::Comma) : format);
    QStringList problems = stationSettings.takeNotices();
    if (!recordFormat)
        problems << QStringLiteral("unknown record format '%1' in the settings: the records are in the comma format").arg(format);
    if (const QString problem = folder.isEmpty() ? QString() : recordFolderProblem(folder); !problem.isEmpty()) {
        tellInWindow(problem, QStringLiteral("Non registro nella cartella %1: deve essere una cartella tua, "
                                             "in cui nessun altro può scrivere.")
                                  .arg(folder));
        return UsageError;
    }

    ClassBoard board;
    std::unique_ptr<ClassRecorder> recorder;
    const auto now = [] { return QDateTime::currentMSecsSinceEpoch(); };
    ClassWindow window(board, settings->address.url(), now);
    if (!folder.isEmpty()) {
        recorder = std::make_unique<ClassRecorder>(folder, recordFormat.value_or(CsvFormat::Comma));
        recorder->setFailureAlert([&window](const QString &file, const QString &reason) {
            tell(QStringLiteral("cannot record in %1: %2; the rest goes on").arg(file, reason));
            window.tellProblem(QStringLiteral("Non riesco a registrare in %1: %2\nIl resto continua.").arg(file, reason));
        });
        recordAcceptedReadings(board, *recorder);
    }
    QString idProblem;
    BrokerClient client(*settings, teacherClientId(stationSettings, idProblem));
    if (!idProblem.isEmpty())
        tell(QStringLiteral("the client's id is not kept (%1): a restart after a crash begins a new session").arg(idProblem));
    setUpTeacherClient(client);
    client.addSubscription(ClassTopicPattern);
    client.addSubscription(ClassLessonTopic);
    LessonSender lessons(client, cardNames());
    HandInBox handIns(folder);
    handIns.setFailureAlert([&window](const QString &text) {
        tell(text);
        window.tellProblem(text);
    });
    window.addBar(new LessonBar(lessons, handIns));
    QObject::connect(&client, &BrokerClient::messageArrived, &window,
                     [&](const QByteArray &topic, const QByteArray &payload, Retain retained) {
                         if (!lessons.take(topic, payload) && !handIns.take(topic, payload))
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
    for (const QString &problem : std::as_const(problems)) {
        tell(problem);
        window.tellProblem(QStringLiteral("Impostazioni: %1").arg(problem));
    }
    client.start();
    const int status = application->exec();
    client.closeConnection();
    if (recorder) {
        recorder->flush();
        for (const QString &line : recorder->summary())
            tell(line);
    }
    return status;
}
