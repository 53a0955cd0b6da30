#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <optional>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

constexpr int Wait = 5000; // ms; every wait of these tests is bounded by it

// station-board run as the programs meet it: a process with a pseudo-terminal.
class Board
{
public:
    explicit Board(const QStringList &arguments, QProcess::ProcessChannelMode channels = QProcess::SeparateChannels)
    {
        m_process.setProcessChannelMode(channels);
        m_process.start(QStringLiteral(STATION_BOARD_PROGRAM), arguments);
    }
    ~Board()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(Wait);
        }
    }

    QProcess &process() { return m_process; }

    // The next line of standard output; empty when none came in time.
    QString nextLine()
    {
        const QDeadlineTimer deadline(Wait);
        while (!m_process.canReadLine() && !deadline.hasExpired()
               && m_process.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
        }
        if (!m_process.canReadLine())
            return {};
        m_seen << QString::fromUtf8(m_process.readLine()).trimmed();
        return m_seen.last();
    }
    // Reads up to the line that starts with start; false when it did not come in time.
    bool waitForLine(const QString &start)
    {
        for (QString line = nextLine(); !line.isEmpty(); line = nextLine()) {
            if (line.startsWith(start))
                return true;
        }
        return false;
    }
    // The last line read so far that starts with start.
    QString lastLine(const QString &start) const
    {
        for (auto line = m_seen.crbegin(); line != m_seen.crend(); ++line) {
            if (line->startsWith(start))
                return *line;
        }
        return {};
    }
    qsizetype countLines(const QString &start) const
    {
        return std::count_if(m_seen.cbegin(), m_seen.cend(), [&start](const QString &line) { return line.startsWith(start); });
    }
    qsizetype countLinesWith(const QString &text) const
    {
        return std::count_if(m_seen.cbegin(), m_seen.cend(), [&text](const QString &line) { return line.contains(text); });
    }
    QString slavePath()
    {
        const QString line = nextLine();
        return line.startsWith(QLatin1String("station-board: /dev/")) ? line.mid(15) : QString();
    }
    // Typed lines take effect in order: once the ports are listed, the lines before are done,
    // and so is what the board took from the line before that.
    bool type(const QStringList &lines)
    {
        for (const QString &line : lines + QStringList{QStringLiteral("ports")})
            m_process.write((line + QLatin1Char('\n')).toUtf8());
        return waitForLine(QStringLiteral("porta B:"));
    }

private:
    QProcess m_process;
    QStringList m_seen;
};

bool openLine(QSerialPort &port, const QString &path)
{
    port.setPortName(path);
    port.setBaudRate(QSerialPort::Baud2400);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
    return port.open(QIODevice::ReadWrite);
}

void send(QSerialPort &port, const QList<int> &bytes)
{
    for (int byte : bytes)
        port.write(QByteArray(1, static_cast<char>(byte)));
    port.flush();
}

QByteArray receive(QSerialPort &port, qsizetype count)
{
    const QDeadlineTimer deadline(Wait);
    QByteArray bytes = port.readAll();
    while (bytes.size() < count && !deadline.hasExpired()) {
        port.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
        bytes += port.readAll();
    }
    return bytes;
}

// A pseudo-terminal that no board holds, as a terminal window or a later program would have it.
class ForeignTerminal
{
public:
    ForeignTerminal() : m_master(posix_openpt(O_RDWR | O_NOCTTY))
    {
        if (m_master >= 0 && grantpt(m_master) == 0 && unlockpt(m_master) == 0)
            m_slavePath = QString::fromLocal8Bit(ptsname(m_master));
    }
    ~ForeignTerminal()
    {
        if (m_master >= 0)
            ::close(m_master);
    }
    const QString &slavePath() const { return m_slavePath; }

private:
    int m_master;
    QString m_slavePath;
};

QString finishedWith(Board &board, int *exitCode)
{
    if (!board.process().waitForFinished(Wait))
        return QStringLiteral("<still running>");
    *exitCode = board.process().exitCode();
    return QString::fromLocal8Bit(board.process().readAllStandardError());
}

