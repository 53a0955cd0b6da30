#include "filebytes.h"
#include "lessonwindow.h"
#include "recordedwindow.h"
#include "rt2047window.h"

#include "csvrows.h"
#include "cardregistry.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineSeries>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

using namespace station;
using namespace station::test;

namespace {

const QByteArray VoltLesson = "title = \"La tensione di una pila\"\n"
                              "program = \"rt2047\"\n"
                              "port = 2\n"
                              "instructions = \"\"\"\nCollega la pila.\n\n![foto](/etc/passwd) e [qui](file:///etc)\n\"\"\"\n"
                              "[record]\non = true\nfolder = \"letture\"\n"
                              "[run]\nreadings = 5\n"
                              "[handin]\nfolder = \"consegne\"\n";

// The sheet "Sessione" of a workbook as openpyxl reads it: each fact's text or number.
QMap<QString, QString> sessionOf(const QString &xlsx, int &readingRows)
{
    QProcess reader;
    reader.start(QStringLiteral(STATION_OPENPYXL_PYTHON), {QStringLiteral(STATION_WORKBOOK_READER), xlsx});
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0)
        return {};
    QMap<QString, QString> facts;
    for (const QJsonValue sheet : QJsonDocument::fromJson(reader.readAllStandardOutput())["sheets"].toArray()) {
        const QJsonArray rows = sheet["rows"].toArray();
        if (sheet["title"].toString() == QLatin1String("Letture"))
            readingRows = int(rows.size()) - 1;
        if (sheet["title"].toString() != QLatin1String("Sessione"))
            continue;
        for (const QJsonValue row : rows)
            facts.insert(row[0]["value"].toString(), row[1]["value"].toVariant().toString());
    }
    return facts;
}

} // namespace

// The window "Lezione": its run's time and state as the passes come, and the hand-in.
class LessonWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void runAndHandIn();
    void minutesLeft();
    void handInThatCannotBeWritten();
};

void LessonWindowTest::runAndHandIn()
{
    QTemporaryDir dir;
    const QString lessonFile = dir.filePath("pila.lesson.toml");
    test::write(lessonFile, VoltLesson);
    const LessonReading reading = readLesson(lessonFile, cardNames(), dir.filePath("home"));
    QVERIFY2(reading.lesson, qPrintable(reading.problemsText(lessonFile)));
    const Lesson &lesson = *reading.lesson;
    QVERIFY(prepareLessonFolder(*lesson.recordFolder).isEmpty());
    const QString csv = QDir(lesson.recordFolder->path()).filePath("run.csv");
    RecordedWindow<Rt2047Window> f("rt2047", csv, Recording::On, CsvFormat::Comma, lesson.recordEvery, lesson.run);
    LessonWindow window(lesson, &f.run, csv, LessonRunFacts{"mrossi", "banco-3"});
    const auto label = [&window](const char *name) { return window.findChild<QLabel *>(name)->text(); };
    auto *handIn = window.findChild<QPushButton *>("consegna");
    QCOMPARE(label("titolo"), lesson.title);
    QVERIFY(window.findChild<QTextBrowser *>("istruzioni")->toPlainText().startsWith("Collega la pila."));
    QCOMPARE(label("tempo"), "Letture registrate: 0 di 5");
    QVERIFY(label("stato").startsWith("Avvia la misura"));
    QVERIFY(!handIn->isEnabled());

    f.bench.line.scriptReplyBytes(QList<int>(8, 51));
    f.runPasses([&f] { f.window->panel().clickAtrange(); }, 8);
    window.refresh();
    // Only the run's five rows are on record; the measuring went on.
    QCOMPARE(csvRows(csv).size(), 1 + 5);
    f.chart.redraw();
    QCOMPARE(f.chart.values()->count(), 8);
    QCOMPARE(label("tempo"), "Letture registrate: 5 di 5");
    QVERIFY(label("stato").startsWith("Prova finita"));
    QVERIFY(handIn->isEnabled());

    QTest::mouseClick(handIn, Qt::LeftButton);
    QTest::mouseClick(handIn, Qt::LeftButton);
    const QStringList handIns = QDir(dir.filePath("consegne")).entryList({"*.xlsx"}, QDir::Files, QDir::Name);
    // Handed in twice (in the same second, the second gets -2): two files, neither over the other.
    QCOMPARE(handIns.size(), 2);
    QVERIFY2(handIns.first().startsWith("mrossi-banco-3-rt2047-"), qPrintable(handIns.first()));
    QVERIFY(label("consegnato").startsWith("Consegnata: "));
    QVERIFY(handIns.contains(label("consegnato").mid(12)));
    int rows = 0;
    const QMap<QString, QString> session = sessionOf(dir.filePath("consegne/" + handIns.first()), rows);
    QCOMPARE(rows, 5);
    QCOMPARE(session.value("lezione"), lesson.title);
    QCOMPARE(session.value("file della lezione"), "pila.lesson.toml");
    QCOMPARE(session.value("postazione"), "banco-3");
    QCOMPARE(session.value("studente"), "mrossi");
    QCOMPARE(session.value("porta"), "2");
    QVERIFY(!session.value("inizio della prova").isEmpty());
    QVERIFY(!session.value("fine della prova").isEmpty());
    QVERIFY(!session.value("consegnata").isEmpty());
}

