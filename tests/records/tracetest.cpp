/*
 * Checks the text that a TracingLine writes while it passes calls through to the line below it.
 * The first test drives the windows of five programs, takes the bytes they sent, replays them into
 * a fresh BoardModel and compares the two traces. The other tests call the traced line directly,
 * or through a BoardLink, on a TestBench whose replies and faults are set in advance. They cover
 * stamps, port events, discarded and repeated reads, and a trace that cannot be written. A reply
 * or fault has to be set before the call that meets it.
 */
#include "linefile.h"
#include "tracingline.h"

#include "bytetrace.h"
#include "rt2041window.h"
#include "rt2043window.h"
#include "rt2045window.h"
#include "rt2047window.h"
#include "rt2049window.h"
#include "testbench.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace station;
using namespace station::test;

namespace {

// Thrown from a pump callback to leave an operation in the middle. It carries nothing, because the
// catch needs just its type.
struct Stop
{
};

// A program's window on the in-memory board, its line traced into a buffer.
template <typename Window>
struct TracedWindow
{
    // The body runs after the members are built, so the buffer is still closed while the window is
    // constructed. A line traced at that moment would not reach it.
    explicit TracedWindow(const QString &card) : bench(card) { out.open(QIODevice::WriteOnly); }

    // The order of the members matters: traced refers to bench and out, and window refers to
    // traced. Destruction runs backwards, so the window goes while the line it uses still exists.
    TestBench bench;
    QBuffer out;
    TracingLine traced{bench.line, out};
    // The window gets the traced line in place of bench.line, so its bytes pass the tracer on
    // their way to the board.
    Window window{Seams{traced, bench.dialogs, bench.platform}};

    void click(const QString &name)
    {
        QTest::mouseClick(window.template findChild<QAbstractButton *>(name), Qt::LeftButton);
    }
};

// Text that ends with a line feed splits into one empty piece too many, which is dropped: "a\nb\n"
// gives two lines. Empty text gives an empty list for the same reason.
QStringList linesOf(const QByteArray &text)
{
    QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// A line without its time stamp: "tx   4  WRITE_A".
QString unstamped(const QString &line)
{
    // The stamp fills 12 columns and a blank follows, so the text starts at index 13.
    // linesAreStampedSinceTheOpening checks that width.
    return line.mid(13);
}

// What the board saw of the same bytes, in its own trace lines, seen from the other end:
// the board's rx is the program's tx, and its reply the program's rx.
QStringList boardSideMirrored(const QString &card, const QList<int> &bytes)
{
    // The replay needs the whole sequence from the first byte on, because the meaning of a byte
    // depends on those before it: a 2 is an argument after a 4, but READ_A on its own.
    board::BoardModel model(board::makeCard(card));
    QStringList lines;
    for (const int byte : bytes) {
        const auto value = static_cast<std::uint8_t>(byte);
        // The byte must be received before lastMeaning() is asked, or the line would carry the
        // meaning of the byte before.
        const std::optional<std::uint8_t> reply = model.receive(value);
        // An empty stamp is enough here, since unstamped() cuts it off again. The first two
        // characters are the direction, which is turned round for the program's point of view.
        lines << unstamped(board::receivedTraceLine({}, value, model.lastMeaning())).replace(0, 2, QStringLiteral("tx"));
        if (reply)
            lines << unstamped(board::sentTraceLine({}, *reply)).replace(0, 2, QStringLiteral("rx"));
    }
    return lines;
}

// Keeps the tx and rx lines and drops the events, which start with "--". The board's replay has no
// port, so its trace could not match those.
QStringList byteLines(const QStringList &lines)
{
    QStringList bytes;
    for (const QString &line : lines)
        if (!unstamped(line).startsWith(QLatin1String("--")))
            bytes << unstamped(line);
    return bytes;
}

} // namespace

class TraceTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs a slot ending in _data first, to fill the rows for the slot of the same name.
    void programTraceMirrorsTheBoards_data();
    void programTraceMirrorsTheBoards();
    void linesAreStampedSinceTheOpening();
    void portEventsAreLines_data();
    void portEventsAreLines();
    void discardedBytesAreTraced();
    void droppedBytesAndReadsSentAgainAreTold();
    void eachLineIsInTheFileWhenItsByteMoves();
    void linesThatCannotBeWrittenAreCountedAndToldOnce();
};

