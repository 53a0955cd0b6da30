#include "records/recordoptions.h"
#include "shell/commandline.h"
#include "shell/programprofile.h"

#include <QTest>

using namespace station;

// The options that switch records on, and their environment variables.
class OptionsTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { qunsetenv("STATION_TRACE"); }
    void trace_data();
    void trace();
};

void OptionsTest::trace_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QString>("traceFile");

    QTest::newRow("off by default") << QStringList{} << QByteArray() << QString();
    QTest::newRow("option") << QStringList{"--trace", "a.txt"} << QByteArray() << QStringLiteral("a.txt");
    QTest::newRow("option with =") << QStringList{"--trace=b.txt"} << QByteArray() << QStringLiteral("b.txt");
    QTest::newRow("variable") << QStringList{} << QByteArray("c.txt") << QStringLiteral("c.txt");
    QTest::newRow("option over variable") << QStringList{"--trace", "a.txt"} << QByteArray("c.txt")
                                          << QStringLiteral("a.txt");
}

void OptionsTest::trace()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, variable);
    QFETCH(QString, traceFile);

    if (!variable.isEmpty())
        qputenv("STATION_TRACE", variable);
    ProgramCommandLine commandLine(programProfile(Program::RT2049));
    const RecordOptions options(commandLine);
    QCOMPARE(commandLine.process(QStringList{"rt2049"} + arguments), std::nullopt);
    QCOMPARE(options.choices(commandLine).traceFile, traceFile);
}

QTEST_MAIN(OptionsTest)
#include "optionstest.moc"
