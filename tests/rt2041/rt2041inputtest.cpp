/*
 * Checks the click on dialbottone against the in-memory board. The click sends 1 0 0 255 3, waits
 * for the reply, shows it in Text1, Text2 and the card's row of pictures, and sends it back behind
 * a 4. The trace text lists these bytes in order, together with the pause P600000 and events such
 * as "lost". The later tests script an empty reply to keep the program waiting and use atPump to
 * make something happen inside that wait.
 */
#include "rt2041fixture.h"
#include "dialogs.h"

using namespace station;
using namespace station::test;

// The input test of dialbottone: the switches are read, shown and copied onto the LEDs.
class Rt2041InputTest : public QObject
{
    Q_OBJECT

private slots:
    void readsAndCopiesTheSwitches_data();
    void readsAndCopiesTheSwitches();
    void leavesThePreviewAlone();
    void onlyTheFirstReplyByteCounts();
    void clickDuringTheReplyWaitRunsBetween();
    void esciDuringTheReplyWaitEnds();
    void linkLostDuringTheReplyWaitShowsNothing();
};

void Rt2041InputTest::readsAndCopiesTheSwitches_data()
{
    QTest::addColumn<int>("switches");
    QTest::addColumn<QString>("binary");
    QTest::addColumn<QString>("leds");
    QTest::newRow("0") << 0 << " 0 0 0 0 0 0 0 0" << "00000000";
    QTest::newRow("1") << 1 << " 1 0 0 0 0 0 0 0" << "10000000";
    QTest::newRow("128") << 128 << " 0 0 0 0 0 0 0 1" << "00000001";
    // 165 is 1 + 4 + 32 + 128, so bits 0, 2, 5 and 7 are set. Bit 0 stands on the left in both
    // texts, and the binary text begins with a blank.
    QTest::newRow("165") << 165 << " 1 0 1 0 0 1 0 1" << "10100101";
    QTest::newRow("255") << 255 << " 1 1 1 1 1 1 1 1" << "11111111";
}

void Rt2041InputTest::readsAndCopiesTheSwitches()
{
    QFETCH(int, switches);
    QFETCH(QString, binary);
    QFETCH(QString, leds);
    Rt2041Fixture f;
    f.setSwitches(switches);
    f.bench.choosePort();
    f.click("dialbottone");
    QCOMPARE(f.bench.trace.text(), QStringLiteral("1 0 0 255 3 4 %1 P600000").arg(switches));
    QCOMPARE(f.text("Text2"), QString::number(switches));
    QCOMPARE(f.text("Text1"), binary);
    QCOMPARE(f.cardRow(), leds);
    // The card's LEDs copy the switches; port B stays all inputs.
    QCOMPARE(f.leds(), switches);
    QCOMPARE(int(f.bench.line.board().portB().direction), 0);
}

void Rt2041InputTest::leavesThePreviewAlone()
{
    Rt2041Fixture f;
    // Moving the bar puts 6 into Text3 and the preview. Text3 is then changed to 77, so a refresh
    // from either value would show up in the checks below.
    f.scrollBar()->setValue(6);
    f.box("Text3")->setText(QStringLiteral("77"));
    f.setSwitches(165);
    f.bench.choosePort();
    f.click("dialbottone");
    QCOMPARE(f.text("Text2"), QStringLiteral("165"));
    QCOMPARE(f.scrollBar()->value(), 6);
    QCOMPARE(f.text("Text3"), QStringLiteral("77"));
    QCOMPARE(f.text("Text4"), QStringLiteral(" 0 1 1 0 0 0 0 0"));
    QCOMPARE(f.previewRow(), QStringLiteral("01100000"));
}

