#include "brokerprocess.h"
#include "classlessonfollower.h"
#include "classtopics.h"
#include "handinbox.h"
#include "handinmessage.h"
#include "lessonbar.h"
#include "lessonsender.h"
#include "stationpublisher.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace station;
using namespace station::test;

namespace {

const QStringList Programs{"rt2041", "rt2043", "rt2045", "rt2047", "rt2049"};

// The README's access list: a station writes under its own name and reads the class's lesson; only
// the teacher writes the lesson.
const QStringList ReadmeAcl{"pattern readwrite station/%u/#", "pattern read class/#", "user maestra",
                            "topic read station/#", "topic readwrite class/#"};

BrokerSettings login(const BrokerProcess &broker, const QString &user, const QString &password)
{
    QString why;
    BrokerSettings settings;
    settings.address = *parseBrokerUrl(broker.url(), why);
    settings.user = user;
    settings.password = password;
    return settings;
}

bool waitUntil(const std::function<bool()> &done, int waitMs = 10000)
{
    return QTest::qWaitFor(done, waitMs);
}

} // namespace

// The teacher's lesson to the class and the hand-ins back, on a real broker with the README's ACL.
class LessonSendingTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void aLessonReachesTheStationsAndOnlyTheTeacherMaySendIt();
    void handInsReachTheTeachersFolder();
    void anEarlierEchoChangesNothing();
    void aStationStartedForTheClassRunsTheLessonsProgram();

private:
    QString writeLesson(const QString &name, const QByteArray &text);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<BrokerProcess> m_broker;
    std::unique_ptr<BrokerClient> m_teacher;
    std::unique_ptr<LessonSender> m_sender;
    std::unique_ptr<HandInBox> m_handIns;
};

QString LessonSendingTest::writeLesson(const QString &name, const QByteArray &text)
{
    QFile file(m_dir->filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(text);
    return file.fileName();
}

void LessonSendingTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_broker = std::make_unique<BrokerProcess>();
    QVERIFY2(m_broker->start(BrokerSetup{{{"maestra", "m"}, {"banco-1", "b1"}, {"banco-2", "b2"}}, ReadmeAcl, {}}),
             qPrintable(m_broker->failure()));
    m_teacher = std::make_unique<BrokerClient>(login(*m_broker, "maestra", "m"), QStringLiteral("teacher"));
    m_teacher->addSubscription(ClassTopicPattern);
    m_teacher->addSubscription(ClassLessonTopic);
    m_sender = std::make_unique<LessonSender>(*m_teacher, Programs);
    m_handIns = std::make_unique<HandInBox>(m_dir->filePath(QStringLiteral("registrazioni")));
    connect(m_teacher.get(), &BrokerClient::messageArrived, this, [this](const QByteArray &topic, const QByteArray &payload) {
        if (!m_sender->take(topic, payload))
            m_handIns->take(topic, payload);
    });
    m_teacher->start();
    QVERIFY(waitUntil([this] { return m_teacher->isConnected(); }));
}