// A program's end of the line as a plain descriptor that never blocks, closed with the object.
class RawLine
{
public:
    explicit RawLine(const QString &path) : m_fd(::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK)) {}
    ~RawLine() { close(); }
    bool isOpen() const { return m_fd >= 0; }
    void close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    // Writes byte until the line takes no more, or limit bytes; how many it took.
    qsizetype fill(char byte, qsizetype limit)
    {
        const QByteArray block(512, byte);
        qsizetype taken = 0;
        while (taken < limit) {
            const ssize_t written = ::write(m_fd, block.constData(), static_cast<size_t>(block.size()));
            if (written <= 0)
                break;
            taken += written;
        }
        return taken;
    }
    // Reads until count bytes came or a wait gives up.
    QByteArray read(qsizetype count)
    {
        QByteArray bytes;
        const QDeadlineTimer deadline(Wait);
        char buffer[4096];
        while (bytes.size() < count && !deadline.hasExpired()) {
            const ssize_t length = ::read(m_fd, buffer, sizeof buffer);
            if (length > 0)
                bytes.append(buffer, length);
            else
                QTest::qSleep(5);
        }
        return bytes;
    }

private:
    int m_fd;
};

} // namespace

class StationBoardTest : public QObject
{
    Q_OBJECT

private slots:
    void cardOverThePseudoTerminal_data();
    void cardOverThePseudoTerminal();
    void outlivesItsProgramsAndTheEndOfInput();
    void endsCleanly_data();
    void endsCleanly();
    void tracesEveryByte();
    void misbehavesAsItsSeedSays();
    void commandLine_data();
    void commandLine();
    void linkReplacesOnlyWhatABoardCouldOwn_data();
    void linkReplacesOnlyWhatABoardCouldOwn();
    void linkOfAnotherIsNotRemoved();
    void holdsBackAWriterThatDoesNotRead_data();
    void holdsBackAWriterThatDoesNotRead();
    void answersEveryReadOfAFlood();
    void closingTheLineForgetsAHalfCommand_data();
    void closingTheLineForgetsAHalfCommand();
    void dropsATooLongConsoleLine();
    void printsEachAnswerOnce_data();
    void printsEachAnswerOnce();
};

void StationBoardTest::cardOverThePseudoTerminal_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QList<int>>("bytes");
    QTest::addColumn<QString>("show");
    QTest::addColumn<QByteArray>("replies");

    QTest::newRow("power supply") << QStringList{} << QStringList{} << QList<int>{0, 255, 4, 123, 2}
                                  << "uscita 12.3 V  (123)" << QByteArray("\x7B", 1);
    QTest::newRow("power supply, paced") << QStringList{"--card", "rt2049", "--pace"} << QStringList{}
                                         << QList<int>{0, 255, 4, 123, 2, 2} << "uscita 12.3 V  (123)"
                                         << QByteArray("\x7B\x7B", 2);
    QTest::newRow("thermometer") << QStringList{"--card", "rt2045"} << QStringList{"temp 25", "drift 0"}
                                 << QList<int>{0, 0, 1, 255, 5, 1, 2} << "temperatura 25 °C  (178)   relè attivato"
                                 << QByteArray("\xB2", 1);
    QTest::newRow("digital I/O") << QStringList{"--card", "rt2041"} << QStringList{"switches 165"}
                                 << QList<int>{1, 0, 0, 255, 4, 123, 3}
                                 << "LED bit 0-7: 1 1 0 1 1 1 1 0  (123)   DIP bit 0-7: 1 0 1 0 0 1 0 1  (165)" << QByteArray("\xA5", 1);
    QTest::newRow("voltmeter") << QStringList{"--card", "rt2047"} << QStringList{"volt 5"}
                               << QList<int>{1, 255, 5, 11, 0, 0, 2} << "portata 10 V  (codice 11)   tensione 5 V  (128)"
                               << QByteArray("\x80", 1);
    QTest::newRow("stray bytes from the console") << QStringList{} << QStringList{"noise 85", "break"}
                                                  << QList<int>{0, 255, 4, 123, 2} << "uscita 12.3 V  (123)"
                                                  << QByteArray("\x55\x00\x7B", 3);
    QTest::newRow("a reply lost from the console") << QStringList{} << QStringList{"lose"}
                                                   << QList<int>{0, 255, 4, 123, 2, 2} << "uscita 12.3 V  (123)"
                                                   << QByteArray("\x7B", 1);
    QTest::newRow("replies late") << QStringList{"--latency", "20:5", "--pace"} << QStringList{}
                                  << QList<int>{0, 255, 4, 123, 2} << "uscita 12.3 V  (123)" << QByteArray("\x7B", 1);
}

