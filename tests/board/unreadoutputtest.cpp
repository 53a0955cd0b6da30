#include <QByteArray>
#include <QDeadlineTimer>
#include <QTemporaryFile>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr int Wait = 5000; // ms; every wait of these tests is bounded by it

// A pipe whose reading end the test holds and reads only when it chooses.
struct Pipe
{
    Pipe()
    {
        if (::pipe2(ends, O_CLOEXEC) == 0) {
            ::fcntl(ends[0], F_SETFL, O_NONBLOCK);
            // One page: the trips fill it however fast or slow the board prints (a checked build).
            ::fcntl(ends[1], F_SETPIPE_SZ, 4096);
        }
    }
    ~Pipe()
    {
        for (const int end : ends)
            if (end >= 0)
                ::close(end);
    }
    // All that waits in the pipe now.
    QByteArray drain() const
    {
        QByteArray bytes;
        char buffer[4096];
        for (ssize_t length; (length = ::read(ends[0], buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, length);
        return bytes;
    }
    // Reads until text came, or a wait gave up.
    QByteArray readUntil(const QByteArray &text) const
    {
        QByteArray bytes;
        const QDeadlineTimer deadline(Wait);
        while (!bytes.contains(text) && !deadline.hasExpired()) {
            pollfd ready{ends[0], POLLIN, 0};
            ::poll(&ready, 1, int(deadline.remainingTime()));
            bytes += drain();
        }
        return bytes;
    }

    int ends[2] = {-1, -1};
};

// station-board with its standard output and error on pipes that nobody reads.
class UnreadBoard
{
public:
    explicit UnreadBoard(const QList<QByteArray> &options)
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out.ends[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, err.ends[1], STDERR_FILENO);
        QList<QByteArray> arguments{STATION_BOARD_PROGRAM, "--card", "rt2041"};
        arguments += options;
        std::vector<char *> argv;
        for (QByteArray &argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, STATION_BOARD_PROGRAM, &actions, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        const QByteArray first = out.readUntil("\n");
        if (first.startsWith("station-board: /dev/"))
            m_line = ::open(first.mid(15, first.indexOf('\n') - 15).constData(), O_RDWR | O_NOCTTY);
    }
    ~UnreadBoard()
    {
        if (m_line >= 0)
            ::close(m_line);
        if (m_pid > 0 && ::waitpid(m_pid, nullptr, WNOHANG) == 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    bool started() const { return m_line >= 0; }

    // Sends bytes and waits for the one reply a read gives; false when none came in time.
    bool roundTrip(const QByteArray &bytes)
    {
        if (::write(m_line, bytes.constData(), size_t(bytes.size())) != bytes.size())
            return false;
        pollfd ready{m_line, POLLIN, 0};
        char reply = 0;
        return ::poll(&ready, 1, Wait) == 1 && ::read(m_line, &reply, 1) == 1;
    }
    // Sends SIGTERM; the exit status, or -1 when the board did not end in time.
    int stop()
    {
        ::kill(m_pid, SIGTERM);
        const QDeadlineTimer deadline(Wait);
        int status = 0;
        while (::waitpid(m_pid, &status, WNOHANG) == 0 && !deadline.hasExpired())
            QTest::qSleep(10);
        if (!WIFEXITED(status) && !WIFSIGNALED(status))
            return -1;
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    Pipe out;
    Pipe err;

private:
    pid_t m_pid = -1;
    int m_line = -1;
};

} // namespace

// Output that nobody reads never stops the board: its line answers, its stop signals end it,
// and what could not be written is counted and told when the output flows again.
class UnreadOutputTest : public QObject
{
    Q_OBJECT

private slots:
    void unreadOutputNeverStopsTheLine_data();
    void unreadOutputNeverStopsTheLine();
    void aFileSharedWithTheShellKeepsItsOrder();
};

void UnreadOutputTest::unreadOutputNeverStopsTheLine_data()
{
    QTest::addColumn<QList<QByteArray>>("options");
    QTest::addColumn<bool>("traced"); // whose output is lost: the trace's, else the card's
    QTest::newRow("the card's changes on standard output") << QList<QByteArray>{} << false;
    QTest::newRow("the byte trace on standard error") << QList<QByteArray>{"--trace"} << true;
}

void UnreadOutputTest::unreadOutputNeverStopsTheLine()
{
    QFETCH(QList<QByteArray>, options);
    QFETCH(bool, traced);
    UnreadBoard board(options);
    QVERIFY(board.started());
    QVERIFY(board.roundTrip(QByteArray::fromRawData("\x00\xFF\x02", 3))); // port A drives the LEDs
    // Each trip changes the LEDs and is traced: far more than a pipe holds.
    for (int trip = 0; trip < 4000; ++trip) {
        const char bytes[] = {4, char(trip & 0xFF), 2};
        QVERIFY2(board.roundTrip(QByteArray(bytes, 3)), qPrintable(QStringLiteral("no reply to trip %1").arg(trip)));
    }
    // The board may tell as soon as the first room appears, even while the pipes are emptied.
    const QByteArray emptied = traced ? (board.out.drain(), board.err.drain()) : (board.err.drain(), board.out.drain());
    QVERIFY(board.roundTrip(QByteArray::fromRawData("\x04\x55\x02", 3)));
    QByteArray told = emptied;
    if (!told.contains(" lines of output lost"))
        told += (traced ? board.err : board.out).readUntil(" lines of output lost");
    QVERIFY2(told.contains(" lines of output lost: nobody read them\n"), told.constData());
    QCOMPARE(board.stop(), 0);
}

// { echo before; station-board; echo after; } > file: the board writes where the shell left the
// file, and the shell goes on after the board's last line.
void UnreadOutputTest::aFileSharedWithTheShellKeepsItsOrder()
{
    QTemporaryFile file;
    QVERIFY(file.open());
    const int output = ::open(file.fileName().toLocal8Bit().constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    QVERIFY(output >= 0);
    QCOMPARE(::write(output, "before\n", 7), 7);
    Pipe input;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input.ends[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    char program[] = STATION_BOARD_PROGRAM;
    char *argv[] = {program, nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    QCOMPARE(spawned, 0);
    QCOMPARE(::write(input.ends[1], "quit\n", 5), 5);
    int status = -1;
    QCOMPARE(::waitpid(pid, &status, 0), pid);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QCOMPARE(::write(output, "after\n", 6), 6);
    ::close(output);

    const QByteArray written = file.readAll();
    QVERIFY2(written.startsWith("before\nstation-board: /dev/") && written.endsWith("\nafter\n"), written.constData());
}

QTEST_GUILESS_MAIN(UnreadOutputTest)
#include "unreadoutputtest.moc"
