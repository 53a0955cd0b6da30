#include "recordoptions.h"
#include "commandline.h"
#include "lessonoptions.h"
#include "portoptions.h"
#include "programprofile.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace station;

// The options that switch records on, and their environment variables.
class OptionsTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void choices_data();
    void choices();
    void programsThatDoNotMeasureTakeOnlyTheTrace();
    void recordEvery_data();
    void recordEvery();
    void ports_data();
    void ports();
    void portRememberedPerProgram();
    void lessonSetsTheProgramUp();
};

void OptionsTest::cleanup()
{
    for (const char *variable : {"STATION_TRACE", "STATION_RECORD", "STATION_CHART", "STATION_RECORD_EVERY", "STATION_PORT"})
        qunsetenv(variable);
}

void OptionsTest::choices_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment"); // NAME=value
    QTest::addColumn<QString>("traceFile");
    QTest::addColumn<QString>("recordFile");
    QTest::addColumn<bool>("chart");

    QTest::newRow("all off by default") << QStringList{} << QStringList{} << QString() << QString() << false;
    QTest::newRow("options") << QStringList{"--trace", "a.txt", "--record=r.csv", "--chart"} << QStringList{}
                             << "a.txt" << "r.csv" << true;
    QTest::newRow("variables") << QStringList{}
                               << QStringList{"STATION_TRACE=c.txt", "STATION_RECORD=e.csv", "STATION_CHART=1"}
                               << "c.txt" << "e.csv" << true;
    QTest::newRow("options over variables")
        << QStringList{"--trace", "a.txt", "--record", "r.csv"}
        << QStringList{"STATION_TRACE=c.txt", "STATION_RECORD=e.csv"} << "a.txt" << "r.csv" << false;
    QTest::newRow("chart variable 0 is off") << QStringList{} << QStringList{"STATION_CHART=0"} << QString()
                                             << QString() << false;
}

void OptionsTest::choices()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QString, traceFile);
    QFETCH(QString, recordFile);
    QFETCH(bool, chart);

    for (const QString &setting : environment)
        qputenv(setting.section(QLatin1Char('='), 0, 0).toLatin1(), setting.section(QLatin1Char('='), 1).toLocal8Bit());
    ProgramCommandLine commandLine(programProfile(Program::RT2045));
    const RecordOptions options(commandLine, Readings::Measured);
    QCOMPARE(commandLine.process(QStringList{"rt2045"} + arguments), std::nullopt);
    StationSettings noSettings({}, {});
    const RecordChoices choices = options.choices(commandLine, noSettings);
    QCOMPARE(choices.traceFile, traceFile);
    QCOMPARE(choices.recordFile, recordFile);
    QCOMPARE(choices.chart == ChartChoice::On, chart);
}

void OptionsTest::programsThatDoNotMeasureTakeOnlyTheTrace()
{
    qputenv("STATION_RECORD", "e.csv");
    qputenv("STATION_CHART", "1");
    ProgramCommandLine commandLine(programProfile(Program::RT2049));
    const RecordOptions options(commandLine, Readings::NotMeasured);
    QVERIFY(commandLine.helpText().contains(QLatin1String("--trace")));
    QVERIFY(!commandLine.helpText().contains(QLatin1String("--record")));
    QCOMPARE(commandLine.process(QStringList{"rt2049", "--trace", "t.txt"}), std::nullopt);
    StationSettings noSettings({}, {});
    const RecordChoices choices = options.choices(commandLine, noSettings);
    QCOMPARE(choices.traceFile, QStringLiteral("t.txt"));
    QVERIFY(choices.recordFile.isEmpty());
    QCOMPARE(choices.chart, ChartChoice::Off);
}

void OptionsTest::recordEvery_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("cadence"); // as written, or empty for a refusal
    QTest::newRow("a row a pass by default") << QStringList{} << QString() << "pass";
    QTest::newRow("each shown mean") << QStringList{"--record-every", "mean"} << QString() << "mean";
    QTest::newRow("every 10 seconds") << QStringList{"--record-every=10"} << QString() << "10";
    QTest::newRow("by variable") << QStringList{} << "60" << "60";
    QTest::newRow("option over variable") << QStringList{"--record-every", "pass"} << "60" << "pass";
    QTest::newRow("0 seconds") << QStringList{"--record-every", "0"} << QString() << "";
    QTest::newRow("a word") << QStringList{"--record-every", "often"} << QString() << "";
}

void OptionsTest::recordEvery()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, variable);
    QFETCH(QString, cadence);
    if (!variable.isEmpty())
        qputenv("STATION_RECORD_EVERY", variable.toLatin1());
    ProgramCommandLine commandLine(programProfile(Program::RT2047));
    const RecordOptions options(commandLine, Readings::Measured);
    QCOMPARE(commandLine.process(QStringList{"rt2047", "--record", "v.csv"} + arguments), std::nullopt);
    StationSettings noSettings({}, {});
    const RecordChoices choices = options.choices(commandLine, noSettings);
    if (cadence.isEmpty()) {
        QVERIFY(choices.refusal.startsWith("--record-every '"));
        return;
    }
    QVERIFY(choices.refusal.isEmpty());
    QCOMPARE(recordCadenceText(choices.recordEvery), cadence);
}