void StationBoardTest::cardOverThePseudoTerminal()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, commands);
    QFETCH(QList<int>, bytes);
    QFETCH(QString, show);
    QFETCH(QByteArray, replies);

    Board board(arguments);
    const QString path = board.slavePath();
    QVERIFY2(!path.isEmpty(), "no pseudo-terminal printed");
    QVERIFY(board.type(commands));
    QSerialPort port;
    QVERIFY2(openLine(port, path), qPrintable(port.errorString()));
    send(port, bytes);
    QCOMPARE(receive(port, replies.size()), replies);
    QVERIFY(board.type({}));
    QCOMPARE(board.lastLine(show.section(QLatin1Char(' '), 0, 0)), show);
}

void StationBoardTest::outlivesItsProgramsAndTheEndOfInput()
{
    Board board({QStringLiteral("--card"), QStringLiteral("rt2049")});
    const QString path = board.slavePath();
    QVERIFY(!path.isEmpty());
    {
        QSerialPort port;
        QVERIFY2(openLine(port, path), qPrintable(port.errorString()));
        send(port, {0, 255, 4, 7});
        QVERIFY(board.waitForLine(QStringLiteral("uscita 0.7 V  (7)")));
    }
    // A console command answered after the closing shows that the board has seen it; a program
    // that opened the line at once could have its first bytes taken for the last one's.
    QVERIFY(board.type({}));
    board.process().closeWriteChannel();
    // The program has closed the line and the input has ended: the board waits for the next
    // program, state kept.
    QSerialPort port;
    QVERIFY2(openLine(port, path), qPrintable(port.errorString()));
    send(port, {2});
    QCOMPARE(receive(port, 1), QByteArray("\x07", 1));
    QCOMPARE(board.process().state(), QProcess::Running);
}

void StationBoardTest::endsCleanly_data()
{
    QTest::addColumn<int>("signalNumber"); // 0: the quit command

    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
    QTest::newRow("SIGQUIT") << int(SIGQUIT);
    QTest::newRow("quit") << 0;
}

