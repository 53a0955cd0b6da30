#include "csvrows.h"
#include "recordings.h"
#include "srconversion.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cstring>

using namespace station;
using namespace station::test;

namespace {

const QByteArray voltHeaderLine =
    "ora locale (ISO 8601),tempo dall'avvio (s),byte letto (0-255),portata (V),lettura (V),display (V)\r\n";
const QByteArray oneReading = "2026-03-01T10:00:00.000+01:00,0.000,51,1,0.2,0.2\r\n";

struct Run
{
    int status = -1;
    QByteArray output;
    QByteArray errors;
};

Run run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

// What sigrok-cli tells of a session: its "Samplerate", "Channels" and "Analog sample count" lines.
QMap<QString, QString> sessionFacts(const QString &sr)
{
    const Run shown = run(QStringLiteral(STATION_SIGROK_CLI), {QStringLiteral("-i"), sr, QStringLiteral("--show")});
    QMap<QString, QString> facts;
    for (const QByteArray &line : shown.output.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            facts.insert(QString::fromUtf8(line.left(colon).trimmed()), QString::fromUtf8(line.mid(colon + 1).trimmed()));
    }
    return facts;
}

// The session's samples as sigrok-cli reads them, written out as 32-bit floats in a WAV file.
QList<float> sessionSamples(const QString &sr, const QString &wav)
{
    const Run written = run(QStringLiteral(STATION_SIGROK_CLI),
                            {QStringLiteral("-i"), sr, QStringLiteral("-O"), QStringLiteral("wav"), QStringLiteral("-o"), wav});
    if (written.status != 0)
        return {};
    QFile file(wav);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    const qsizetype data = bytes.indexOf("data");
    QList<float> samples;
    for (qsizetype at = data + 8; data >= 0 && at + 4 <= bytes.size(); at += 4) {
        const quint32 bits = qFromLittleEndian<quint32>(bytes.constData() + at);
        float sample = 0;
        std::memcpy(&sample, &bits, sizeof sample);
        samples << sample;
    }
    return samples;
}

} // namespace

// Recordings as sigrok session files, read back by sigrok-cli.
class SessionTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void recordingOfEachProgram_data();
    void recordingOfEachProgram();
    void sampleRate_data();
    void sampleRate();
    void refusals_data();
    void refusals();
};

void SessionTest::initTestCase()
{
    QVERIFY2(QFileInfo(QStringLiteral(STATION_SIGROK_CLI)).isExecutable(),
             "sigrok-cli is missing (Debian package sigrok-cli): the sessions cannot be read back");
}

void SessionTest::recordingOfEachProgram_data()
{
    QTest::addColumn<Recorder>("record");
    QTest::addColumn<QString>("channel");
    QTest::addColumn<int>("valueColumn");
    QTest::addColumn<double>("scale");
    QTest::newRow("rt2045 thermostat, the sample in °C") << Recorder(&recordThermostat) << "celsius" << 4 << 0.5;
    QTest::newRow("rt2047 autorange, the volts read") << Recorder(&recordAutorange) << "volts" << 4 << 1.0;
}

void SessionTest::recordingOfEachProgram()
{
    QFETCH(Recorder, record);
    QFETCH(QString, channel);
    QFETCH(int, valueColumn);
    QFETCH(double, scale);
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("rec.csv"));
    record(csv);
    const QList<QStringList> rows = csvRows(csv);
    QVERIFY(rows.size() > 20);

    const Run converted = run(QStringLiteral(STATION_RECORDS_PROGRAM), {QStringLiteral("sr"), csv});
    QCOMPARE(converted.status, 0);
    QVERIFY2(converted.errors.contains(QByteArray::number(rows.size() - 1) + " righe scritte in "), converted.errors);
    const QString sr = dir.filePath(QStringLiteral("rec.sr"));
    const QMap<QString, QString> facts = sessionFacts(sr);
    QCOMPARE(facts.value(QStringLiteral("Channels")), QStringLiteral("1"));
    QCOMPARE(facts.value(QStringLiteral("- %1").arg(channel)), QStringLiteral("analog"));
    QCOMPARE(facts.value(QStringLiteral("Analog sample count")).toLongLong(), rows.size() - 1);

    const QList<float> samples = sessionSamples(sr, dir.filePath(QStringLiteral("rec.wav")));
    QCOMPARE(samples.size(), rows.size() - 1);
    for (int r = 1; r < rows.size(); ++r)
        QCOMPARE(samples[r - 1], static_cast<float>(rows[r][valueColumn].toDouble() * scale));
}

void SessionTest::sampleRate_data()
{
    QTest::addColumn<QList<double>>("seconds");
    QTest::addColumn<QString>("rate");
    // The thermometer's passes: the pause of 60 ms and the reply.
    QTest::newRow("passes 68 ms apart") << QList<double>{0, 0.068, 0.136, 0.204, 0.272} << "15";
    QTest::newRow("a second run appended") << QList<double>{0, 0.068, 0.136, 0.204, 0, 0.068, 0.136} << "15";
    QTest::newRow("a pause within the run") << QList<double>{0, 0.1, 0.2, 30.2, 30.3} << "10";
    QTest::newRow("a reading every 10 s: the slowest rate") << QList<double>{0, 10, 20} << "1";
    QTest::newRow("passes closer than the times tell") << QList<double>{0, 0, 0, 0.001} << "1000";
    QTest::newRow("one reading") << QList<double>{0} << "1";
}

void SessionTest::sampleRate()
{
    QFETCH(QList<double>, seconds);
    QFETCH(QString, rate);
    QTemporaryDir dir;
    QByteArray contents = voltHeaderLine;
    for (const double second : seconds)
        contents += QByteArray(oneReading).replace(",0.000,", "," + QByteArray::number(second, 'f', 3) + ",");
    const QString csv = dir.filePath(QStringLiteral("v.csv"));
    writeFile(csv, contents);
    const QString sr = dir.filePath(QStringLiteral("out.sr"));
    const ConversionReport report = convertToSession(csv, sr);
    QCOMPARE(report.failure, QString());
    QCOMPARE(report.rows, seconds.size());
    QCOMPARE(sessionFacts(sr).value(QStringLiteral("Samplerate")), rate);
}

void SessionTest::refusals_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("failure");
    QTest::newRow("other columns") << QByteArray("a,b\r\n1,2\r\n") << "out.sr" << "attese le colonne di uno di questi:";
    QTest::newRow("no readings") << voltHeaderLine << "out.sr" << "non ha letture";
    QTest::newRow("empty file") << QByteArray() << "out.sr" << "non ha un'intestazione: non è una registrazione";
    QTest::newRow("output is the recording") << QByteArray("a\r\n") << "in.csv" << "è la registrazione stessa";
    QTest::newRow("output folder missing") << voltHeaderLine + oneReading << "none/out.sr" << "non riesco a scrivere nella cartella di ";
}

void SessionTest::refusals()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, output);
    QFETCH(QString, failure);
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("in.csv"));
    writeFile(csv, contents);
    const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    const Run converted = run(QStringLiteral(STATION_RECORDS_PROGRAM), {QStringLiteral("sr"), csv, dir.filePath(output)});
    QCOMPARE(converted.status, 1);
    QVERIFY2(converted.errors.startsWith("station-records: ") && converted.errors.contains(failure.toUtf8()), converted.errors);
    // Nothing is left behind, and the recording is untouched.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), before);
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), contents);
}

QTEST_MAIN(SessionTest)
#include "sessiontest.moc"
