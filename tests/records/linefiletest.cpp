/*
 * Tries LineFile on real files, links, FIFOs, pipes and devices, and checks the result of opening,
 * the count a write returns, the error text and the bytes left behind. Tests with a _data method
 * run once for each row of the table it fills. SIGPIPE is ignored for the whole run and SIGXFSZ
 * while a size limit stands, so that a failed write comes back as an error and does not end the
 * program.
 */
#include "linefile.h"

#include "filebytes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace station;
using namespace station::test;

namespace {

// Files may grow to limit bytes while it stands; a write beyond is cut short, as on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_before);
        // Past the limit a write raises SIGXFSZ, which by default ends the process; ignored, it
        // lets the write fail with EFBIG.
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit drops. A lowered hard limit could not be raised again without
        // privilege, and the destructor could not restore it.
        const rlimit limited{limit, m_before.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_before);
        // The handler comes back after the limit, so the default action never meets the small
        // limit.
        std::signal(SIGXFSZ, m_signal);
    }

private:
    // The limit holds for the whole process, so the saved one must return before other tests
    // write.
    rlimit m_before{};
    void (*m_signal)(int) = nullptr;
};

// None stands for no pipe at all, where /dev/full is written; Gone for a pipe whose read end is
// closed; Idle for one whose read end stays open but is not read.
enum class Reader { None, Gone, Idle };

} // namespace

class LineFileTest : public QObject
{
    Q_OBJECT

private slots:
    // A write to a pipe without a reader would otherwise kill the test program before LineFile
    // could report anything.
    void initTestCase() { std::signal(SIGPIPE, SIG_IGN); }
    void pathsThatServe_data();
    void pathsThatServe();
    void aLinkToAnotherUsersFileIsRefusedAndLeftAlone();
    void aFifoWithoutReaderIsRefusedAtOnce();
    void aCutLineIsTakenBack();
    void failuresNameTheirCause_data();
    void failuresNameTheirCause();
    void emptyingAndReplacingAreNoticed();
};

void LineFileTest::pathsThatServe_data()
{
    QTest::addColumn<QString>("path"); // "%1" is the temporary folder
    // Carries a LineFile::Start as int; the test casts it back.
    QTest::addColumn<int>("start");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("new file") << QStringLiteral("%1/new.txt") << int(LineFile::Start::Append) << QByteArray("x\n");
    QTest::newRow("appended") << QStringLiteral("%1/old.txt") << int(LineFile::Start::Append) << QByteArray("old\nx\n");
    QTest::newRow("emptied") << QStringLiteral("%1/old.txt") << int(LineFile::Start::Empty) << QByteArray("x\n");
    QTest::newRow("a link to one's own file") << QStringLiteral("%1/link.txt") << int(LineFile::Start::Append)
                                             << QByteArray("old\nx\n");
    // The default QByteArray is null, not just empty, and so tells the test not to read the path
    // back.
    QTest::newRow("standard output") << QStringLiteral("/dev/stdout") << int(LineFile::Start::Append) << QByteArray();
}

void LineFileTest::pathsThatServe()
{
    QFETCH(QString, path);
    QFETCH(int, start);
    QFETCH(QByteArray, after);

    QTemporaryDir dir;
    // Made anew for each row: "old\n" becomes "old\nx\n" with Append and "x\n" with Empty.
    write(dir.filePath(QStringLiteral("old.txt")), "old\n");
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("old.txt")), dir.filePath(QStringLiteral("link.txt"))));
    // QString::arg warns about a text without a place marker, and /dev/stdout has none.
    if (path.contains(QLatin1String("%1")))
        path = path.arg(dir.path());
    LineFile file(path);
    QCOMPARE(file.open(LineFile::Start(start)), LineFile::Opening::Opened);
    QCOMPARE(file.write("x\n"), 2);
    file.close();
    if (!after.isNull())
        QCOMPARE(contents(path), after);
}

void LineFileTest::aLinkToAnotherUsersFileIsRefusedAndLeftAlone()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("theirs.txt"));
    write(target, "not yours\n");
    const QByteArray name = QFile::encodeName(target);
    // Another user's file that this user may still write, as root may; without root there is none to make.
    if (::geteuid() != 0 || ::chown(name.constData(), 65534, 65534) != 0)
        QSKIP("making a file of another user needs root");
    const QString link = dir.filePath(QStringLiteral("trace.txt"));
    QVERIFY(QFile::link(target, link));

    // Empty goes first: had the refused open cut the target to nothing, the comparison after the
    // loop would show it.
    for (const LineFile::Start start : {LineFile::Start::Empty, LineFile::Start::Append}) {
        LineFile file(link);
        QCOMPARE(file.open(start), LineFile::Opening::Refused);
        QVERIFY2(file.errorString().contains(QLatin1String("another user")), qPrintable(file.errorString()));
    }
    QCOMPARE(contents(target), QByteArray("not yours\n"));
    // Named as itself, it is the user's own choice.
    LineFile direct(target);
    QCOMPARE(direct.open(LineFile::Start::Append), LineFile::Opening::Opened);
}