void StationBoardTest::endsCleanly()
{
    QFETCH(int, signalNumber);
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString link = directory.filePath(QStringLiteral("board"));
    // Left by a board that was killed: its pseudo-terminal is long gone.
    QVERIFY(QFile::link(QStringLiteral("/dev/pts/999999"), link));

    Board board({QStringLiteral("--card"), QStringLiteral("rt2045"), QStringLiteral("--link"), link});
    const QString path = board.slavePath();
    QVERIFY(!path.isEmpty());
    QCOMPARE(QFileInfo(link).symLinkTarget(), path);
    {
        QSerialPort port;
        QVERIFY2(openLine(port, link), qPrintable(port.errorString()));
        send(port, {0, 0, 2});
        QCOMPARE(receive(port, 1).size(), 1);
    }
    if (signalNumber != 0)
        ::kill(static_cast<pid_t>(board.process().processId()), signalNumber);
    else
        board.process().write("quit\n");
    QVERIFY(board.process().waitForFinished(Wait));
    QCOMPARE(board.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(board.process().exitCode(), 0);
    QVERIFY(!QFileInfo::exists(link) && !QFileInfo(link).isSymLink());
}

void StationBoardTest::tracesEveryByte()
{
    Board board({QStringLiteral("--card"), QStringLiteral("rt2049"), QStringLiteral("--trace")},
                QProcess::MergedChannels);
    const QString path = board.slavePath();
    QVERIFY(!path.isEmpty());
    QSerialPort port;
    QVERIFY2(openLine(port, path), qPrintable(port.errorString()));
    send(port, {9, 4, 2, 2});
    QCOMPARE(receive(port, 1), QByteArray("\x00", 1));
    QStringList trace;
    while (trace.isEmpty() || !trace.last().startsWith(QLatin1String("tx"))) {
        const QString line = board.nextLine();
        QVERIFY2(!line.isEmpty(), qPrintable(trace.join(QLatin1Char('\n'))));
        // The time stamp comes first.
        if (line.contains(QLatin1String(" rx ")) || line.contains(QLatin1String(" tx ")))
            trace << line.section(QLatin1Char(' '), 1);
    }
    const QStringList expected = {
        QStringLiteral("rx   9  ignorato: non è un comando"),
        QStringLiteral("rx   4  WRITE_A"),
        QStringLiteral("rx   2  argomento"),
        QStringLiteral("rx   2  READ_A"),
        QStringLiteral("tx   0  risposta"),
    };
    QCOMPARE(trace, expected);
}

void StationBoardTest::misbehavesAsItsSeedSays()
{
    const auto run = [](QString *told) {
        Board board({QStringLiteral("--noise"), QStringLiteral("1000"), QStringLiteral("--seed"), QStringLiteral("3"),
                     QStringLiteral("--trace")},
                    QProcess::MergedChannels);
        const QString path = board.slavePath();
        QSerialPort port;
        if (path.isEmpty() || !openLine(port, path))
            return QByteArray();
        send(port, {2, 2});
        const QByteArray replies = receive(port, 4);
        while (!told->contains(QLatin1String("disturbo (apposta)"))) {
            const QString line = board.nextLine();
            if (line.isEmpty())
                break;
            *told += line + QLatin1Char('\n');
        }
        return replies;
    };
    QString told;
    const QByteArray replies = run(&told);
    // Each reply led by its stray byte, the same in a second run of the seed.
    QCOMPARE(replies.size(), 4);
    QCOMPARE(replies.at(1), char(0));
    QCOMPARE(replies.at(3), char(0));
    QString toldAgain;
    QCOMPARE(run(&toldAgain), replies);
    QVERIFY2(told.contains(QLatin1String("--seed 3 repeats the run")), qPrintable(told));
    QVERIFY2(told.contains(QLatin1String("disturbo (apposta)")), qPrintable(told));
}

void StationBoardTest::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out"); // expected within standard output
    QTest::addColumn<QString>("err"); // expected within standard error

    const QString tryHelp = QStringLiteral("Try 'station-board --help'");
    QTest::newRow("help names the default card") << QStringList{"--help"} << 0 << "(default: rt2049)" << "";
    QTest::newRow("version") << QStringList{"--version"} << 0 << "station-board 1." << "";
    QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << "" << tryHelp;
    QTest::newRow("missing value") << QStringList{"--card"} << 2 << "" << tryHelp;
    QTest::newRow("extra argument") << QStringList{"--card", "rt2041", "rt2043"} << 2 << "" << "\"rt2043\"";
    QTest::newRow("unknown card") << QStringList{"--card", "rt9999"} << 2 << "" << "rt2041, rt2043";
    QTest::newRow("help names the faults") << QStringList{"--help"} << 0 << "--noise <RATE>" << "";
    QTest::newRow("rate beyond a thousand") << QStringList{"--lose", "1001"} << 2 << "" << "per thousand";
    QTest::newRow("latency not a number") << QStringList{"--latency", "5:x"} << 2 << "" << "MS:JITTER";
    QTest::newRow("seed not a number") << QStringList{"--seed", "-1"} << 2 << "" << "--seed takes";
}

void StationBoardTest::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);

    Board board(arguments);
    int code = -1;
    const QString errors = finishedWith(board, &code);
    QCOMPARE(code, exitCode);
    QVERIFY2(QString::fromLocal8Bit(board.process().readAllStandardOutput()).contains(out), qPrintable(out));
    QVERIFY2(errors.contains(err), qPrintable(errors));
}

void StationBoardTest::linkReplacesOnlyWhatABoardCouldOwn_data()
{
    QTest::addColumn<QString>("standing"); // what stands at the link's path before the board starts
    QTest::addColumn<bool>("replaced");

    QTest::newRow("a regular file") << "file" << false;
    QTest::newRow("a folder") << "folder" << false;
    QTest::newRow("a link to a file") << "link to file" << false;
    QTest::newRow("a live board's link") << "board" << false;
    QTest::newRow("a link to a pseudo-terminal that is gone") << "gone" << true;
    QTest::newRow("a link to a pseudo-terminal no board holds") << "foreign" << true;
}

