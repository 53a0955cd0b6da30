/*
 * Starts the built programs as child processes without a display and checks their exit status,
 * standard output and standard error. One group of tests covers command lines that are answered
 * without a window, with status 0 for an answer and 2 for a usage error. The other covers windows
 * that cannot open, which must end in status 1 and a single line of explanation. Both go through
 * runWithoutDisplay, which collects the outcome in a Run, and the programs must already stand in
 * STATION_PROGRAM_DIR.
 */
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

namespace {

// The starting values describe a failed run. They are handed back unchanged when a program does
// not finish, so checks for a normal exit or an expected status then fail.
struct Run
{
    int status = -1;
    QProcess::ExitStatus exit = QProcess::CrashExit;
    QString out;
    QString err;
};

// Runs a program with the arguments, in an environment without any display.
Run runWithoutDisplay(const QString &program, const QStringList &arguments,
                      const QMap<QString, QString> &extraEnvironment = {})
{
    // The rest of the system environment is kept; the variables that could lead Qt to a display or
    // a platform plugin are taken out.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(variable));
    // Insertion follows the removal, so a test can put QT_QPA_PLATFORM back with a value of its
    // own.
    for (auto it = extraEnvironment.begin(); it != extraEnvironment.end(); ++it)
        environment.insert(it.key(), it.value());
    QProcess process;
    process.setProcessEnvironment(environment);
    // The slash is joined to the directory at compile time, so STATION_PROGRAM_DIR has to be a
    // string literal.
    process.start(QStringLiteral(STATION_PROGRAM_DIR "/") + program, arguments);
    Run run;
    // False comes back after 30 seconds, but also when the program could not be started. Killing
    // and then waiting lets the child end before the QProcess is destroyed.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // An exit code means something only after a normal exit, which is why the exit kind is kept
    // beside it.
    run.status = process.exitCode();
    run.exit = process.exitStatus();
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// Each name gets its own seven rows in answersWithoutDisplay_data, so a program added here is
// covered by them at once.
const QStringList Programs = {"rt2041", "rt2043", "rt2045", "rt2047", "rt2049"};

} // namespace

class CommandLineTest : public QObject
{
    Q_OBJECT

private slots:
    void answersWithoutDisplay_data();
    void answersWithoutDisplay();
    void helpNamesTheChosenDevice();
    void windowWithoutDisplay_data();
    void windowWithoutDisplay();
};

void CommandLineTest::answersWithoutDisplay_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    // Each of the outParts must occur in standard output. An empty errPart demands silence on
    // standard error, while a filled one demands that standard output stay empty.
    QTest::addColumn<QStringList>("outParts");
    QTest::addColumn<QString>("errPart");
    for (const QString &program : Programs) {
        const QByteArray name = program.toLatin1();
        QTest::newRow(name + " --help") << program << QStringList{"--help"} << 0
                                        << QStringList{program + " drives", "STATION_COM1", "STATION_COM2",
                                                       "1 for COM1 or 2 for COM2", "--version"}
                                        << QString();
        QTest::newRow(name + " -h") << program << QStringList{"-h"} << 0 << QStringList{"--help"} << QString();
        // The newline belongs to the expected text: a longer version that merely begins the same
        // way does not match.
        QTest::newRow(name + " --version") << program << QStringList{"--version"} << 0
                                           << QStringList{program + " " STATION_VERSION "\n"} << QString();
        // The line break inside the expected part ties the hint to the line directly after the
        // message.
        QTest::newRow(name + " --bogus") << program << QStringList{"--bogus"} << 2 << QStringList{}
                                         << "'bogus'.\nTry --help";
        QTest::newRow(name + " extra") << program << QStringList{"extra"} << 2 << QStringList{}
                                       << "'extra'\nTry --help";
        // Qt's own options are accepted beside an answered one.
        QTest::newRow(name + " -style and --version") << program << QStringList{"-style", "Fusion", "--version"} << 0
                                                      << QStringList{program + " " STATION_VERSION "\n"} << QString();
        QTest::newRow(name + " -platform without value") << program << QStringList{"-platform"} << 2
                                                         << QStringList{} << "Try --help";
    }
}

void CommandLineTest::answersWithoutDisplay()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QStringList, outParts);
    QFETCH(QString, errPart);
    const Run run = runWithoutDisplay(program, arguments);
    // A crash is ruled out first, since the status says nothing about a program that did not exit
    // by itself.
    QCOMPARE(run.exit, QProcess::NormalExit);
    QCOMPARE(run.status, status);
    for (const QString &part : outParts)
        QVERIFY2(run.out.contains(part), qPrintable(run.out));
    if (errPart.isEmpty()) {
        QCOMPARE(run.err, QString());
    } else {
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.startsWith(program + ": ") && run.err.contains(errPart), qPrintable(run.err));
    }
}

void CommandLineTest::helpNamesTheChosenDevice()
{
    // STATION_COM1 is passed as an empty value rather than left out, and the help must still call
    // it not set. Giving both variables also overrides whatever the system environment holds for
    // them.
    const Run run = runWithoutDisplay("rt2049", {"--help"}, {{"STATION_COM2", "/dev/ttyUSB7"}, {"STATION_COM1", ""}});
    QCOMPARE(run.status, 0);
    QVERIFY2(run.out.contains("COM2: /dev/ttyUSB7 (chosen by STATION_COM2)"), qPrintable(run.out));
    QVERIFY2(run.out.contains("(STATION_COM1 is not set)"), qPrintable(run.out));
}

void CommandLineTest::windowWithoutDisplay_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    // Becomes QT_QPA_PLATFORM in the child; an empty value leaves the variable unset.
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no display variable") << "rt2041" << QStringList{} << QString() << "DISPLAY and WAYLAND_DISPLAY";
    QTest::newRow("plugin that does not exist") << "rt2045" << QStringList{} << "nosuchplatform"
                                                << "nosuchplatform: plugin not installed";
    QTest::newRow("plugin named on the command line") << "rt2047" << QStringList{"-platform", "nosuchplatform"}
                                                      << QString() << "nosuchplatform: plugin not installed";
    // Relies on no X server answering at display 97 on the machine that runs the test.
    QTest::newRow("display that does not answer") << "rt2049" << QStringList{"-platform", "xcb:display=:97"}
                                                  << QString() << "does not start: xcb: could not connect to display";
    // Qt takes the semicolon as a separator between platforms to try in turn, and the message must
    // give a reason for both, in that order.
    QTest::newRow("each platform of a list") << "rt2043" << QStringList{} << "nosuchplatform;xcb:display=:97"
                                             << "does not start: nosuchplatform: plugin not installed; xcb: could not connect";
}

void CommandLineTest::windowWithoutDisplay()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, platform);
    QFETCH(QString, reason);
    QMap<QString, QString> environment;
    if (!platform.isEmpty())
        environment.insert("QT_QPA_PLATFORM", platform);
    const Run run = runWithoutDisplay(program, arguments, environment);
    QCOMPARE(run.exit, QProcess::NormalExit); // not Qt's abort
    // Distinct from status 2, which the programs give for a wrong command line.
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.startsWith(program + ": cannot open a window: "), qPrintable(run.err));
    QVERIFY2(run.err.contains(reason), qPrintable(run.err));
    // One newline means the explanation is the whole of standard error, with no further lines from
    // Qt around it.
    QCOMPARE(run.err.count('\n'), 1);
}

// Creates a QCoreApplication, so the test itself needs no display either.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "commandlinetest.moc"
