#include "qtserialline.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

using namespace station;

namespace {

// The controlling side of a pseudo-terminal, written without blocking; its other side is the device.
class PseudoTerminal
{
public:
    PseudoTerminal()
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (m_master >= 0 && ::grantpt(m_master) == 0 && ::unlockpt(m_master) == 0)
            m_device = QFile::decodeName(::ptsname(m_master));
    }
    ~PseudoTerminal()
    {
        if (m_master >= 0)
            ::close(m_master);
    }
    QString device() const { return m_device; }
    // Writes as much of bytes as the terminal takes now.
    qint64 offer(const QByteArray &bytes) const
    {
        const ssize_t written = ::write(m_master, bytes.constData(), static_cast<size_t>(bytes.size()));
        return written < 0 ? 0 : written;
    }

private:
    int m_master = -1;
    QString m_device;
};

// A line on port 2, named by device.
void pointPortAt(QtSerialLine &line, const QString &device)
{
    qputenv("STATION_COM2", QFile::encodeName(device));
    line.setCommPort(2);
    line.setSettings(QStringLiteral("2400,N,8,1"));
}

} // namespace

class QtSerialLineTest : public QObject
{
    Q_OBJECT

private slots:
    void floodIsKeptWithinTheBound();
    void waitingForInputTakesWhatTheDriverHolds();
    void secondNameOfABusyPortIsBusy_data();
    void secondNameOfABusyPortIsBusy();
    void closingGivesTheDeviceItsSettingsBack();
};

void QtSerialLineTest::floodIsKeptWithinTheBound()
{
    PseudoTerminal terminal;
    QVERIFY(!terminal.device().isEmpty());
    QtSerialLine line;
    pointPortAt(line, terminal.device());
    QVERIFY(line.setPortOpen(true));

    // Far more than the bound, first byte 7: the writer is held back once the program stops taking.
    QByteArray flood(4 * 1024 * 1024, char(0x55));
    flood[0] = 7;
    qint64 offered = 0;
    int stalledRounds = 0;
    while (offered < flood.size() && stalledRounds < 50) {
        const qint64 taken = terminal.offer(flood.mid(offered, 64 * 1024));
        offered += taken;
        stalledRounds = taken > 0 ? 0 : stalledRounds + 1;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QVERIFY2(offered < flood.size(), "the whole flood was taken in");
    QVERIFY(line.inBufferCount() > 0);
    QVERIFY(line.inBufferCount() <= QtSerialLine::ReceiveBufferBytes);

    // What was kept is the start of the stream, and reading makes room for more.
    const QByteArray kept = line.input();
    QCOMPARE(kept.at(0), char(7));
    QTRY_VERIFY(line.inBufferCount() > 0);
    QVERIFY(line.inBufferCount() <= QtSerialLine::ReceiveBufferBytes);
}

void QtSerialLineTest::waitingForInputTakesWhatTheDriverHolds()
{
    PseudoTerminal terminal;
    QVERIFY(!terminal.device().isEmpty());
    QtSerialLine line;
    pointPortAt(line, terminal.device());
    QVERIFY(line.setPortOpen(true));
    QVERIFY(!line.waitForInput(std::chrono::milliseconds(0)));

    // No event loop runs: only the wait brings the bytes into the port.
    QCOMPARE(terminal.offer(QByteArray("\x55\xa5", 2)), 2);
    QVERIFY(line.waitForInput(std::chrono::seconds(5)));
    QCOMPARE(line.inBufferCount(), 2);
    QCOMPARE(line.input(), QByteArray("\x55\xa5", 2));
    QVERIFY(!line.waitForInput(std::chrono::milliseconds(0)));
}

void QtSerialLineTest::secondNameOfABusyPortIsBusy_data()
{
    QTest::addColumn<bool>("firstByLink");
    QTest::newRow("first by a link, second by the device") << true;
    QTest::newRow("first by the device, second by a link") << false;
}

// Root passes the terminal's exclusive mode: only the shared lock file keeps the second program out.
void QtSerialLineTest::secondNameOfABusyPortIsBusy()
{
    QFETCH(bool, firstByLink);
    PseudoTerminal terminal;
    QVERIFY(!terminal.device().isEmpty());
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("board"));
    QVERIFY(QFile::link(terminal.device(), link));

    QtSerialLine first;
    pointPortAt(first, firstByLink ? link : terminal.device());
    QVERIFY(first.setPortOpen(true));
    QtSerialLine second;
    pointPortAt(second, firstByLink ? terminal.device() : link);
    QVERIFY(!second.setPortOpen(true));
    QCOMPARE(second.fault(), LineFault::Busy);
    // The message names the device as the user wrote it.
    QCOMPARE(second.deviceName(), firstByLink ? terminal.device() : link);

    first.setPortOpen(false);
    QVERIFY(second.setPortOpen(true));
}

// A terminal used as the line (STATION_COM2=/dev/tty) is the user's again after the program.
void QtSerialLineTest::closingGivesTheDeviceItsSettingsBack()
{
    PseudoTerminal terminal;
    QVERIFY(!terminal.device().isEmpty());
    const int device = ::open(QFile::encodeName(terminal.device()).constData(), O_RDWR | O_NOCTTY);
    QVERIFY(device >= 0);
    termios before {};
    QCOMPARE(::tcgetattr(device, &before), 0);
    ::cfsetspeed(&before, B9600);
    before.c_lflag |= ICANON | ECHO;
    QCOMPARE(::tcsetattr(device, TCSANOW, &before), 0);

    QtSerialLine line;
    pointPortAt(line, terminal.device());
    QVERIFY(line.setPortOpen(true));
    termios open {};
    QCOMPARE(::tcgetattr(device, &open), 0);
    QCOMPARE(::cfgetospeed(&open), speed_t(B2400));
    QVERIFY(!(open.c_lflag & ICANON));
    QVERIFY(line.setPortOpen(false));
    termios after {};
    QCOMPARE(::tcgetattr(device, &after), 0);
    QCOMPARE(::cfgetospeed(&after), speed_t(B9600));
    QCOMPARE(after.c_lflag & (ICANON | ECHO), tcflag_t(ICANON | ECHO));
    ::close(device);
}

QTEST_GUILESS_MAIN(QtSerialLineTest)
#include "qtseriallinetest.moc"
