#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr int Wait = 5000; // ms; every wait of these tests is bounded by it

const QString NoWindow = QStringLiteral("station-board: no window: the display platform does not start: ");
const QString ConsoleAlone = QStringLiteral("; the board runs with the console alone");

// The reply to one read of port B over the board's line; -1 when none came in time.
int readPortB(const QString &slavePath)
{
    const int line = ::open(slavePath.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    if (line < 0)
        return -1;
    unsigned char reply = 0;
    pollfd ready{line, POLLIN, 0};
    const bool answered = ::write(line, "\x03", 1) == 1 && ::poll(&ready, 1, Wait) == 1 && ::read(line, &reply, 1) == 1;
    ::close(line);
    return answered ? reply : -1;
}

} // namespace

// station-board --window where the display platform cannot start: it says which and why in one
// line and serves its line with the console alone, as ./station run expects of it.
class WindowStartTest : public QObject
{
    Q_OBJECT

private slots:
    void windowOrConsoleAlone_data();
    void windowOrConsoleAlone();
};

void WindowStartTest::windowOrConsoleAlone_data()
{
    QTest::addColumn<QStringList>("environment"); // over the tests' own, with XDG_RUNTIME_DIR an empty folder
    QTest::addColumn<QString>("reason");          // empty: the window starts, nothing is told

    QTest::newRow("a platform that starts") << QStringList{"QT_QPA_PLATFORM=offscreen"} << "";
    QTest::newRow("a platform whose plugin is missing")
        << QStringList{"QT_QPA_PLATFORM=nosuchplatform"} << "nosuchplatform: plugin not installed";
    QTest::newRow("Wayland without a compositor")
        << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=station-no-compositor"} << "wayland: ";
    QTest::newRow("X11 without a server") << QStringList{"QT_QPA_PLATFORM=xcb", "DISPLAY=:9731"} << "xcb: ";
}

void WindowStartTest::windowOrConsoleAlone()
{
    QFETCH(QStringList, environment);
    QFETCH(QString, reason);
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    variables.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    for (const QString &variable : environment)
        variables.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
    QProcess board;
    board.setProcessEnvironment(variables);
    board.start(QStringLiteral(STATION_BOARD_PROGRAM), {QStringLiteral("--card"), QStringLiteral("rt2041"), QStringLiteral("--window")});

    // The first line names the pseudo-terminal whether or not the window came.
    const QDeadlineTimer deadline(Wait);
    while (!board.canReadLine() && board.waitForReadyRead(int(deadline.remainingTime()))) {
    }
    const QString first = QString::fromLocal8Bit(board.readLine()).trimmed();
    QVERIFY2(first.startsWith(QLatin1String("station-board: /dev/")), qPrintable(first));
    board.write("switches 165\nports\n");
    while (!board.readAll().contains("porta B:") && board.waitForReadyRead(int(deadline.remainingTime()))) {
    }
    QCOMPARE(readPortB(first.mid(15)), 165);

    board.write("quit\n");
    QVERIFY(board.waitForFinished(Wait));
    QCOMPARE(board.exitStatus(), QProcess::NormalExit);
    QCOMPARE(board.exitCode(), 0);
    const QStringList told = QString::fromLocal8Bit(board.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (reason.isEmpty()) {
        // Qt's own warnings of a platform that starts pass, as they do for the programs.
        QVERIFY2(!told.join(QLatin1Char('\n')).contains(QLatin1String("no window")), qPrintable(told.join(QLatin1Char('\n'))));
        return;
    }
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().startsWith(NoWindow + reason) && told.first().endsWith(ConsoleAlone), qPrintable(told.first()));
}

QTEST_GUILESS_MAIN(WindowStartTest)
#include "windowstarttest.moc"