// Each operation builds its own window, runs it and returns the trace, handing out the sent bytes
// through its parameter. Both are taken before the window and its buffer go out of scope.
void TraceTest::programTraceMirrorsTheBoards_data()
{
    QTest::addColumn<QString>("card");
    QTest::addColumn<std::function<QStringList(QList<int> &)>>("operation");

    QTest::newRow("rt2041 LEDs and switches") << QStringLiteral("rt2041") << std::function([](QList<int> &bytes) {
        TracedWindow<Rt2041Window> w(QStringLiteral("rt2041"));
        // Prepares the answers to the port question that the first click brings up. The port opens
        // within that click, and the second click asks nothing.
        w.bench.choosePort();
        w.click(QStringLiteral("DialButton"));
        w.click(QStringLiteral("dialbottone"));
        bytes = w.bench.trace.bytes();
        return linesOf(w.out.data());
    });
    QTest::newRow("rt2043 lamps") << QStringLiteral("rt2043") << std::function([](QList<int> &bytes) {
        TracedWindow<Rt2043Window> w(QStringLiteral("rt2043"));
        w.bench.choosePort();
        w.click(QStringLiteral("Command1"));
        bytes = w.bench.trace.bytes();
        return linesOf(w.out.data());
    });
    QTest::newRow("rt2045 relay test") << QStringLiteral("rt2045") << std::function([](QList<int> &bytes) {
        TracedWindow<Rt2045Window> w(QStringLiteral("rt2045"));
        w.bench.choosePort();
        w.window.panel().clickProRele();
        bytes = w.bench.trace.bytes();
        return linesOf(w.out.data());
    });
    QTest::newRow("rt2047 three passes") << QStringLiteral("rt2047") << std::function([](QList<int> &bytes) {
        TracedWindow<Rt2047Window> w(QStringLiteral("rt2047"));
        w.bench.choosePort();
        // The exception breaks out of clickAtrange at pump 4, so the row ends at a fixed point.
        w.bench.platform.atPump(4, [] { throw Stop{}; });
        try {
            w.window.panel().clickAtrange();
        } catch (const Stop &) {
        }
        // Discarding still traces the waiting byte. Without it the trace would be one rx line
        // short of the replay, where the board's answer is listed at once.
        w.traced.discardInput(); // the last reply, not yet taken
        bytes = w.bench.trace.bytes();
        return linesOf(w.out.data());
    });
    QTest::newRow("rt2049 output value") << QStringLiteral("rt2049") << std::function([](QList<int> &bytes) {
        TracedWindow<Rt2049Window> w(QStringLiteral("rt2049"));
        w.bench.choosePort();
        w.click(QStringLiteral("Command1"));
        bytes = w.bench.trace.bytes();
        return linesOf(w.out.data());
    });
}

void TraceTest::programTraceMirrorsTheBoards()
{
    QFETCH(QString, card);
    QFETCH(std::function<QStringList(QList<int> &)>, operation);

    QList<int> bytes;
    const QStringList lines = operation(bytes);
    // Without sent bytes the next comparison could pass with two empty lists.
    QVERIFY(!bytes.isEmpty());
    QCOMPARE(byteLines(lines), boardSideMirrored(card, bytes));
    // byteLines() has removed the opening line, so it is checked apart. The comparison above has
    // shown that the trace is not empty, which first() relies on.
    QVERIFY2(unstamped(lines.first()).startsWith(QLatin1String("--  porta aperta ")), qPrintable(lines.first()));
}