void LessonSendingTest::aLessonReachesTheStationsAndOnlyTheTeacherMaySendIt()
{
    const QString lesson = writeLesson(QStringLiteral("pila.lesson.toml"),
                                       "title = \"La pila\"\nprogram = \"rt2047\"\nport = 2\n[run]\nminutes = 5\n");
    // A station started for the class, as its program follows the lessons.
    StationPublisher station(login(*m_broker, "banco-1", "b1"), {"banco-1", "rt2047", "1.0", "2026-03-02T08:00:00.000+01:00"});
    QDir().mkpath(m_dir->filePath(QStringLiteral("home")));
    ClassLessonFollower follower(m_dir->filePath(QStringLiteral("home/Lezioni/classe.lesson.toml")), {}, Programs,
                                 m_dir->filePath(QStringLiteral("home")));
    QList<ClassLessonFollower::Decision> decisions;
    station.followLessons([&](const QByteArray &payload) { decisions << follower.take(payload); });
    station.start();

    LessonBar bar(*m_sender, *m_handIns);
    bar.sendLesson(lesson);
    QVERIFY(waitUntil([&] { return !decisions.isEmpty(); }));
    QCOMPARE(decisions.last().step, ClassLessonFollower::Step::Start);
    QCOMPARE(decisions.last().lesson->lesson.title, QStringLiteral("La pila"));
    QCOMPARE(decisions.last().lesson->id, m_sender->id());
    QCOMPARE(bar.findChild<QLabel *>(QStringLiteral("lezione"))->text(), QStringLiteral("Lezione: La pila (in corso)"));

    // A student's account may not write the lesson: the broker refuses it, and the window that
    // tried says so.
    BrokerClient student(login(*m_broker, "banco-2", "b2"), QStringLiteral("student"));
    student.start();
    QVERIFY(waitUntil([&] { return student.isConnected(); }));
    LessonSender impostor(student, Programs);
    QSignalSpy refused(&impostor, &LessonSender::refused);
    QVERIFY(impostor.send(writeLesson(QStringLiteral("falsa.lesson.toml"),
                                      "title = \"Falsa\"\nprogram = \"rt2049\"\n")).isEmpty());
    QVERIFY(refused.wait(10000));
    QVERIFY(refused.first().first().toString().contains(QLatin1String("class/lesson")));
    // The teacher ends the lesson: the station ends the one it runs, and never saw the student's.
    bar.endLesson();
    QVERIFY(waitUntil([&] { return decisions.size() >= 2; }));
    QCOMPARE(decisions.last().step, ClassLessonFollower::Step::End);
    for (const ClassLessonFollower::Decision &decision : std::as_const(decisions))
        QVERIFY(decision.lesson->lesson.title != QLatin1String("Falsa"));
    QTRY_COMPARE_WITH_TIMEOUT(bar.findChild<QLabel *>(QStringLiteral("lezione"))->text(),
                              QStringLiteral("Lezione: La pila (terminata)"), 10000);

    // A lesson that cannot go to the class is not sent: the teacher is told why.
    const QString bad = writeLesson(QStringLiteral("cattiva.lesson.toml"),
                                    "title = \"x\"\nprogram = \"rt2047\"\n[class]\nbroker = \"mqtt://a\"\nstation = \"b\"\n");
    QVERIFY(m_sender->send(bad).contains(QLatin1String("names no broker")));
    QVERIFY(m_sender->send(writeLesson(QStringLiteral("ignota.lesson.toml"), "title = \"x\"\nprogram = \"rt2047\"\nrun = 1\n"))
                .contains(QLatin1String("run")));
    station.finish();
}

void LessonSendingTest::handInsReachTheTeachersFolder()
{
    const QString lesson = writeLesson(QStringLiteral("pila.lesson.toml"), "title = \"La pila\"\nprogram = \"rt2047\"\n");
    LessonBar bar(*m_sender, *m_handIns);
    bar.sendLesson(lesson);
    StationPublisher station(login(*m_broker, "banco-1", "b1"), {"banco-1", "rt2047", "1.0", "2026-03-02T08:00:00.000+01:00"});
    station.start();
    const QByteArray workbook = QByteArray("PK\x03\x04", 4) + QByteArray(5000, 'w');
    const QDateTime time = QDateTime::fromString(QStringLiteral("2026-03-02T09:15:30.000+01:00"), Qt::ISODateWithMs);
    std::optional<Delivery> delivered;
    station.handIn(handInMessage({m_sender->id(), time, HandInKind::Workbook, workbook}),
                   [&](Delivery delivery) { delivered = delivery; });
    QVERIFY(waitUntil([&] { return delivered.has_value(); }));
    QCOMPARE(*delivered, Delivery::Accepted);
    const QString kept = m_dir->filePath(QStringLiteral("registrazioni/consegne/banco-1-rt2047-%1.xlsx")
                                             .arg(time.toString(QStringLiteral("yyyyMMdd-HHmmss"))));
    QVERIFY(waitUntil([&] { return QFile::exists(kept); }));
    QFile file(kept);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), workbook);
    QCOMPARE(m_handIns->handedIn(m_sender->id()), QStringList{QStringLiteral("banco-1 (rt2047)")});
    QCOMPARE(bar.findChild<QLabel *>(QStringLiteral("consegne"))->text(), QStringLiteral("Consegne (1): banco-1 (rt2047)"));

    // Kept by the broker, it comes again to a window started later: the same file, not a copy.
    HandInBox later(m_dir->filePath(QStringLiteral("registrazioni")));
    BrokerClient again(login(*m_broker, "maestra", "m"), QStringLiteral("teacher-again"));
    again.addSubscription(ClassTopicPattern);
    QSignalSpy received(&later, &HandInBox::received);
    connect(&again, &BrokerClient::messageArrived, &later, [&later](const QByteArray &topic, const QByteArray &payload) {
        later.take(topic, payload);
    });
    again.start();
    QVERIFY(received.wait(10000));
    QCOMPARE(received.first().at(2).toString(), kept);
    QCOMPARE(QDir(m_dir->filePath(QStringLiteral("registrazioni/consegne"))).entryList(QDir::Files).size(), 1);

    // A second hand-in later is a file of its own; a hand-in that is no workbook is refused and told.
    QStringList told;
    later.setFailureAlert([&told](const QString &text) { told << text; });
    QVERIFY(later.take("station/banco-2/rt2047/handin", handInMessage({m_sender->id(), time, HandInKind::Workbook, "text"})));
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().contains(QLatin1String("no workbook")), qPrintable(told.first()));
    QVERIFY(later.take("station/banco-1/rt2047/handin",
                       handInMessage({m_sender->id(), time, HandInKind::Workbook, workbook + "more"})));
    QCOMPARE(QDir(m_dir->filePath(QStringLiteral("registrazioni/consegne"))).entryList(QDir::Files).size(), 2);
    station.finish();
}