void Rt2041InputTest::onlyTheFirstReplyByteCounts()
{
    Rt2041Fixture f;
    // The first byte is 12, bits 2 and 3. Had the 0xff behind it counted, Text2 would show 255 and
    // the whole row would be lit.
    f.bench.line.scriptReplies({QByteArray("\x0c\xff", 2)});
    f.bench.choosePort();
    f.click("dialbottone");
    QCOMPARE(f.text("Text2"), QStringLiteral("12"));
    QCOMPARE(f.cardRow(), QStringLiteral("00110000"));
    QCOMPARE(f.bench.trace.text(), QStringLiteral("1 0 0 255 3 4 12 P600000"));
}

void Rt2041InputTest::clickDuringTheReplyWaitRunsBetween()
{
    Rt2041Fixture f;
    f.bench.choosePort();
    // The reply is late: while the test waits for it, the user moves the bar and starts the output test.
    f.bench.line.scriptReplies({QByteArray()});
    f.bench.platform.atPump(1, [&f] {
        f.scrollBar()->setValue(200);
        f.find<QPushButton>(QStringLiteral("DialButton"))->click();
    });
    // Delivers the missing reply once the click made inside the wait has finished.
    f.bench.platform.whenIdle([&f] { f.bench.line.preload(QByteArray(1, char(165))); });
    f.click("dialbottone");
    // The output test runs to its end inside the wait: 0 255 4 200 and its pause stand between the
    // 3 and the 4 165 of the input test. The input test writes last, so the LEDs end at 165, while
    // the preview keeps 200.
    QCOMPARE(f.bench.trace.text(), QStringLiteral("1 0 0 255 3 0 255 4 200 P600000 4 165 P600000"));
    QCOMPARE(f.text("Text3"), QStringLiteral("200"));
    QCOMPARE(f.previewRow(), QStringLiteral("00010011"));
    QCOMPARE(f.text("Text2"), QStringLiteral("165"));
    QCOMPARE(f.cardRow(), QStringLiteral("10100101"));
    QCOMPARE(f.leds(), 165);
}

void Rt2041InputTest::esciDuringTheReplyWaitEnds()
{
    Rt2041Fixture f;
    f.bench.choosePort();
    f.bench.line.scriptReplies({QByteArray()});
    f.bench.platform.atPump(1, [&f] { f.window.shell().clickEsci(); });
    // The panel is called directly, without a mouse click, because Qt does not support exceptions
    // that pass through its event delivery.
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, f.window.panel().inOutTest());
    // No 4 follows the 3: the wait does not return to the input test, which therefore shows and
    // copies nothing.
    QCOMPARE(f.bench.trace.text(), QStringLiteral("1 0 0 255 3 closed end"));
    QCOMPARE(f.text("Text2"), QString());
    QCOMPARE(f.cardRow(), BuiltInRow);
}

void Rt2041InputTest::linkLostDuringTheReplyWaitShowsNothing()
{
    Rt2041Fixture f;
    f.bench.choosePort();
    f.bench.line.scriptReplies({QByteArray()});
    f.bench.platform.atPump(1, [&f] { f.bench.line.loseDevice(); });
    f.click("dialbottone");
    QCOMPARE(f.bench.trace.text(), QStringLiteral("1 0 0 255 3 lost"));
    QCOMPARE(f.text("Text2"), QString());
    QCOMPARE(f.text("Text1"), QString());
    QCOMPARE(f.cardRow(), BuiltInRow);
    // Two boxes belong to the port question of the first click, the third reports the loss.
    QCOMPARE(f.bench.dialogs.shown().size(), 3);
    QVERIFY(f.bench.dialogs.shown().last().prompt.contains(QStringLiteral("Collegamento perso")));

    // The next click opens the line again without asking for the port.
    f.setSwitches(3);
    f.click("dialbottone");
    // The second opening uses the port chosen before, so the number of boxes stays at three.
    QCOMPARE(f.bench.line.openCount(), 2);
    QCOMPARE(f.bench.dialogs.shown().size(), 3);
    QCOMPARE(f.text("Text2"), QStringLiteral("3"));
}

QTEST_MAIN(Rt2041InputTest)
#include "rt2041inputtest.moc"
