#include "filebytes.h"
#include "lesson.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace station;

namespace {

const QStringList Programs{"rt2041", "rt2043", "rt2045", "rt2047", "rt2049"};

// The example beside the README, which holds every key a lesson may have.
const QString WholeLesson = QStringLiteral(STATION_SOURCE_DIR "/examples/lessons/pila.lesson.toml");

} // namespace

// The lesson file: TOML read by a real parser, each key and value checked, each problem at its line.
class LessonReaderTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void wholeLesson();
    void leastLesson();
    void cadences_data();
    void cadences();
    void problems_data();
    void problems();
    void everyProblemIsTold();
    void folders_data();
    void folders();
    void linkOnTheWayIsRefused();
    void oversizedFileIsRefused();
    void unreadableFileIsTold();

private:
    LessonReading read(const QByteArray &text) const
    {
        return readLessonText(text, m_dir->filePath("lezione.toml"), Programs, m_home);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_home;
};

void LessonReaderTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkdir("home"));
    m_home = m_dir->filePath("home");
}

void LessonReaderTest::wholeLesson()
{
    const QString path = m_dir->filePath("lezione.toml");
    QVERIFY(QFile::copy(WholeLesson, path));
    const LessonReading reading = readLesson(path, Programs, m_home);
    QCOMPARE(reading.problemsText(path), QString());
    QVERIFY(reading.lesson);
    const Lesson &lesson = *reading.lesson;
    QCOMPARE(lesson.file, path);
    QCOMPARE(lesson.title, "La tensione di una pila");
    QCOMPARE(lesson.program, "rt2047");
    QCOMPARE(lesson.port, 2);
    QVERIFY(lesson.instructions.startsWith("Collega la pila al **voltmetro**"));
    QVERIFY(lesson.instructions.contains("\n\n1. Avvia la misura.\n"));
    QCOMPARE(lesson.record, Switch::On);
    QCOMPARE(lesson.recordFormat, CsvFormat::Semicolon);
    QCOMPARE(lesson.recordEvery, (RecordCadence{RecordCadence::Kind::EverySeconds, 5}));
    QVERIFY(lesson.recordFolder);
    QCOMPARE(lesson.recordFolder->path(), m_dir->filePath("letture"));
    QCOMPARE(lesson.chart, Switch::On);
    QCOMPARE(lesson.chartSpanMinutes, 10);
    QCOMPARE(lesson.run.kind, RunLimit::Kind::Minutes);
    QCOMPARE(lesson.run.amount, 5);
    QVERIFY(lesson.handInFolder);
    QCOMPARE(lesson.handInFolder->root, m_home);
    QCOMPARE(lesson.handInFolder->path(), m_home + "/consegne");
    QCOMPARE(lesson.broker, "mqtt://192.168.1.10");
    QCOMPARE(lesson.station, "banco-3");
    // Reading makes no folder: that waits for the first row and the hand-in.
    QVERIFY(!QFileInfo::exists(m_dir->filePath("letture")));
}

void LessonReaderTest::leastLesson()
{
    const LessonReading reading = read("title = \"Le luci\"\nprogram = \"rt2043\"\n");
    QVERIFY(reading.problems.isEmpty());
    const Lesson &lesson = *reading.lesson;
    QCOMPARE(lesson.port, 0);
    QCOMPARE(lesson.record, Switch::Off);
    QCOMPARE(lesson.recordEvery.kind, RecordCadence::Kind::EveryPass);
    QCOMPARE(lesson.chart, Switch::Off);
    QCOMPARE(lesson.run.kind, RunLimit::Kind::None);
    QVERIFY(!lesson.handInFolder);
    QVERIFY(lesson.broker.isEmpty());
}