void LessonSendingTest::anEarlierEchoChangesNothing()
{
    // A window whose echoes are handed to it by the test, in the order a slow broker may give them.
    BrokerClient client(login(*m_broker, "maestra", "m"), QStringLiteral("teacher-echoes"));
    client.start();
    QVERIFY(waitUntil([&] { return client.isConnected(); }));
    LessonSender sender(client, Programs);
    const QByteArray text = "title = \"La pila\"\nprogram = \"rt2047\"\n";
    QVERIFY(sender.send(writeLesson(QStringLiteral("pila.lesson.toml"), text)).isEmpty());
    QVERIFY(sender.end().isEmpty());
    QVERIFY(sender.take(ClassLessonTopic, classLessonMessage(sender.id(), LessonState::Open, text)));
    QCOMPARE(sender.state(), LessonState::Ended);
    QVERIFY(sender.take(ClassLessonTopic, classLessonMessage(sender.id(), LessonState::Ended, text)));
    QCOMPARE(sender.state(), LessonState::Ended);
    // Another window's lesson is the class's from then on.
    QVERIFY(sender.take(ClassLessonTopic, classLessonMessage(QStringLiteral("other"), LessonState::Open, text)));
    QCOMPARE(sender.id(), QStringLiteral("other"));
    QCOMPARE(sender.state(), LessonState::Open);
    QVERIFY(!sender.take("station/banco-1/rt2047/state", "{}"));
}

void LessonSendingTest::aStationStartedForTheClassRunsTheLessonsProgram()
{
    QStringList online;
    connect(m_teacher.get(), &BrokerClient::messageArrived, this, [&online](const QByteArray &topic, const QByteArray &payload) {
        if (topic.endsWith("/state") && QJsonDocument::fromJson(payload).object().value(QLatin1String("online")).toBool())
            online << QString::fromUtf8(topic);
    });
    const QString home = m_dir->filePath(QStringLiteral("home"));
    QDir().mkpath(home);
    QProcess station;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir->filePath(QStringLiteral("home/.config")));
    environment.insert(QStringLiteral("STATION_MQTT_USER"), QStringLiteral("banco-1"));
    environment.insert(QStringLiteral("STATION_MQTT_PASSWORD"), QStringLiteral("b1"));
    station.setProcessEnvironment(environment);
    station.start(QStringLiteral(STATION_BIN_DIR "/rt2049"),
                  {QStringLiteral("--publish"), m_broker->url(), QStringLiteral("--station"), QStringLiteral("banco-1"),
                   QStringLiteral("--class")});
    QVERIFY(station.waitForStarted(5000));
    QString told;
    const qint64 pid = station.processId();
    QVERIFY(waitUntil([&] { return online.contains(QLatin1String("station/banco-1/rt2049/state")); }));

    // The lesson is for the thermometer: the station runs it in the place of the supply's program.
    LessonBar bar(*m_sender, *m_handIns);
    bar.sendLesson(writeLesson(QStringLiteral("termometro.lesson.toml"),
                               "title = \"Il termometro\"\nprogram = \"rt2045\"\ninstructions = \"Misura.\"\n"));
    QVERIFY2(waitUntil([&] { return online.contains(QLatin1String("station/banco-1/rt2045/state")); }, 20000),
             qPrintable(QString::fromLocal8Bit(station.readAllStandardError())));
    QCOMPARE(station.state(), QProcess::Running);
    QCOMPARE(station.processId(), pid);
    QFile kept(home + QStringLiteral("/Lezioni/classe.lesson.toml"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QVERIFY(kept.readAll().contains("Il termometro"));
    // The teacher ends it: the station says so and goes on.
    bar.endLesson();
    QVERIFY2(waitUntil([&] {
                 told += QString::fromLocal8Bit(station.readAllStandardError());
                 return told.contains(QLatin1String("the teacher ended the lesson \"Il termometro\""));
             }),
             qPrintable(told));
    QCOMPARE(station.state(), QProcess::Running);
    station.terminate();
    QVERIFY(station.waitForFinished(10000));
}

QTEST_MAIN(LessonSendingTest)
#include "lessonsendingtest.moc"