void LineFileTest::aFifoWithoutReaderIsRefusedAtOnce()
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    LineFile file(fifo);
    // A plain blocking open for writing waits until a reader comes, so the test would hang here if
    // LineFile used one.
    QCOMPARE(file.open(LineFile::Start::Empty), LineFile::Opening::Refused);
    QVERIFY2(file.errorString().contains(QLatin1String("FIFO")), qPrintable(file.errorString()));

    // With a reader it serves.
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    // O_NONBLOCK lets the read end open before there is a writer; without it this single thread
    // would wait for itself.
    QVERIFY(reader >= 0);
    // The object refused above is used again, so a refusal must not spoil a later open.
    QCOMPARE(file.open(LineFile::Start::Empty), LineFile::Opening::Opened);
    QCOMPARE(file.write("x\n"), 2);
    char got[8] = {};
    QCOMPARE(::read(reader, got, sizeof got), 2);
    ::close(reader);
}

void LineFileTest::aCutLineIsTakenBack()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rows.csv"));
    LineFile file(path);
    QCOMPARE(file.open(LineFile::Start::Append), LineFile::Opening::Opened);
    QCOMPARE(file.write("first row\n"), 10);
    {
        const FileSizeLimit limit(14); // room for four bytes of the next line
        // The first row takes 10 of the 14 bytes, so only "seco" of this 11-byte line fits. The
        // result must be -1, not the 4 bytes that went in.
        QCOMPARE(file.write("second row\n"), -1);
        QVERIFY(!file.errorString().isEmpty());
        // Read while the limit still stands: the fragment has to be gone when the failed write
        // returns, not at the next write.
        QCOMPARE(contents(path), QByteArray("first row\n"));
    }
    // The limit is lifted and the file was never reopened; this row must start at byte 10, right
    // after the first.
    QCOMPARE(file.write("third row\n"), 10);
    QCOMPARE(contents(path), QByteArray("first row\nthird row\n"));
}

void LineFileTest::failuresNameTheirCause_data()
{
    QTest::addColumn<int>("reader"); // for a pipe: its reader, open or gone; none for a device
    QTest::addColumn<QString>("cause");

    // Causes are compared whole, so a changed wording in LineFile needs the same change here.
    QTest::newRow("full disk") << int(Reader::None) << QStringLiteral("disco pieno");
    QTest::newRow("pipe whose reader went") << int(Reader::Gone) << QStringLiteral("nessuno legge più l'uscita");
    QTest::newRow("pipe nobody reads") << int(Reader::Idle) << QStringLiteral("chi legge l'uscita non tiene il passo");
}

void LineFileTest::failuresNameTheirCause()
{
    QFETCH(int, reader);
    QFETCH(QString, cause);

    int pipe[2] = {-1, -1};
    // This device opens like a file but fails every write with ENOSPC.
    QString path = QStringLiteral("/dev/full");
    if (Reader(reader) != Reader::None) {
        QCOMPARE(::pipe(pipe), 0);
        // Opening this path gives LineFile a descriptor of its own on the pipe, so the test can
        // close its write end afterwards.
        path = QStringLiteral("/proc/self/fd/%1").arg(pipe[1]);
    }
    LineFile file(path);
    QCOMPARE(file.open(LineFile::Start::Append), LineFile::Opening::Opened);
    // Closed only after the open, which needs a reader still there. The write end goes in both
    // pipe cases, the read end only for Gone; without a pipe both entries are -1 and are skipped.
    for (const int end : pipe)
        if (end >= 0 && (end == pipe[1] || Reader(reader) == Reader::Gone))
            ::close(end);
    // A pipe nobody reads fills up: the write that does not fit fails at once instead of waiting.
    const QByteArray line(100, 'x');
    // Starts at the full size so that the loop makes its first write.
    qint64 written = line.size();
    // The bound of 100000 lines offers 10 MB, far more than a pipe holds by default, so it ends
    // the loop only if no write ever fails.
    for (int i = 0; i < 100000 && written == line.size(); ++i)
        written = file.write(line);
    // A short count would also end the loop, and is caught here: a line that does not fit whole
    // must count as failed.
    QCOMPARE(written, -1);
    QCOMPARE(file.errorString(), cause);
    if (Reader(reader) == Reader::Idle)
        ::close(pipe[0]);
}

void LineFileTest::emptyingAndReplacingAreNoticed()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rows.csv"));
    LineFile file(path);
    QCOMPARE(file.open(LineFile::Start::Append), LineFile::Opening::Opened);
    QCOMPARE(file.write("row\n"), 4);
    QCOMPARE(file.onDisk(), LineFile::OnDisk::Same);
    // Emptied by path from outside, while LineFile keeps the file open.
    QVERIFY(QFile::resize(path, 0));
    QCOMPARE(file.onDisk(), LineFile::OnDisk::Emptied);
    QCOMPARE(file.write("row\n"), 4);
    QCOMPARE(contents(path), QByteArray("row\n")); // appended: no hole where the old row was
    QVERIFY(QFile::rename(path, path + QStringLiteral(".1")));
    // LineFile still holds the renamed file, but the path now leads nowhere.
    QCOMPARE(file.onDisk(), LineFile::OnDisk::Gone);
    write(path, "new\n");
    // Both files are 4 bytes long, "row\n" and "new\n", so the size alone could not tell them
    // apart.
    QCOMPARE(file.onDisk(), LineFile::OnDisk::Replaced);
}

QTEST_MAIN(LineFileTest)
#include "linefiletest.moc"
