/*
 * Checks the parts that a running board is built from, without a process or a terminal: the pacing
 * of bytes at the line rate, the console commands, the text of the trace, the printing of a
 * changing display and the splitting of input into lines. The pacer and the printer hold no clock
 * of their own here; the tests pass the moments in and look at the moments that come back. Both
 * remember earlier calls, so the order of the calls is part of each test.
 */
#include "boardmodel.h"
#include "bytetrace.h"
#include "consolecommands.h"
#include "consolelines.h"
#include "linepacer.h"
#include "showprinter.h"

#include <QTest>

using namespace station::board;
using namespace std::chrono_literals;

class RuntimeTest : public QObject
{
    Q_OBJECT

private slots:
    void bytesFollowEachOtherAtTheLineRate();
    void idleLineTakesAByteInOneByteTime();
    void replyLeavesOneByteTimeAfterItsCommand();
    void lateHandlingDoesNotSlowTheLine();
    void withoutPacingEveryByteIsDueAtOnce();
    void releasedLineForgetsItsBacklog();
    void consoleCommands_data();
    void consoleCommands();
    void traceLines_data();
    void traceLines();
    void driftingReadingIsCoalesced();
    void consoleLines_data();
    void consoleLines();
};

namespace {
// A fixed moment away from the clock's zero; the other moments in these tests are counted from it.
const LinePacer::TimePoint Start = LinePacer::TimePoint{} + 10s;
constexpr LinePacer::Duration ByteTime = LinePacer::LineRate2400;
} // namespace

void RuntimeTest::bytesFollowEachOtherAtTheLineRate()
{
    LinePacer pacer(ByteTime);
    // A byte starts when it arrives or when the line is free, whichever is later. The second
    // arrives with the first and waits for it, and the third, arriving one byte time later, still
    // finds one byte ahead of it and ends at 3 byte times.
    QCOMPARE(pacer.received(Start), Start + ByteTime);
    QCOMPARE(pacer.received(Start), Start + 2 * ByteTime);
    QCOMPARE(pacer.received(Start + ByteTime), Start + 3 * ByteTime);
    // 240 bytes of 10 bits are one second at 2400 baud.
    LinePacer burst(ByteTime);
    LinePacer::TimePoint last;
    for (int i = 0; i < 240; ++i)
        last = burst.received(Start);
    // A byte time is 1/240 s, which is no whole number of nanoseconds. Rounded up to 4,166,667 ns
    // it makes 240 bytes 80 ns longer than a second, which the microsecond allows; rounded down,
    // the burst would end before the second and fail.
    QVERIFY(last - Start >= 1s && last - Start < 1s + 1us);
}

void RuntimeTest::idleLineTakesAByteInOneByteTime()
{
    LinePacer pacer(ByteTime);
    pacer.received(Start);
    // The first byte has long gone, so the count starts from the arrival of the second and not
    // from the end of the first.
    QCOMPARE(pacer.received(Start + 1s), Start + 1s + ByteTime);
}

void RuntimeTest::replyLeavesOneByteTimeAfterItsCommand()
{
    LinePacer pacer(ByteTime);
    const auto commandIn = pacer.received(Start);
    // The two directions are kept apart. The reply occupies the outgoing line from 1 to 2 byte
    // times while the second command comes in, so the second reply can end at 3.
    QCOMPARE(pacer.sent(commandIn), Start + 2 * ByteTime);
    // Two reads back to back: their replies follow each other on the line.
    const auto second = pacer.received(Start + ByteTime);
    QCOMPARE(second, Start + 2 * ByteTime);
    QCOMPARE(pacer.sent(second), Start + 3 * ByteTime);
}

// The moments fed back are those the pacer gave, not the time of a wake, so lateness cannot add
// up. 120 round trips of two byte times each are 240 byte times, one second.
void RuntimeTest::lateHandlingDoesNotSlowTheLine()
{
    // A round trip every two byte times when each read is sent as its reply arrives,
    // whatever the delay of the wake that took the command in.
    LinePacer pacer(ByteTime);
    LinePacer::TimePoint replyOut = Start;
    for (int i = 0; i < 120; ++i) {
        const auto commandIn = pacer.received(replyOut);
        replyOut = pacer.sent(commandIn);
    }
    QVERIFY(replyOut - Start >= 1s && replyOut - Start < 1s + 1us);
}

