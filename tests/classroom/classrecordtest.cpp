#include "brokerprocess.h"
#include "cardregistry.h"
#include "classrecorder.h"
#include "filebytes.h"

#include <QDeadlineTimer>
#include <QProcess>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <sys/stat.h>

using namespace station;
using namespace station::test;

namespace {

QJsonObject message(int seq)
{
    return QJsonDocument::fromJson(
               QStringLiteral(R"({"seq":%1,"time":"2026-03-02T09:00:00.000+01:00","seconds":1.5,"byte":32,"range_v":1,"volts":0.125,"display":0.125})")
                   .arg(seq)
                   .toUtf8())
        .object();
}

CardReading reading(int seq)
{
    return cardEntry(Program::RT2047).reading->ofMessage(message(seq));
}

int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

} // namespace

class ClassRecordTest : public QObject
{
    Q_OBJECT

private slots:
    void onlyAFolderOfTheTeachersOwn_data();
    void onlyAFolderOfTheTeachersOwn();
    void noLinkInTheFolderIsFollowed();
    void moreStationsThanOpenFiles();
    void endedByASignalItStillSumsUp();
};

void ClassRecordTest::onlyAFolderOfTheTeachersOwn_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("mode"); // 0: not made before
    QTest::addColumn<bool>("taken");
    QTest::newRow("its own") << "own" << 0755 << true;
    QTest::newRow("made for it") << "new/record" << 0 << true;
    QTest::newRow("others may write") << "shared" << 0777 << false;
    QTest::newRow("its group may write") << "group" << 0775 << false;
    QTest::newRow("others may write, sticky") << "sticky" << 01777 << false;
}

void ClassRecordTest::onlyAFolderOfTheTeachersOwn()
{
    QFETCH(QString, name);
    QFETCH(int, mode);
    QFETCH(bool, taken);
    QTemporaryDir top;
    const QString folder = top.filePath(name);
    if (mode != 0) {
        QVERIFY(QDir().mkdir(folder));
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), mode_t(mode)), 0);
    }
    const QString problem = recordFolderProblem(folder);
    QCOMPARE(problem.isEmpty(), taken);
    if (!taken)
        QVERIFY2(problem.contains(QLatin1String("chmod go-w")), qPrintable(problem));
    struct stat made {};
    QCOMPARE(::stat(QFile::encodeName(folder).constData(), &made), 0);
    if (mode == 0)
        QCOMPARE(made.st_mode & 0777, mode_t(0700));
}

void ClassRecordTest::noLinkInTheFolderIsFollowed()
{
    QTemporaryDir folder;
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("authorized_keys"));
    const QString kept = elsewhere.filePath(QStringLiteral("kept.csv"));
    QFile keptFile(kept);
    QVERIFY(keptFile.open(QIODevice::WriteOnly));
    keptFile.close();
    // A dangling link, and one to a file of the teacher's own.
    QVERIFY(QFile::link(target, folder.filePath(QStringLiteral("banco-1-rt2047.csv"))));
    QVERIFY(QFile::link(kept, folder.filePath(QStringLiteral("banco-2-rt2047.csv"))));
    ClassRecorder recorder(folder.path());
    QStringList alerts;
    recorder.setFailureAlert([&alerts](const QString &file, const QString &why) { alerts << file + ": " + why; });
    recorder.addReading(QStringLiteral("banco-1"), QStringLiteral("rt2047"), reading(1));
    recorder.addReading(QStringLiteral("banco-2"), QStringLiteral("rt2047"), reading(1));
    recorder.addReading(QStringLiteral("banco-3"), QStringLiteral("rt2047"), reading(1));
    recorder.flush();
    QVERIFY(!QFile::exists(target));
    QCOMPARE(contents(kept), QByteArray());
    QCOMPARE(alerts.size(), 2);
    for (const QString &alert : alerts)
        QVERIFY2(alert.contains(QLatin1String("link")), qPrintable(alert));
    QCOMPARE(contents(folder.filePath(QStringLiteral("banco-3-rt2047.csv"))).count('\n'), 2);
}

