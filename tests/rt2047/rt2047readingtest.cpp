/*
 * Follows a reading from the byte the card answers to the text on the voltmeter's panel. Each
 * window test builds its own fixture, queues dialog answers and readings, lets the measurement
 * loop run a set number of passes, then compares the panel's boxes, the code on port B and the
 * trace of the line. Answers have to be queued before the run, because the loop keeps control
 * while it asks its questions. The last test calls the display formatter alone, without a window.
 */
#include "rt2047fixture.h"
#include "voltdisplay.h"

using namespace station;
using namespace station::test;

// What the voltmeter reads and shows: the blocks of 24, the scaled readings, the display text.
class Rt2047ReadingTest : public QObject
{
    Q_OBJECT

private slots:
    void startShowsTheLoadTextsAndSendsNothing();
    void firstStartAsksForThePortAndSelectsOneVolt();
    // Qt Test pairs a slot with the one of the same name plus _data and runs it once per row, so
    // both names must change together.
    void blocksOfTwentyFour_data();
    void blocksOfTwentyFour();
    void steadyByteOnEachRange_data();
    void steadyByteOnEachRange();
    void displayText_data();
    void displayText();
};

// The load text has a capital V; the first start replaces it by "1 volt". The empty trace and the
// open count of 0 show that building the window leaves the port alone.
void Rt2047ReadingTest::startShowsTheLoadTextsAndSendsNothing()
{
    Rt2047Fixture f;
    QCOMPARE(f.text("Text1"), QStringLiteral("1 Volt"));
    QCOMPARE(f.text("Text2"), QString());
    QCOMPARE(f.text("Text3"), QString());
    QCOMPARE(f.text("Text5"), QStringLiteral("0"));
    QCOMPARE(f.panel().rangeIndex(), 0);
    QCOMPARE(f.panel().rangeCode(), 7);
    QCOMPARE(f.panel().rangeScale(), 1.0);
    QCOMPARE(f.bench.line.openCount(), 0);
    QCOMPARE(f.bench.trace.text(), QString());
}

void Rt2047ReadingTest::firstStartAsksForThePortAndSelectsOneVolt()
{
    Rt2047Fixture f;
    f.bench.choosePort();
    f.measure(1);
    const QList<ShownBox> &boxes = f.bench.dialogs.shown();
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[0].prompt, QStringLiteral("selezione Porta RS232"));
    QCOMPARE(boxes[0].style, MessageStyle::YesNoStop);
    QCOMPARE(boxes[0].title, QStringLiteral("Attenzione"));
    QCOMPARE(boxes[1].prompt, QStringLiteral("Selz.Porta COM1 COM2"));
    QCOMPARE(boxes[1].title, QStringLiteral("Inserisci COM"));
    QCOMPARE(boxes[1].defaultText, QStringLiteral("2"));
    QCOMPARE(f.bench.line.commPort(), 2);
    QCOMPARE(f.bench.line.settings(), QStringLiteral("2400,N,8,1"));
    // One measured pass leaves two in the trace, because the loop has already sent the next one
    // when it is stopped.
    QCOMPARE(f.bench.trace.text(), StartBytes + ' ' + PassBytes + ' ' + PassBytes);
    QCOMPARE(f.text("Text1"), QStringLiteral("1 volt"));
    QCOMPARE(f.bench.line.board().portB().driven(), 7);
}

void Rt2047ReadingTest::blocksOfTwentyFour_data()
{
    QTest::addColumn<int>("passes");
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QString>("binary");
    QTest::addColumn<QString>("volts");
    // Until its block is full, a mean keeps its last value; the 23 first scaled readings are 0.
    QTest::newRow("23 passes") << 23 << "0" << " 0 0 0 0 0 0 0 0" << " 0";
    // The byte mean is full and shows 128, but the scaled mean still holds 23 zeros and one 128 /
    // 255 = 0.50196; divided by 24 that is 0.0209, cut to .020.
    QTest::newRow("24 passes") << 24 << "128" << " 1 0 0 0 0 0 0 0" << " .020";
    QTest::newRow("47 passes") << 47 << "128" << " 1 0 0 0 0 0 0 0" << " .020";
    // The second block holds 24 scaled readings of 0.50196, so the zeros are gone and .501 is
    // shown.
    QTest::newRow("48 passes") << 48 << "128" << " 1 0 0 0 0 0 0 0" << " .501";
}

void Rt2047ReadingTest::blocksOfTwentyFour()
{
    QFETCH(int, passes);
    QFETCH(QString, decimal);
    QFETCH(QString, binary);
    QFETCH(QString, volts);
    Rt2047Fixture f;
    QString reply;
    // 0.502 × 255 = 128.01, which gives the byte 128 expected in the rows.
    QVERIFY(f.bench.line.board().card().command(QStringLiteral("volt 0.502"), &reply));
    f.bench.choosePort();
    f.measure(passes);
    QCOMPARE(f.text("Text2"), decimal);
    QCOMPARE(f.text("Text3"), binary);
    QCOMPARE(f.text("Text5"), volts);
    // Nothing but the passes after the start: no range change on a steady reading.
    QCOMPARE(f.bench.trace.entries().size(), 5 + 3 * (passes + 1));
}