void LessonReaderTest::cadences_data()
{
    QTest::addColumn<QByteArray>("every");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("seconds");
    QTest::newRow("each pass") << QByteArray("\"pass\"") << int(RecordCadence::Kind::EveryPass) << 0;
    QTest::newRow("each shown mean") << QByteArray("\"mean\"") << int(RecordCadence::Kind::EveryMean) << 0;
    QTest::newRow("every second") << QByteArray("1") << int(RecordCadence::Kind::EverySeconds) << 1;
    QTest::newRow("once a day") << QByteArray("86400") << int(RecordCadence::Kind::EverySeconds) << 86400;
}

void LessonReaderTest::cadences()
{
    QFETCH(QByteArray, every);
    QFETCH(int, kind);
    QFETCH(int, seconds);
    const LessonReading reading = read("title = \"t\"\nprogram = \"rt2045\"\n[record]\nevery = " + every + "\n");
    QVERIFY(reading.problems.isEmpty());
    QCOMPARE(reading.lesson->recordEvery, (RecordCadence{RecordCadence::Kind(kind), seconds}));
}

void LessonReaderTest::problems_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("what");

    const QByteArray head = "title = \"t\"\nprogram = \"rt2047\"\n";
    QTest::newRow("unknown key") << head + "colour = \"red\"\n" << 3 << "colour" << "unknown key; a lesson holds title";
    QTest::newRow("unknown key in a table") << head + "[record]\non = false\ncommand = \"rm -rf ~\"\n" << 5
                                            << "record.command" << "unknown key; [record] holds on, format, every, folder";
    QTest::newRow("unknown table") << head + "[exec]\nrun = \"sh\"\n" << 3 << "exec" << "unknown key";
    QTest::newRow("a dotted key is its table's") << head + "chart.colour = 3\n" << 3 << "chart.colour" << "unknown key";
    QTest::newRow("syntax") << head + "port = \n" << 3 << "syntax" << "";
    QTest::newRow("no title") << QByteArray("program = \"rt2047\"\n") << 0 << "title" << "missing";
    QTest::newRow("blank title") << QByteArray("title = \" \"\nprogram = \"rt2047\"\n") << 1 << "title" << "one line";
    QTest::newRow("two-line title") << QByteArray("title = \"a\\nb\"\nprogram = \"rt2047\"\n") << 1 << "title"
                                    << "one line";
    QTest::newRow("no program") << QByteArray("title = \"t\"\n") << 0 << "program" << "missing";
    QTest::newRow("unknown program") << QByteArray("title = \"t\"\nprogram = \"rt2099\"\n") << 2 << "program"
                                     << "\"rt2099\" is none of rt2041, rt2043";
    QTest::newRow("program as a number") << QByteArray("title = \"t\"\nprogram = 2047\n") << 2 << "program"
                                         << "must be a text";
    QTest::newRow("port 3") << head + "port = 3\n" << 3 << "port" << "3 is not from 1 to 2";
    QTest::newRow("port in quotes") << head + "port = \"2\"\n" << 3 << "port" << "whole number";
    QTest::newRow("a table as a value") << head + "record = true\n" << 3 << "record" << "must be a table, [record]";
    QTest::newRow("record on as text") << head + "[record]\non = \"yes\"\nfolder = \"r\"\n" << 4 << "record.on"
                                       << "true or false";
    QTest::newRow("record without folder") << head + "[record]\non = true\n" << 4 << "record.on" << "record.folder";
    QTest::newRow("a record of a program without readings")
        << QByteArray("title = \"t\"\nprogram = \"rt2041\"\n[record]\non = true\nfolder = \"r\"\n") << 4 << "record.on"
        << "rt2041 takes no readings";
    QTest::newRow("a chart of a program without readings")
        << QByteArray("title = \"t\"\nprogram = \"rt2049\"\n[chart]\non = true\n") << 4 << "chart.on" << "rt2049 takes no readings";
    QTest::newRow("unknown format") << head + "[record]\nformat = \"tab\"\n" << 4 << "record.format"
                                    << "neither comma nor semicolon";
    QTest::newRow("every word") << head + "[record]\nevery = \"often\"\n" << 4 << "record.every" << "\"pass\", \"mean\"";
    QTest::newRow("every 0 seconds") << head + "[record]\nevery = 0\n" << 4 << "record.every" << "0 is not from 1";
    QTest::newRow("every fraction") << head + "[record]\nevery = 0.5\n" << 4 << "record.every" << "\"pass\", \"mean\"";
    QTest::newRow("chart span") << head + "[chart]\nspan = 7\n" << 4 << "chart.span" << "1, 10, 30, 60";
    QTest::newRow("minutes and readings") << head + "[run]\nminutes = 5\nreadings = 100\n" << 5 << "run.readings"
                                          << "not both";
    QTest::newRow("negative minutes") << head + "[run]\nminutes = -5\n" << 4 << "run.minutes" << "-5 is not from 1";
    QTest::newRow("huge readings") << head + "[run]\nreadings = 99999999999999\n" << 4 << "run.readings" << "not from 1";
    QTest::newRow("hand-in without record") << head + "[handin]\nfolder = \"c\"\n" << 4 << "handin.folder"
                                            << "record.on = true";
    QTest::newRow("hand-in without folder") << head + "[handin]\n" << 3 << "handin" << "handin.folder";
    QTest::newRow("broker") << head + "[class]\nbroker = \"http://x\"\nstation = \"b\"\n" << 4 << "class.broker" << "";
    QTest::newRow("station") << head + "[class]\nbroker = \"mqtt://x\"\nstation = \"a/b\"\n" << 5 << "class.station"
                             << "";
    QTest::newRow("broker alone") << head + "[class]\nbroker = \"mqtt://x\"\n" << 3 << "class" << "both";
    QTest::newRow("huge instructions")
        << head + "instructions = \"" + QByteArray(LongestInstructions + 1, 'a') + "\"\n" << 3 << "instructions"
        << "65537 characters, more than the 65536";
    QTest::newRow("huge title") << "title = \"" + QByteArray(LongestTitle + 1, 'a') + "\"\nprogram = \"rt2047\"\n" << 1
                                << "title" << "more than the 200";
}