void StationBoardTest::linkReplacesOnlyWhatABoardCouldOwn()
{
    QFETCH(QString, standing);
    QFETCH(bool, replaced);
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString link = directory.filePath(QStringLiteral("com2"));
    const QString file = directory.filePath(QStringLiteral("notes"));
    QFile notes(file);
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("keep me");
    notes.close();
    const ForeignTerminal foreign;
    QVERIFY(!foreign.slavePath().isEmpty());
    std::optional<Board> first;
    if (standing == QLatin1String("file"))
        QVERIFY(QFile::copy(file, link));
    else if (standing == QLatin1String("folder"))
        QVERIFY(QDir(directory.path()).mkdir(QStringLiteral("com2")));
    else if (standing == QLatin1String("link to file"))
        QVERIFY(QFile::link(file, link));
    else if (standing == QLatin1String("gone"))
        QVERIFY(QFile::link(QStringLiteral("/dev/pts/999999"), link));
    else if (standing == QLatin1String("foreign"))
        QVERIFY(QFile::link(foreign.slavePath(), link));
    else {
        first.emplace(QStringList{QStringLiteral("--link"), link});
        QVERIFY(!first->slavePath().isEmpty());
    }
    const QFileInfo before(link);
    const QString targetBefore = before.symLinkTarget();

    Board board({QStringLiteral("--link"), link});
    if (replaced) {
        const QString path = board.slavePath();
        QVERIFY(!path.isEmpty());
        QCOMPARE(QFileInfo(link).symLinkTarget(), path);
        board.process().write("quit\n");
        QVERIFY(board.process().waitForFinished(Wait));
        QVERIFY(!QFileInfo(link).exists() && !QFileInfo(link).isSymLink());
        return;
    }
    int code = -1;
    const QString errors = finishedWith(board, &code);
    QCOMPARE(code, 2);
    QVERIFY2(errors.contains(link), qPrintable(errors));
    // Left exactly as it was.
    const QFileInfo after(link);
    QCOMPARE(after.isSymLink(), before.isSymLink());
    QCOMPARE(after.isDir(), before.isDir());
    QCOMPARE(after.symLinkTarget(), targetBefore);
    if (after.isFile() && !after.isSymLink()) {
        QFile kept(link);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("keep me"));
    }
    if (first)
        QCOMPARE(first->process().state(), QProcess::Running);
}

void StationBoardTest::linkOfAnotherIsNotRemoved()
{
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString link = directory.filePath(QStringLiteral("com2"));
    Board board({QStringLiteral("--link"), link});
    QVERIFY(!board.slavePath().isEmpty());
    // Someone puts something else at the path while the board runs.
    QVERIFY(QFile::remove(link));
    QVERIFY(QFile::link(QStringLiteral("/dev/null"), link));
    board.process().write("quit\n");
    QVERIFY(board.process().waitForFinished(Wait));
    QCOMPARE(QFileInfo(link).symLinkTarget(), QStringLiteral("/dev/null"));
}

void StationBoardTest::holdsBackAWriterThatDoesNotRead_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("unpaced") << QStringList{"--card", "rt2049"};
    QTest::newRow("paced") << QStringList{"--card", "rt2049", "--pace"};
}

void StationBoardTest::holdsBackAWriterThatDoesNotRead()
{
    QFETCH(QStringList, arguments);
    constexpr qsizetype Flood = 16 << 20;
    Board board(arguments);
    const QString path = board.slavePath();
    QVERIFY(!path.isEmpty());
    {
        RawLine line(path);
        QVERIFY(line.isOpen());
        // READ_A, never read back, offered again each time the board has gone round its loop.
        qsizetype taken = 0;
        for (int round = 0; round < 5; ++round) {
            taken += line.fill(2, Flood);
            QVERIFY(board.type({}));
        }
        QVERIFY2(taken < (1 << 20), qPrintable(QStringLiteral("the board took %1 bytes").arg(taken)));
    }
    // The board has seen the flood's program go before the next one comes.
    QVERIFY(board.type({}));
    // The flood's program has gone: the next one gets the answer to its own read, and only that.
    QSerialPort port;
    QVERIFY2(openLine(port, path), qPrintable(port.errorString()));
    send(port, {0, 255, 4, 42, 2});
    QCOMPARE(receive(port, 1), QByteArray("\x2A", 1));
    QVERIFY(!port.waitForReadyRead(200));
}