void RuntimeTest::withoutPacingEveryByteIsDueAtOnce()
{
    LinePacer pacer(LinePacer::Duration::zero());
    QCOMPARE(pacer.received(Start), Start);
    QCOMPARE(pacer.received(Start), Start);
    QCOMPARE(pacer.sent(Start), Start);
}

void RuntimeTest::releasedLineForgetsItsBacklog()
{
    LinePacer pacer(ByteTime);
    // A thousand bytes each way keep both directions busy for about 4.17 s, well past the moment
    // of release one second in.
    for (int i = 0; i < 1000; ++i) {
        pacer.received(Start);
        pacer.sent(Start);
    }
    const auto moment = Start + 1s;
    pacer.release(moment);
    QCOMPARE(pacer.received(moment), moment + ByteTime);
    QCOMPARE(pacer.sent(moment), moment + ByteTime);
    // A release does not move a line that was already free forward.
    LinePacer idle(ByteTime);
    idle.release(moment);
    QCOMPARE(idle.received(Start), Start + ByteTime);
}

// The board gets 0, 255, 4, 123 before the line is handled, which makes port A all outputs with
// 123 in its latch; the row for ports expects those numbers. Blanks around a word are ignored, and
// a line of blanks is answered with nothing.
void RuntimeTest::consoleCommands_data()
{
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("line");
    QTest::addColumn<ConsoleCommands::Next>("next");
    QTest::addColumn<QString>("replyPart");

    QTest::newRow("quit") << "rt2049" << "quit" << ConsoleCommands::Next::Quit << "";
    QTest::newRow("esci") << "rt2049" << "  esci  " << ConsoleCommands::Next::Quit << "";
    QTest::newRow("empty line") << "rt2049" << "   " << ConsoleCommands::Next::Continue << "";
    QTest::newRow("help lists the card") << "rt2045" << "help" << ConsoleCommands::Next::Continue << "drift R";
    QTest::newRow("help lists quit") << "rt2041" << "help" << ConsoleCommands::Next::Continue << "quit ";
    QTest::newRow("ports") << "rt2041" << "ports" << ConsoleCommands::Next::Continue
                           << "porta A: direzione 255 (bit 0-7: o o o o o o o o)  latch 123  linee 123";
    QTest::newRow("card command") << "rt2041" << "switches 3" << ConsoleCommands::Next::Continue << "DIP bit 0-7: 1 1 0";
    QTest::newRow("unknown") << "rt2049" << "frobnicate 3" << ConsoleCommands::Next::Continue
                             << "comando sconosciuto: frobnicate";
}

void RuntimeTest::consoleCommands()
{
    QFETCH(QString, card);
    QFETCH(QString, line);
    QFETCH(ConsoleCommands::Next, next);
    QFETCH(QString, replyPart);
    BoardModel board(makeCard(card));
    for (int byte : {0, 255, 4, 123})
        board.receive(static_cast<std::uint8_t>(byte));
    ConsoleCommands commands(board);
    const auto outcome = commands.handle(line);
    QCOMPARE(outcome.next, next);
    // An empty part has to be tested apart, because contains finds an empty string in any reply.
    if (replyPart.isEmpty())
        QVERIFY(outcome.reply.isEmpty());
    else
        QVERIFY2(outcome.reply.contains(replyPart), qPrintable(outcome.reply));
}

// The stamp is the time in milliseconds with three decimals, set right in 12 places, and the byte
// is set right in 3: 2 s + 4167 us becomes 2004.167.
void RuntimeTest::traceLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");

    QTest::newRow("command") << receivedTraceLine(1500ms, 4, ByteMeaning::Command) << "    1500.000 rx   4  WRITE_A";
    QTest::newRow("argument") << receivedTraceLine(2s + 4167us, 123, ByteMeaning::Argument)
                              << "    2004.167 rx 123  argomento";
    QTest::newRow("ignored") << receivedTraceLine(3s, 9, ByteMeaning::Ignored)
                             << "    3000.000 rx   9  ignorato: non è un comando";
    QTest::newRow("reply") << sentTraceLine(12345678us, 165) << "   12345.678 tx 165  risposta";
}

void RuntimeTest::traceLines()
{
    QFETCH(QString, line);
    QFETCH(QString, expected);
    QCOMPARE(line, expected);
}