void TraceTest::linesAreStampedSinceTheOpening()
{
    TestBench bench(QStringLiteral("rt2045"));
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    TracingLine traced(bench.line, out);
    traced.setCommPort(2);
    QVERIFY(traced.setPortOpen(true));
    // One reply for each of the two reads below: 165 for the first READ_A, 166 for the second.
    bench.line.scriptReplyBytes({165, 166});
    // 4 is WRITE_A and takes the following 2 as its argument; the next 2 is therefore a command,
    // READ_A; 9 is no command and is traced as ignored.
    for (const char byte : QByteArray::fromRawData("\x04\x02\x02\x09", 4))
        QVERIFY(traced.output(QByteArray(1, byte)));
    QVERIFY(traced.output(QByteArray(1, '\x02')));
    // The replies are taken after the last byte was sent, so both rx lines stand at the end: a
    // reply is traced when the program takes it, not when it arrives.
    QCOMPARE(traced.input(), QByteArray("\xA5\xA6"));

    const QStringList lines = linesOf(out.data());
    QCOMPARE(byteLines(lines), (QStringList{"tx   4  WRITE_A", "tx   2  argomento", "tx   2  READ_A",
                                            "tx   9  ignorato: non è un comando", "tx   2  READ_A",
                                            "rx 165  risposta", "rx 166  risposta"}));
    const QRegularExpression stamp(QStringLiteral("^ *(\\d+\\.\\d{3}) "));
    double last = 0;
    for (const QString &line : lines) {
        const QRegularExpressionMatch match = stamp.match(line);
        // The number must end at column 12 however many digits it has, because unstamped() cuts at
        // a fixed place.
        QVERIFY2(match.hasMatch() && match.capturedStart(1) + match.capturedLength(1) == 12, qPrintable(line));
        const double ms = match.captured(1).toDouble();
        // Equal stamps are allowed, as two lines can fall into the same thousandth.
        QVERIFY2(ms >= last, qPrintable(line));
        last = ms;
    }
}

void TraceTest::portEventsAreLines_data()
{
    // A row gets both lines: the traced one to call as a program would, and the one below it to
    // cause faults.
    QTest::addColumn<std::function<void(MemoryLine &, TracingLine &)>>("events");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("opened and closed") << std::function([](MemoryLine &, TracingLine &traced) {
        QVERIFY(traced.setPortOpen(true));
        QVERIFY(traced.setPortOpen(true)); // already open: no second line
        QVERIFY(traced.setPortOpen(false));
        QVERIFY(traced.setPortOpen(false));
    }) << QStringList{"--  porta aperta %1", "--  porta chiusa"};
    QTest::newRow("open fails") << std::function([](MemoryLine &line, TracingLine &traced) {
        line.failNextOpen(LineFault::Busy);
        QVERIFY(!traced.setPortOpen(true));
    }) << QStringList{"--  porta non aperta %1 (in uso)"};
    QTest::newRow("device lost") << std::function([](MemoryLine &line, TracingLine &traced) {
        QVERIFY(traced.setPortOpen(true));
        line.loseDevice();
    }) << QStringList{"--  porta aperta %1", "--  linea persa (dispositivo perso)"};
    // One failed write gives two lines. The loss is reported from within the write, so its line
    // comes before the one for the failed output.
    QTest::newRow("write fails") << std::function([](MemoryLine &line, TracingLine &traced) {
        QVERIFY(traced.setPortOpen(true));
        line.failNextWrite();
        QVERIFY(!traced.output(QByteArray(1, '\x04')));
    }) << QStringList{"--  porta aperta %1", "--  linea persa (dispositivo perso)", "--  scrittura fallita"};
}

void TraceTest::portEventsAreLines()
{
    QFETCH(std::function<void(MemoryLine &, TracingLine &)>, events);
    QFETCH(QStringList, expected);

    TestBench bench(QStringLiteral("rt2049"));
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    TracingLine traced(bench.line, out);
    QList<LineFault> reported;
    // This handler must be called once in the rows that expect a "linea persa" line and not at all
    // in the others: a port that fails to open is no loss.
    traced.setFailureHandler([&reported](LineFault fault) { reported << fault; });
    traced.setCommPort(2);
    events(bench.line, traced);

    QStringList lines;
    for (const QString &line : linesOf(out.data()))
        lines << unstamped(line);
    // The device name is known only from the bench, so the rows hold a %1 for it. Lines without
    // the marker are left alone, since arg() warns when it finds none.
    for (QString &line : expected)
        line = line.contains(QLatin1String("%1")) ? line.arg(bench.line.deviceName()) : line;
    QCOMPARE(lines, expected);
    // The loss still reaches the link, once.
    QCOMPARE(reported.size(), int(expected.filter(QStringLiteral("linea persa")).size()));
}

void TraceTest::discardedBytesAreTraced()
{
    TestBench bench(QStringLiteral("rt2047"));
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    TracingLine traced(bench.line, out);
    traced.setCommPort(2);
    QVERIFY(traced.setPortOpen(true));
    bench.line.scriptReplyBytes({77});
    QVERIFY(traced.output(QByteArray(1, '\x02')));
    traced.discardInput();
    // The byte has to be gone from the line as well, not merely written to the trace.
    QCOMPARE(traced.inBufferCount(), 0);
    QCOMPARE(byteLines(linesOf(out.data())), (QStringList{"tx   2  READ_A", "rx  77  risposta"}));
}