void StationBoardTest::answersEveryReadOfAFlood()
{
    Board board({QStringLiteral("--card"), QStringLiteral("rt2049")});
    const QString path = board.slavePath();
    QVERIFY(!path.isEmpty());
    RawLine line(path);
    QVERIFY(line.isOpen());
    const qsizetype taken = line.fill(2, 16 << 20);
    QVERIFY(board.type({}));
    const QByteArray replies = line.read(taken);
    QCOMPARE(replies.size(), taken);
    QCOMPARE(replies.count('\0'), taken);
}

void StationBoardTest::closingTheLineForgetsAHalfCommand_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("stray");

    const QStringList unpaced = {"--card", "rt2049"};
    const QStringList paced = unpaced + QStringList{"--pace"};
    QTest::newRow("DIR_A") << unpaced << 0;
    QTest::newRow("DIR_B") << unpaced << 1;
    QTest::newRow("WRITE_A") << unpaced << 4;
    QTest::newRow("WRITE_B") << unpaced << 5;
    QTest::newRow("WRITE_A, paced") << paced << 4;
}

void StationBoardTest::closingTheLineForgetsAHalfCommand()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, stray);
    Board board(arguments);
    const QString path = board.slavePath();
    QVERIFY(!path.isEmpty());
    {
        QSerialPort port;
        QVERIFY2(openLine(port, path), qPrintable(port.errorString()));
        send(port, {0, 255, 4, 7, stray});
    }
    QVERIFY(board.type({}));
    QSerialPort port;
    QVERIFY2(openLine(port, path), qPrintable(port.errorString()));
    send(port, {2});
    QCOMPARE(receive(port, 1), QByteArray("\x07", 1));
}

void StationBoardTest::dropsATooLongConsoleLine()
{
    Board board({QStringLiteral("--card"), QStringLiteral("rt2041")});
    QVERIFY(!board.slavePath().isEmpty());
    board.process().write(QByteArray(100000, 'x') + "\nswitches 5\n");
    QVERIFY(board.type({}));
    QCOMPARE(board.lastLine(QStringLiteral("riga troppo lunga")), QStringLiteral("riga troppo lunga (oltre 4096 byte): ignorata"));
    QCOMPARE(board.countLines(QStringLiteral("riga troppo lunga")), 1);
    // The next line is whole and runs.
    QCOMPARE(board.lastLine(QStringLiteral("DIP")), QStringLiteral("DIP bit 0-7: 1 0 1 0 0 0 0 0  (5)"));
}

void StationBoardTest::printsEachAnswerOnce_data()
{
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("answer");
    QTest::newRow("thermometer") << "rt2045" << "temp 25" << "temperatura 25 °C  (178)";
    QTest::newRow("voltmeter") << "rt2047" << "volt 3" << "tensione 3 V  (0)";
    QTest::newRow("digital I/O") << "rt2041" << "switches 5" << "DIP bit 0-7: 1 0 1 0 0 0 0 0  (5)";
}

void StationBoardTest::printsEachAnswerOnce()
{
    QFETCH(QString, card);
    QFETCH(QString, command);
    QFETCH(QString, answer);
    Board board({QStringLiteral("--card"), card});
    QVERIFY(!board.slavePath().isEmpty());
    // The same value again changes nothing the card shows and is still answered.
    QVERIFY(board.type({command}));
    QCOMPARE(board.countLinesWith(answer), 1);
    QVERIFY(board.type({command}));
    QCOMPARE(board.countLinesWith(answer), 2);
}

QTEST_GUILESS_MAIN(StationBoardTest)
#include "stationboardtest.moc"