void LessonReaderTest::problems()
{
    QFETCH(QByteArray, text);
    QFETCH(int, line);
    QFETCH(QString, key);
    QFETCH(QString, what);

    const LessonReading reading = read(text);
    QVERIFY(!reading.lesson);
    QCOMPARE(reading.problems.size(), 1);
    const LessonProblem &problem = reading.problems.first();
    QCOMPARE(problem.line, line);
    QCOMPARE(problem.key, key);
    QVERIFY2(problem.what.contains(what), qPrintable(problem.what));
    QVERIFY(!problem.what.isEmpty());
    const QString shown = reading.problemsText("lezione.toml");
    QCOMPARE(shown, line ? QString("lezione.toml:%1: %2: %3").arg(line).arg(key, problem.what)
                         : QString("lezione.toml: %1: %2").arg(key, problem.what));
}

void LessonReaderTest::everyProblemIsTold()
{
    const LessonReading reading = read("program = \"x\"\nport = 9\n[chart]\non = 1\n");
    QVERIFY(!reading.lesson);
    QStringList keys;
    for (const LessonProblem &problem : reading.problems)
        keys << QString("%1 %2").arg(problem.line).arg(problem.key);
    // In the order of the lines, the file's own first.
    QCOMPARE(keys, (QStringList{"0 title", "1 program", "2 port", "4 chart.on"}));
}

