#include "recordoptions.h"
#include "commandline.h"
#include "programprofile.h"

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
};

void OptionsTest::cleanup()
{
    for (const char *variable : {"STATION_TRACE", "STATION_RECORD", "STATION_CHART"})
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

QTEST_MAIN(OptionsTest)
#include "optionstest.moc"
