#include "classlessonfollower.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace station;

namespace {

const QStringList Programs{"rt2041", "rt2043", "rt2045", "rt2047", "rt2049"};

const QByteArray PilaLesson = R"(title = "La pila"
program = "rt2047"
port = 2

[record]
on = true
folder = "letture"

[run]
minutes = 5
)";

} // namespace

// The lesson the teacher sends to the class, as a station reads it and follows it.
class ClassLessonTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void readBackAsSent();
    void refusals_data();
    void refusals();
    void aStationFollowsTheTeacher();
    void aProgramStartedOnTheLessonKnowsIt();

private:
    QString lessonFile() const { return m_dir->filePath(QStringLiteral("home/Lezioni/classe.lesson.toml")); }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_home;
};

void ClassLessonTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("home")));
    m_home = m_dir->filePath(QStringLiteral("home"));
}

void ClassLessonTest::readBackAsSent()
{
    const ClassLessonReading reading =
        readClassLesson(classLessonMessage(QStringLiteral("l-1"), LessonState::Open, PilaLesson), lessonFile(), Programs, m_home);
    QVERIFY2(reading.refusal.isEmpty(), qPrintable(reading.refusal));
    QVERIFY(reading.lesson);
    QCOMPARE(reading.lesson->id, QStringLiteral("l-1"));
    QCOMPARE(reading.lesson->state, LessonState::Open);
    QCOMPARE(reading.lesson->text, PilaLesson);
    QCOMPARE(reading.lesson->lesson.program, QStringLiteral("rt2047"));
    QCOMPARE(reading.lesson->lesson.port, 2);
    // Its folders are the station's: beside the lesson kept there.
    QCOMPARE(reading.lesson->lesson.recordFolder->path(), m_dir->filePath(QStringLiteral("home/Lezioni/letture")));
    QVERIFY(!readClassLesson({}, lessonFile(), Programs, m_home).lesson);
    QVERIFY(readClassLesson({}, lessonFile(), Programs, m_home).refusal.isEmpty());
}

void ClassLessonTest::refusals_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("refusal");
    const auto message = [](const QByteArray &text) { return classLessonMessage(QStringLiteral("l-1"), LessonState::Open, text); };
    QTest::newRow("too large") << QByteArray(LargestLessonMessage + 1, ' ') << "more than the";
    QTest::newRow("no JSON") << QByteArray("title = \"x\"") << "no JSON object";
    QTest::newRow("a key of its own unknown")
        << QByteArray(R"({"id":"l-1","state":"open","lesson":"title = \"x\"","run":"rm -rf ~"})") << "unknown key 'run'";
    QTest::newRow("no id") << QByteArray(R"({"state":"open","lesson":""})") << "id";
    QTest::newRow("another state") << QByteArray(R"({"id":"l-1","state":"go","lesson":""})") << "neither open nor ended";
    QTest::newRow("no lesson") << QByteArray(R"({"id":"l-1","state":"open"})") << "without its lesson";
    QTest::newRow("a lesson's unknown key") << message(PilaLesson + "command = \"sh\"\n") << "command: unknown key";
    QTest::newRow("a folder outside") << message(QByteArray(PilaLesson).replace("\"letture\"", "\"/etc\"")) << "record.folder";
    QTest::newRow("a broker and a station")
        << message(PilaLesson + "[class]\nbroker = \"mqtt://elsewhere\"\nstation = \"banco-9\"\n") << "names no broker";
}

void ClassLessonTest::refusals()
{
    QFETCH(QByteArray, payload);
    QFETCH(QString, refusal);
    const ClassLessonReading reading = readClassLesson(payload, lessonFile(), Programs, m_home);
    QVERIFY(!reading.lesson);
    QVERIFY2(reading.refusal.contains(refusal), qPrintable(reading.refusal));
}

void ClassLessonTest::aStationFollowsTheTeacher()
{
    ClassLessonFollower follower(lessonFile(), {}, Programs, m_home);
    using Step = ClassLessonFollower::Step;
    // A bad message is refused and told once, however often the broker gives it again.
    const QByteArray bad = classLessonMessage(QStringLiteral("l-0"), LessonState::Open, "title = 3\n");
    ClassLessonFollower::Decision decision = follower.take(bad);
    QCOMPARE(decision.step, Step::Refused);
    QVERIFY(decision.refusal.contains(QLatin1String("title")));
    decision = follower.take(bad);
    QCOMPARE(decision.step, Step::Refused);
    QVERIFY(decision.refusal.isEmpty());
    QVERIFY(!QFile::exists(lessonFile()));
    // A lesson ended before this station came starts nothing.
    QCOMPARE(follower.take(classLessonMessage(QStringLiteral("l-0"), LessonState::Ended, PilaLesson)).step, Step::Nothing);
    // A new lesson is kept on the station and started.
    decision = follower.take(classLessonMessage(QStringLiteral("l-1"), LessonState::Open, PilaLesson));
    QCOMPARE(decision.step, Step::Start);
    QFile kept(lessonFile());
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), PilaLesson);
}

void ClassLessonTest::aProgramStartedOnTheLessonKnowsIt()
{
    {
        ClassLessonFollower follower(lessonFile(), {}, Programs, m_home);
        QCOMPARE(follower.take(classLessonMessage(QStringLiteral("l-1"), LessonState::Open, PilaLesson)).step,
                 ClassLessonFollower::Step::Start);
    }
    using Step = ClassLessonFollower::Step;
    ClassLessonFollower running(lessonFile(), lessonFile(), Programs, m_home);
    QCOMPARE(running.runningId(), QStringLiteral("l-1"));
    // The same lesson again, at every connection: nothing to do.
    QCOMPARE(running.take(classLessonMessage(QStringLiteral("l-1"), LessonState::Open, PilaLesson)).step, Step::Nothing);
    // Ended by the teacher: once.
    QCOMPARE(running.take(classLessonMessage(QStringLiteral("l-1"), LessonState::Ended, PilaLesson)).step, Step::End);
    QCOMPARE(running.take(classLessonMessage(QStringLiteral("l-1"), LessonState::Ended, PilaLesson)).step, Step::Nothing);
    // The next lesson replaces it.
    QCOMPARE(running.take(classLessonMessage(QStringLiteral("l-2"), LessonState::Open, PilaLesson)).step, Step::Start);
    // A program run on a lesson of its own is on none of the class's.
    QVERIFY(ClassLessonFollower(lessonFile(), m_dir->filePath(QStringLiteral("mine.lesson.toml")), Programs, m_home)
                .runningId()
                .isEmpty());
}

QTEST_MAIN(ClassLessonTest)
#include "classlessontest.moc"