void OptionsTest::ports_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("variable");
    QTest::addColumn<int>("fallback"); // a lesson's
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("why");
    QTest::newRow("none: the program asks") << QStringList{} << QString() << 0 << 0 << "";
    QTest::newRow("--port 1") << QStringList{"--port", "1"} << QString() << 0 << 1 << "";
    QTest::newRow("variable") << QStringList{} << "2" << 0 << 2 << "";
    QTest::newRow("the lesson's") << QStringList{} << QString() << 2 << 2 << "";
    QTest::newRow("--port over the lesson's") << QStringList{"--port=1"} << QString() << 2 << 1 << "";
    QTest::newRow("--port 3") << QStringList{"--port", "3"} << QString() << 0 << 0 << "the port '3' is neither 1 nor 2";
    QTest::newRow("COM1") << QStringList{"--port", "COM1"} << QString() << 0 << 0 << "neither 1 nor 2";
    QTest::newRow("remember without a port") << QStringList{"--remember-port"} << QString() << 0 << 0
                                             << "--remember-port keeps";
}

void OptionsTest::ports()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, variable);
    QFETCH(int, fallback);
    QFETCH(int, port);
    QFETCH(QString, why);
    QStandardPaths::setTestModeEnabled(true);
    if (!variable.isEmpty())
        qputenv("STATION_PORT", variable.toLatin1());
    ProgramCommandLine commandLine(programProfile(Program::RT2041));
    const PortOptions options(commandLine);
    QCOMPARE(commandLine.process(QStringList{"rt2041"} + arguments), std::nullopt);
    QString reason;
    QCOMPARE(options.port(commandLine, "rt2041", fallback, reason), port);
    QVERIFY2(reason.contains(why), qPrintable(reason));
    QCOMPARE(reason.isEmpty(), why.isEmpty());
}

void OptionsTest::portRememberedPerProgram()
{
    QStandardPaths::setTestModeEnabled(true);
    const auto portOf = [](const QString &program, const QStringList &arguments) {
        ProgramCommandLine commandLine(programProfile(Program::RT2045));
        const PortOptions options(commandLine);
        [&] { QCOMPARE(commandLine.process(QStringList{program} + arguments), std::nullopt); }();
        QString why;
        const int port = options.port(commandLine, program, 0, why);
        [&] { QVERIFY2(why.isEmpty(), qPrintable(why)); }();
        return port;
    };
    portOf("rt2045", {"--forget-port"});
    portOf("rt2047", {"--forget-port"});
    QCOMPARE(portOf("rt2045", {"--port", "1"}), 1);
    // Given once is not remembered.
    QCOMPARE(portOf("rt2045", {}), 0);
    QCOMPARE(portOf("rt2045", {"--port", "1", "--remember-port"}), 1);
    QCOMPARE(portOf("rt2045", {}), 1);
    // Each program has its own.
    QCOMPARE(portOf("rt2047", {}), 0);
    QCOMPARE(portOf("rt2045", {"--port", "2"}), 2);
    QCOMPARE(portOf("rt2045", {"--forget-port"}), 0);
    QCOMPARE(portOf("rt2045", {}), 0);
}

void OptionsTest::lessonSetsTheProgramUp()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("pila.lesson.toml");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("title = \"t\"\nprogram = \"rt2047\"\n[record]\non = true\nevery = \"mean\"\nformat = \"semicolon\"\n"
               "folder = \"letture/3A\"\n[chart]\non = true\nspan = 30\n[run]\nreadings = 100\n"
               "[class]\nbroker = \"mqtt://127.0.0.1:1884\"\nstation = \"banco-3\"\n");
    file.close();
    const auto read = [&path](const QString &program, QString &why) {
        ProgramCommandLine commandLine(programProfile(Program::RT2047));
        const LessonOptions options(commandLine);
        [&] { QCOMPARE(commandLine.process(QStringList{program, "--lesson", path}), std::nullopt); }();
        return options.lesson(commandLine, program, why);
    };
    QString why;
    QVERIFY(!read("rt2045", why));
    QCOMPARE(why, path + " is a lesson for rt2047: start it with rt2047 or station-lesson");

    why.clear();
    const std::optional<Lesson> lesson = read("rt2047", why);
    QVERIFY2(lesson, qPrintable(why));
    StationSettings noSettings({}, {});
    RecordChoices choices;
    QCOMPARE(applyLesson(*lesson, LessonRunFacts{"mrossi", "banco-3"}, noSettings, choices), QString());
    // The record in a file of its own, in the lesson's folder made for it.
    QVERIFY(QFileInfo(dir.filePath("letture/3A")).isDir());
    QCOMPARE(QFileInfo(choices.recordFile).absolutePath(), dir.filePath("letture/3A"));
    QVERIFY2(QFileInfo(choices.recordFile).fileName().startsWith("mrossi-banco-3-rt2047-"), qPrintable(choices.recordFile));
    QVERIFY(choices.recordFile.endsWith(".csv"));
    QCOMPARE(choices.recordFormat, CsvFormat::Semicolon);
    QCOMPARE(choices.recordEvery.kind, RecordCadence::Kind::EveryMean);
    QCOMPARE(choices.run.kind, RunLimit::Kind::Readings);
    QCOMPARE(choices.run.amount, 100);
    QCOMPARE(choices.chart, ChartChoice::On);
    QCOMPARE(choices.chartSpanMinutes, 30);

    // The lesson's class, where neither an option nor a variable names one.
    ProgramCommandLine commandLine(programProfile(Program::RT2047));
    const PublishOptions publish(commandLine);
    QCOMPARE(commandLine.process(QStringList{"rt2047"}), std::nullopt);
    const std::optional<PublishChoice> choice =
        publish.choice(commandLine, noSettings, ClassFallback{lesson->broker, lesson->station}, why);
    QVERIFY2(choice, qPrintable(why));
    QCOMPARE(choice->broker.address.url(), "mqtt://127.0.0.1:1884");
    QCOMPARE(choice->station, "banco-3");
}

QTEST_MAIN(OptionsTest)
#include "optionstest.moc"