void LessonReaderTest::folders_data()
{
    QTest::addColumn<QString>("named"); // @ for the test's folder
    QTest::addColumn<QString>("expected"); // below the test's folder
    QTest::addColumn<QString>("why"); // of a refusal

    QTest::newRow("below the lesson") << "consegne/3A" << "consegne/3A" << "";
    QTest::newRow("the lesson's own") << "." << "." << "";
    QTest::newRow("the home") << "~" << "home" << "";
    QTest::newRow("below the home") << "~/Consegne" << "home/Consegne" << "";
    QTest::newRow("absolute inside") << "@/home/x" << "home/x" << "";
    QTest::newRow("up") << "../fuori" << "" << "goes up";
    QTest::newRow("up and back") << "consegne/../consegne" << "" << "goes up";
    QTest::newRow("up from the home") << "~/../altro" << "" << "goes up";
    QTest::newRow("absolute outside") << "/etc/station" << "" << "/etc/station lies outside";
    QTest::newRow("another user's home") << "~root/x" << "" << "another user's home";
    QTest::newRow("empty") << "" << "" << "empty";
}

void LessonReaderTest::folders()
{
    QFETCH(QString, named);
    QFETCH(QString, expected);
    QFETCH(QString, why);

    named.replace("@", m_dir->path());
    const LessonReading reading =
        read("title = \"t\"\nprogram = \"rt2047\"\n[record]\nfolder = \"" + named.toUtf8() + "\"\n");
    if (!why.isEmpty()) {
        QVERIFY(!reading.lesson);
        QCOMPARE(reading.problems.size(), 1);
        QCOMPARE(reading.problems.first().key, "record.folder");
        QCOMPARE(reading.problems.first().line, 4);
        QVERIFY2(reading.problems.first().what.contains(why), qPrintable(reading.problems.first().what));
        return;
    }
    QVERIFY2(reading.lesson, qPrintable(reading.problemsText("lezione.toml")));
    QCOMPARE(reading.lesson->recordFolder->path(), QDir::cleanPath(m_dir->filePath(expected)));
}

void LessonReaderTest::linkOnTheWayIsRefused()
{
    QTemporaryDir elsewhere;
    QVERIFY(QFile::link(elsewhere.path(), m_dir->filePath("consegne")));
    const LessonReading reading = read("title = \"t\"\nprogram = \"rt2047\"\n[record]\nfolder = \"consegne/3A\"\n");
    QVERIFY(!reading.lesson);
    QCOMPARE(reading.problems.first().key, "record.folder");
    QVERIFY(reading.problems.first().what.contains("is a link"));

    // A link made after the lesson was read is refused when the folder is made.
    QVERIFY(QDir(m_dir->path()).mkdir("letture"));
    const LessonReading later = read("title = \"t\"\nprogram = \"rt2047\"\n[record]\nfolder = \"letture/3A\"\n");
    QVERIFY(later.lesson);
    QVERIFY(QDir(m_dir->filePath("letture")).removeRecursively());
    QVERIFY(QFile::link(elsewhere.path(), m_dir->filePath("letture")));
    QVERIFY(prepareLessonFolder(*later.lesson->recordFolder).contains("is a link"));
    QVERIFY(QDir(elsewhere.path()).isEmpty());
}

void LessonReaderTest::oversizedFileIsRefused()
{
    const QString path = m_dir->filePath("grande.toml");
    test::write(path, "title = \"t\"\nprogram = \"rt2047\"\n#" + QByteArray(LargestLessonFile, 'x') + "\n");
    const LessonReading reading = readLesson(path, Programs, m_home);
    QVERIFY(!reading.lesson);
    QCOMPARE(reading.problemsText("grande.toml"), "grande.toml: larger than a lesson's 256 KiB");
}

void LessonReaderTest::unreadableFileIsTold()
{
    const LessonReading missing = readLesson(m_dir->filePath("nessuna.toml"), Programs, m_home);
    QVERIFY(!missing.lesson);
    QVERIFY(missing.problemsText("nessuna.toml").startsWith("nessuna.toml: cannot read the lesson: "));
    const LessonReading folder = readLesson(m_dir->path(), Programs, m_home);
    QVERIFY(folder.problemsText("x").endsWith("a folder"));
}

QTEST_GUILESS_MAIN(LessonReaderTest)
#include "lessonreadertest.moc"