void LessonWindowTest::minutesLeft()
{
    QTemporaryDir dir;
    const QString lessonFile = dir.filePath("t.lesson.toml");
    test::write(lessonFile, "title = \"t\"\nprogram = \"rt2047\"\n[record]\non = true\nfolder = \".\"\n[run]\nminutes = 2\n");
    const LessonReading reading = readLesson(lessonFile, cardNames(), QString());
    QVERIFY(reading.lesson);
    const QString csv = dir.filePath("run.csv");
    RecordedWindow<Rt2047Window> f("rt2047", csv, Recording::On, CsvFormat::Comma, {}, reading.lesson->run);
    LessonWindow window(*reading.lesson, &f.run, csv, LessonRunFacts{"s", {}});
    qint64 later = 0;
    window.setClock([&later] { return steadyMilliseconds() + later; });
    const auto time = [&window] { return window.findChild<QLabel *>("tempo")->text(); };
    window.refresh();
    QCOMPARE(time(), "Tempo rimasto: 2:00");
    // No consegna without a hand-in folder.
    QVERIFY(!window.findChild<QPushButton *>("consegna"));

    f.bench.line.scriptReplyBytes(QList<int>(3, 51));
    f.runPasses([&f] { f.window->panel().clickAtrange(); }, 3);
    later = 45'000;
    window.refresh();
    QVERIFY2(time() == "Tempo rimasto: 1:15" || time() == "Tempo rimasto: 1:16", qPrintable(time()));
    QCOMPARE(f.run.state(), RecordRun::State::Running);
    later = 121'000;
    window.refresh();
    QCOMPARE(time(), "Tempo rimasto: 0:00");
    QCOMPARE(f.run.state(), RecordRun::State::Ended);
    QVERIFY(window.findChild<QLabel *>("stato")->text().startsWith("Prova finita"));
}

void LessonWindowTest::handInThatCannotBeWritten()
{
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString lessonFile = dir.filePath("t.lesson.toml");
    test::write(lessonFile, "title = \"t\"\nprogram = \"rt2047\"\n[record]\non = true\nfolder = \".\"\n"
                            "[handin]\nfolder = \"consegne\"\n");
    const LessonReading reading = readLesson(lessonFile, cardNames(), QString());
    QVERIFY(reading.lesson);
    const QString csv = dir.filePath("run.csv");
    RecordedWindow<Rt2047Window> f("rt2047", csv);
    f.bench.line.scriptReplyBytes(QList<int>(2, 51));
    f.runPasses([&f] { f.window->panel().clickAtrange(); }, 2);
    LessonWindow window(*reading.lesson, &f.run, csv, LessonRunFacts{"s", {}});
    // The folder became a link after the lesson was read: nothing is written through it.
    QVERIFY(QFile::link(elsewhere.path(), dir.filePath("consegne")));
    const HandInOutcome outcome = window.handIn();
    QVERIFY(outcome.path.isEmpty());
    QVERIFY2(outcome.failure.contains("is a link"), qPrintable(outcome.failure));
    QVERIFY(QDir(elsewhere.path()).isEmpty());
    QCOMPARE(window.findChild<QLabel *>("consegnato")->text(), "Consegna non riuscita.");
}

QTEST_MAIN(LessonWindowTest)
#include "lessonwindowtest.moc"