void TraceTest::droppedBytesAndReadsSentAgainAreTold()
{
    TestBench bench(QStringLiteral("rt2045"));
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    TracingLine traced(bench.line, out);
    LinkBoxes boxes(bench.dialogs, {});
    BoardLink link(traced, boxes, bench.platform);
    bench.choosePort();
    link.apri_linea();
    bench.repliesTravel();
    // The first read gets no answer, so the link repeats it after 1000 ms and then receives 0xa0,
    // traced as 160. The third reply, 0xa2 or 162, belongs to the second call of read().
    bench.line.scriptReplies({QByteArray(), QByteArray(1, '\xa0'), QByteArray(1, '\xa2')});
    QCOMPARE(link.read(Port::A), 0xa0);
    // A byte that waits before the request cannot be its answer. The link takes it, traced as rx
    // 85, reports one dropped byte and only then sends READ_A.
    bench.line.preload(QByteArray(1, '\x55'));
    QCOMPARE(link.read(Port::A), 0xa2);

    QStringList lines;
    // Skips the line about the opening of the port.
    for (const QString &line : linesOf(out.data()).mid(1))
        lines << unstamped(line);
    QCOMPARE(lines, (QStringList{"tx   2  READ_A", "--  nessuna risposta da 1000 ms: lettura ripetuta", "tx   2  READ_A",
                                 "rx 160  risposta", "rx  85  risposta", "--  byte scartati: 1", "tx   2  READ_A",
                                 "rx 162  risposta"}));
}

void TraceTest::eachLineIsInTheFileWhenItsByteMoves()
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("trace.txt")));
    // Unbuffered, so that a line is in the file as soon as it is written. With QFile's own buffer
    // the reader below could find nothing yet.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    TestBench bench(QStringLiteral("rt2049"));
    TracingLine traced(bench.line, file);
    traced.setCommPort(2);
    QVERIFY(traced.setPortOpen(true));

    QFile reader(file.fileName());
    QVERIFY(reader.open(QIODevice::ReadOnly));
    // The one line is the opening. Reading it also moves the reader to the end, so each readAll()
    // in the loop returns just what the last byte added.
    QCOMPARE(linesOf(reader.readAll()).size(), 1);
    for (const int byte : {4, 200}) {
        QVERIFY(traced.output(QByteArray(1, char(byte))));
        const QStringList fresh = linesOf(reader.readAll());
        QCOMPARE(fresh.size(), 1);
        // The byte is padded to three columns: "tx   4" and "tx 200".
        QVERIFY2(fresh.first().contains(QStringLiteral("tx %1").arg(byte, 3)), qPrintable(fresh.first()));
    }
}

void TraceTest::linesThatCannotBeWrittenAreCountedAndToldOnce()
{
    if (!QFile::exists(QStringLiteral("/dev/full")))
        QSKIP("no /dev/full here");
    LineFile full(QStringLiteral("/dev/full"));
    // Opening /dev/full succeeds; it is the writes that fail, with a full disk.
    QCOMPARE(full.open(LineFile::Start::Empty), LineFile::Opening::Opened);
    TestBench bench(QStringLiteral("rt2049"));
    TracingLine traced(bench.line, full);
    QStringList alerts;
    traced.setFailureAlert([&alerts](const QString &why) { alerts << why; });
    traced.setCommPort(2);
    // The port opens and the bytes go out although their trace lines are lost: a failing trace
    // must not stop the program's work.
    QVERIFY(traced.setPortOpen(true));
    for (const int byte : {4, 200})
        QVERIFY(traced.output(QByteArray(1, char(byte))));
    QVERIFY(traced.setPortOpen(false));

    QCOMPARE(alerts, QStringList{QStringLiteral("disco pieno")});
    QCOMPARE(traced.tally().writtenCount(), 0);
    // Four lines are lost, for the opening, the two bytes and the closing, yet the alert came
    // once.
    QCOMPARE(traced.tally().lostCount(), 4);
    QCOMPARE(traced.tally().lossText(), QStringLiteral(", 4 lost; first failure: disco pieno"));
}

// The Q_OBJECT class is declared in a .cpp, so its moc code has to be included after it.
QTEST_MAIN(TraceTest)
#include "tracetest.moc"
