/*
 * Checks that SIGTERM, SIGHUP and SIGINT lead to an orderly end and that writing to a closed pipe
 * is an ordinary error. The first tests raise signals in the test process itself and count calls
 * of the function given to setEnd, which run later from the event loop. The last one starts a real
 * program, signals it from outside and judges it by its exit status and its messages.
 */
#include "programsignals.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <unistd.h>

using namespace station;

// Every end of a program takes its window's way out, and a reader that goes away kills nothing.
class ProgramEndTest : public QObject
{
    Q_OBJECT

private slots:
    void endSignalsRunTheEndFromTheEventLoop_data();
    void endSignalsRunTheEndFromTheEventLoop();
    void aSignalBeforeTheWindowWaitsForIt();
    void aReaderThatGoesAwayIsAWriteFailure();
    void aProgramEndedBySignalSaysWhatItRecorded_data();
    void aProgramEndedBySignalSaysWhatItRecorded();
};

void ProgramEndTest::endSignalsRunTheEndFromTheEventLoop_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
    QTest::newRow("SIGINT") << SIGINT;
}

void ProgramEndTest::endSignalsRunTheEndFromTheEventLoop()
{
    QFETCH(int, signalNumber);
    ProgramSignals programSignals;
    int ends = 0;
    programSignals.setEnd([&ends] { ++ends; });
    // raise returns after the handler has run, so the next line sees what the handler itself did.
    QCOMPARE(::raise(signalNumber), 0);
    QCOMPARE(ends, 0); // not inside the handler
    QTRY_COMPARE(ends, 1);
}

void ProgramEndTest::aSignalBeforeTheWindowWaitsForIt()
{
    ProgramSignals programSignals;
    // No end function is set yet: the signal has to be remembered until setEnd supplies one.
    QCOMPARE(::raise(SIGTERM), 0);
    int ends = 0;
    programSignals.setEnd([&ends] { ++ends; });
    QTRY_COMPARE(ends, 1);
}

void ProgramEndTest::aReaderThatGoesAwayIsAWriteFailure()
{
    // Nothing calls this object, but it must live through the write: under the default action of
    // SIGPIPE the write would kill the test process.
    const ProgramSignals programSignals;
    int ends[2];
    QCOMPARE(::pipe(ends), 0);
    ::close(ends[0]);
    errno = 0;
    QCOMPARE(::write(ends[1], "x", 1), ssize_t(-1));
    QCOMPARE(errno, EPIPE);
    ::close(ends[1]);
}

void ProgramEndTest::aProgramEndedBySignalSaysWhatItRecorded_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
    QTest::newRow("SIGINT") << SIGINT;
}

void ProgramEndTest::aProgramEndedBySignalSaysWhatItRecorded()
{
    QFETCH(int, signalNumber);
    QTemporaryDir dir;
    const QString record = dir.filePath(QStringLiteral("r.csv"));
    const QString trace = dir.filePath(QStringLiteral("t.txt"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(STATION_PROGRAM_DIR "/rt2045"), {"--record", record, "--trace", trace});
    QVERIFY(program.waitForStarted());
    // The record's header is written after the program took its signals, before its window.
    QTRY_VERIFY_WITH_TIMEOUT(QFile(record).size() > 0, 30000);
    QCOMPARE(::kill(pid_t(program.processId()), signalNumber), 0);
    QVERIFY2(program.waitForFinished(30000), "the signal did not end the program");
    // QProcess reports death by an unhandled signal as CrashExit, so this shows that the program
    // left through its own code.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    const QString err = QString::fromLocal8Bit(program.readAllStandardError());
    // The file already holds its header at this point; a count of 0 shows that the header is not a
    // row.
    QVERIFY2(err.contains(QStringLiteral("rt2045: 0 rows written to %1\n").arg(record)), qPrintable(err));
    QVERIFY2(err.contains(QStringLiteral("rt2045: 0 trace lines written to %1\n").arg(trace)), qPrintable(err));
}

QTEST_MAIN(ProgramEndTest)
#include "programendtest.moc"