void Rt2047ReadingTest::steadyByteOnEachRange_data()
{
    QTest::addColumn<int>("raises");
    QTest::addColumn<int>("byte");
    QTest::addColumn<QString>("range");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("binary");
    QTest::addColumn<QString>("volts");
    // The first raise from the start selects the 1 volt range again.
    QTest::newRow("128 on 1 volt") << 0 << 128 << "1 volt" << 7 << " 1 0 0 0 0 0 0 0" << " .501";
    // 2 / 255 is 0.0078, and the box has to show 0 for it, not .007.
    QTest::newRow("2 on 1 volt, below 0.01") << 0 << 2 << "1 volt" << 7 << " 0 0 0 0 0 0 1 0" << " 0";
    QTest::newRow("200 on 1 volt, raised") << 1 << 200 << "1 volt" << 7 << " 1 1 0 0 1 0 0 0" << " .784";
    // The first raise stays on 1 volt and the second reaches 10 volt, so 200 / 255 × 10 gives
    // 7.843.
    QTest::newRow("200 on 10 volt") << 2 << 200 << "10 volt" << 11 << " 1 1 0 0 1 0 0 0" << " 7.843";
    QTest::newRow("51 on 100 volt") << 3 << 51 << "100 volt" << 13 << " 0 0 1 1 0 0 1 1" << " 20";
    QTest::newRow("200 on 1000 volt") << 4 << 200 << "1000 volt" << 14 << " 1 1 0 0 1 0 0 0" << " 784.313";
    QTest::newRow("102 on 1000 volt") << 4 << 102 << "1000 volt" << 14 << " 0 1 1 0 0 1 1 0" << " 400";
}

void Rt2047ReadingTest::steadyByteOnEachRange()
{
    QFETCH(int, raises);
    QFETCH(int, byte);
    QFETCH(QString, range);
    QFETCH(int, code);
    QFETCH(QString, binary);
    QFETCH(QString, volts);
    Rt2047Fixture f;
    // A 255 brings up the range question and the steady bytes do not, so the count of leading 255s
    // sets the number of raises.
    f.readings({{255, raises}, {byte, 96}});
    f.bench.choosePort();
    f.answer(QList<Answer>(raises, Answer::Retry));
    // Readings from before a raise leave the means after two blocks, and 96 passes hold four.
    f.stopAtPump(raises + 96 + 1);
    f.runUntilStopped();
    QCOMPARE(f.text("Text1"), range);
    QCOMPARE(f.panel().rangeCode(), code);
    // The panel's code and the one driven on port B are compared separately, so a range changed on
    // the panel but not sent to the card fails here.
    QCOMPARE(f.bench.line.board().portB().driven(), code);
    QCOMPARE(f.text("Text2"), QString::number(byte));
    QCOMPARE(f.text("Text3"), binary);
    QCOMPARE(f.text("Text5"), volts);
    // "1000 volt" and " 784.313" are longer than their boxes: each box shows the start of its text.
    for (const char *name : {"Text1", "Text2", "Text3", "Text5"})
        QCOMPARE(f.find<QLineEdit>(QLatin1String(name))->cursorPosition(), 0);
}

void Rt2047ReadingTest::displayText_data()
{
    QTest::addColumn<double>("voltAverage");
    QTest::addColumn<QString>("shown");
    QTest::newRow("zero") << 0.0 << " 0";
    QTest::newRow("below 1, no 0 before the point") << 0.50196078431372548 << " .501";
    QTest::newRow("three decimals cut") << 784.31372549019608 << " 784.313";
    QTest::newRow("cut, not rounded") << 0.9999 << " .999";
    QTest::newRow("whole value never cut") << 400.0 << " 400";
    QTest::newRow("one decimal kept") << 10.5 << " 10.5";
    QTest::newRow("two decimals kept") << 0.01 << " .01";
    QTest::newRow("leading zero of the decimals kept") << 0.020915032679738561 << " .020";
    // At fifteen digits the sixteen nines round up to 1 before the decimals are cut; 0.9999 has
    // too few digits for that and stays .999.
    QTest::newRow("rounded at the fifteenth digit first") << 0.9999999999999999 << " 1";
    QTest::newRow("full scale") << 1000.0 << " 1000";
}

void Rt2047ReadingTest::displayText()
{
    QFETCH(double, voltAverage);
    QFETCH(QString, shown);
    QCOMPARE(voltDisplayText(voltAverage), shown);
}

QTEST_MAIN(Rt2047ReadingTest)
#include "rt2047readingtest.moc"