void RuntimeTest::driftingReadingIsCoalesced()
{
    using Pace = ShowPrinter::Pace;
    QStringList printed;
    // Lines go to the list through the callback. The printer has to be offered a line again at due
    // for a held one to come out, as the calls below do.
    ShowPrinter printer([&printed](const QString &line) { printed << line; }, 250ms);
    const ShowPrinter::Clock::time_point start{10s};

    printer.offer(QStringLiteral("20.0"), Pace::Coalesced, start);
    // A reading that changes every 10 ms: held back until its interval is over.
    for (int step = 1; step <= 24; ++step)
        printer.offer(QStringLiteral("20.%1").arg(step), Pace::Coalesced, start + step * 10ms);
    QCOMPARE(printed, QStringList{"20.0"});
    QCOMPARE(printer.due(), start + 250ms);
    printer.offer(QStringLiteral("20.25"), Pace::Coalesced, start + 250ms);
    QCOMPARE(printed, (QStringList{"20.0", "20.25"}));
    QCOMPARE(printer.due(), ShowPrinter::Clock::time_point::max());

    // The last change is printed when its turn comes, even with nothing after it.
    printer.offer(QStringLiteral("20.4"), Pace::Coalesced, start + 300ms);
    // The interval counts from the last print at 250 ms, not from this change at 300 ms, so the
    // turn comes at 500 ms.
    QCOMPARE(printer.due(), start + 500ms);
    printer.offer(QStringLiteral("20.4"), Pace::Coalesced, printer.due());
    QCOMPARE(printed.last(), QStringLiteral("20.4"));

    // Back to what was printed: nothing is held back.
    printer.offer(QStringLiteral("20.5"), Pace::Coalesced, start + 510ms);
    printer.offer(QStringLiteral("20.4"), Pace::Coalesced, start + 520ms);
    QCOMPARE(printer.due(), ShowPrinter::Clock::time_point::max());

    // A change that a program or a command made is printed at once; an unchanged one never.
    printer.offer(QStringLiteral("relay"), Pace::AtOnce, start + 530ms);
    printer.offer(QStringLiteral("relay"), Pace::AtOnce, start + 540ms);
    QCOMPARE(printed, (QStringList{"20.0", "20.25", "20.4", "relay"}));
}

// The newline does not count towards the length, so a line of exactly MaxLength bytes is kept and
// one byte more drops it. A dropped line is reported once however many pieces it came in, and the
// line after it is kept whole.
void RuntimeTest::consoleLines_data()
{
    QTest::addColumn<QList<QByteArray>>("pieces"); // as the reads of standard input bring them
    QTest::addColumn<QStringList>("lines");        // "!" stands for a line dropped as too long

    const QByteArray longest(ConsoleLines::MaxLength, 'x');
    QTest::newRow("lines in one piece") << QList<QByteArray>{"a 1\nb\n\nc"} << QStringList{"a 1", "b", "", "c"};
    QTest::newRow("a line cut up") << QList<QByteArray>{"swi", "tch", "es 3\nte", "mp 2\n"}
                                   << QStringList{"switches 3", "temp 2"};
    QTest::newRow("longest line kept") << QList<QByteArray>{longest.left(100), longest.mid(100) + "\nok\n"}
                                       << QStringList{QString::fromLatin1(longest), "ok"};
    QTest::newRow("one byte too long, in one piece") << QList<QByteArray>{longest + "y\nok\n"} << QStringList{"!", "ok"};
    QTest::newRow("too long over many pieces, reported once")
        << QList<QByteArray>{longest, "y", longest, longest + "\nok\n"} << QStringList{"!", "ok"};
    QTest::newRow("too long and unfinished at the end") << QList<QByteArray>{longest + longest} << QStringList{"!"};
    QTest::newRow("two long lines, two reports") << QList<QByteArray>{longest + "y\n" + longest + "y\n"}
                                                 << QStringList{"!", "!"};
}

void RuntimeTest::consoleLines()
{
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(QStringList, lines);
    // One splitter takes all the pieces, since it has to hold the start of a line until a later
    // piece ends it.
    ConsoleLines splitter;
    QStringList seen;
    const auto note = [&seen](const QList<ConsoleLines::Line> &taken) {
        for (const ConsoleLines::Line &line : taken) {
            seen << (line.kind == ConsoleLines::Line::Kind::TooLong ? QStringLiteral("!")
                                                                    : QString::fromLatin1(line.text));
        }
    };
    for (const QByteArray &piece : pieces)
        note(splitter.take(piece));
    // Brings out a last line that has no newline, such as the c of the first row.
    note(splitter.finish());
    QCOMPARE(seen, lines);
}

QTEST_GUILESS_MAIN(RuntimeTest)
#include "runtimetest.moc"