void ClassRecordTest::moreStationsThanOpenFiles()
{
    rlimit before {};
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &before), 0);
    QTemporaryDir folder;
    constexpr int Stations = 100;
    {
        ClassRecorder recorder(folder.path());
        QStringList alerts;
        recorder.setFailureAlert([&alerts](const QString &file, const QString &why) { alerts << file + ": " + why; });
        // Room for fewer files than there are stations, beyond what the process holds already.
        rlimit tight = before;
        tight.rlim_cur = rlim_t(openDescriptors() + int(ClassRecorder::MostOpenFiles) / 2);
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &tight), 0);
        {
            const auto restore = qScopeGuard([&before] { ::setrlimit(RLIMIT_NOFILE, &before); });
            for (int seq = 1; seq <= 3; ++seq) {
                for (int i = 1; i <= Stations; ++i)
                    recorder.addReading(QStringLiteral("banco-%1").arg(i), QStringLiteral("rt2047"), reading(seq));
            }
            recorder.flush();
            QVERIFY(openDescriptors() <= int(tight.rlim_cur));
        }
        // Fewer files open than stations: each file still takes its header once and every row.
        for (int i = 1; i <= Stations; ++i)
            QCOMPARE(contents(folder.filePath(QStringLiteral("banco-%1-rt2047.csv").arg(i))).count('\n'), 4);
        QVERIFY2(alerts.isEmpty(), qPrintable(alerts.join('\n')));
    }
    // With room enough, nothing is lost.
    QTemporaryDir roomy;
    ClassRecorder recorder(roomy.path());
    for (int seq = 1; seq <= 3; ++seq) {
        for (int i = 1; i <= Stations; ++i)
            recorder.addReading(QStringLiteral("banco-%1").arg(i), QStringLiteral("rt2047"), reading(seq));
    }
    recorder.flush();
    QVERIFY(openDescriptors() <= 64 + int(ClassRecorder::MostOpenFiles));
    for (int i = 1; i <= Stations; ++i)
        QCOMPARE(contents(roomy.filePath(QStringLiteral("banco-%1-rt2047.csv").arg(i))).count('\n'), 4);
}

void ClassRecordTest::endedByASignalItStillSumsUp()
{
    BrokerProcess broker;
    QVERIFY2(broker.start(), qPrintable(broker.failure()));
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("registrazioni"));
    QProcess teacher;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    teacher.setProcessEnvironment(environment);
    teacher.start(QStringLiteral(STATION_CLASS), {QStringLiteral("--broker"), broker.url(), QStringLiteral("--record-dir"), folder});
    QVERIFY(teacher.waitForStarted());
    const QString record = QDir(folder).filePath(QStringLiteral("banco-1-rt2047.csv"));
    // Readings until the window has heard one: it subscribes a moment after it starts.
    const QDeadlineTimer deadline(20000);
    for (int seq = 1; contents(record).count('\n') < 2 && !deadline.hasExpired(); ++seq) {
        const QByteArray payload = QJsonDocument(message(seq)).toJson(QJsonDocument::Compact);
        QProcess::execute(QStringLiteral("mosquitto_pub"), {"-h", "127.0.0.1", "-p", QString::number(broker.port()), "-q", "1",
                                                            "-t", "station/banco-1/rt2047/reading", "-m", QString::fromUtf8(payload)});
        QTest::qWait(200);
    }
    QVERIFY(contents(record).count('\n') >= 2);
    teacher.terminate();
    QVERIFY(teacher.waitForFinished(10000));
    QCOMPARE(teacher.exitStatus(), QProcess::NormalExit);
    const QString told = QString::fromLocal8Bit(teacher.readAllStandardError());
    const qsizetype rows = contents(record).count('\n') - 1;
    QVERIFY2(told.contains(QStringLiteral("%1 rows written to %2").arg(rows).arg(record)), qPrintable(told));
}

QTEST_GUILESS_MAIN(ClassRecordTest)
#include "classrecordtest.moc"
