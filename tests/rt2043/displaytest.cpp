/*
 * Checks the display side of the window: clicking one of eleven pictures chooses a digit or the
 * decimal point, and Command2 sends its segment code to port A. A choice only fills the boxes, the
 * lamp row and the panel state. The code kept there is what a later Command2 click puts on the
 * wire, and the bench trace shows that wire traffic. A click on the segment diagram swaps pictures
 * while its message is open and leaves the chosen code alone.
 */
#include "rt2043fixture.h"

#include "dialogs.h"

#include <QLabel>

using namespace station;
using namespace station::test;

namespace {

// The position in this list is the number itself: Image3 is 0, Image13 is 9 and Image15, the
// decimal point, is 10. Image14 is left out because it is the segment diagram. pictures() and
// highlighted() agree only as long as this order holds.
const QStringList DigitControls = {
    QStringLiteral("Image3"), QStringLiteral("Image5"),  QStringLiteral("Image6"),  QStringLiteral("Image7"),
    QStringLiteral("Image8"), QStringLiteral("Image9"),  QStringLiteral("Image10"), QStringLiteral("Image11"),
    QStringLiteral("Image12"), QStringLiteral("Image13"), QStringLiteral("Image15"),
};

QString plainPicture(int number)
{
    return number == 10 ? QStringLiteral("displayG.jpg") : QStringLiteral("display%1.jpg").arg(number);
}

// The highlight is a small g before the extension, so 7 gives display7g.jpg. The point breaks the
// pattern: its plain file already ends in a capital G, and its highlight is displaypG.jpg.
QString highlightedPicture(int number)
{
    return number == 10 ? QStringLiteral("displaypG.jpg") : QStringLiteral("display%1g.jpg").arg(number);
}

// What the eleven pictures show when only row chosen is highlighted.
QStringList pictures(Rt2043Fixture &f)
{
    QStringList files;
    for (const QString &control : DigitControls)
        files << f.picture(control);
    return files;
}

// For 7 the list runs display0.jpg, display1.jpg and so on, with display7g.jpg at index 7 and
// displayG.jpg last. Comparing whole lists also catches an earlier highlight that was not taken
// back.
QStringList highlighted(int chosen)
{
    QStringList files;
    for (int number = 0; number <= 10; ++number)
        files << (number == chosen ? highlightedPicture(number) : plainPicture(number));
    return files;
}

} // namespace

class DisplayTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the tests, so the windows are built under the C locale
    // whatever the machine uses.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void choosingARowShowsItsSegmentsAndSendsNothing_data();
    void choosingARowShowsItsSegmentsAndSendsNothing();
    void accendiDisplayWritesTheSegmentCode_data();
    void accendiDisplayWritesTheSegmentCode();
    void laterChoiceMovesTheHighlight();
    void segmentDiagramExplainsItselfAndRestores();
    void segmentDiagramPutsAChosenDecimalPointBackToPlain();
    void noToThePortQuestionEndsBeforeAnyByte();
};

void DisplayTest::choosingARowShowsItsSegmentsAndSendsNothing_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("segments");
    QTest::addColumn<int>("code");
    // Segment a counts 1, b 2, c 4, d 8, e 16, f 32, g 64 and the point 128. The digit 0 lights a
    // to f: 1 + 2 + 4 + 8 + 16 + 32 = 63.
    QTest::newRow("0") << 0 << " a b c d e f  " << 63;
    QTest::newRow("1") << 1 << "   b c        " << 6;
    // Blanks count in the comparison: this text has 13 characters, the other digits have 14.
    QTest::newRow("2, one blank short") << 2 << " a b   d e  g" << 91;
    QTest::newRow("3") << 3 << " a b c d     g" << 79;
    // 4 + 32 + 64 = 100, the segments c, f and g.
    QTest::newRow("4, without b") << 4 << "     c     f g" << 100;
    QTest::newRow("5") << 5 << " a   c d   f g" << 109;
    QTest::newRow("6") << 6 << " a   c d e f g" << 125;
    QTest::newRow("7") << 7 << " a b c        " << 7;
    QTest::newRow("8") << 8 << " a b c d e f g" << 127;
    QTest::newRow("9") << 9 << " a b c d   f g" << 111;
    QTest::newRow("point") << 10 << " dp " << 128;
}

void DisplayTest::choosingARowShowsItsSegmentsAndSendsNothing()
{
    QFETCH(int, number);
    QFETCH(QString, segments);
    QFETCH(int, code);
    Rt2043Fixture f;
    // Puts 200 into Text1, Text2 and the lamp row first, so that the values checked below must
    // come from the click.
    f.scrollBar()->setValue(200);
    f.click(DigitControls.at(number));
    QCOMPARE(pictures(f), highlighted(number));
    QCOMPARE(f.text(QStringLiteral("Text4")), segments);
    QCOMPARE(f.text(QStringLiteral("Text1")), QString::number(code));
    QCOMPARE(f.lampRow(), lampRowOf(code));
    QCOMPARE(f.text(QStringLiteral("Text2")), bitsOf(code));
    QCOMPARE(f.find<QLabel>(QStringLiteral("Label2"))->text(), QStringLiteral(" 0 <-                ->255"));
    QCOMPARE(f.panel().state().segmentCode, code);
    QCOMPARE(f.panel().state().currentValue, number);
    QCOMPARE(f.picture(QStringLiteral("Image14")), QStringLiteral("segments"));
    // No byte and no opened port: choosing a row is a preview, and the port question waits for the
    // first send.
    QCOMPARE(f.bench.trace.text(), QString());
    QCOMPARE(f.bench.line.openCount(), 0);
}

void DisplayTest::accendiDisplayWritesTheSegmentCode_data()
{
    QTest::addColumn<QString>("digit");
    QTest::addColumn<int>("code");
    // With no click the code is still 0, and that is sent although the scroll bar stands at 77:
    // Command2 does not read the bar.
    QTest::newRow("no row chosen") << QString() << 0;
    QTest::newRow("0") << "Image3" << 63;
    QTest::newRow("point") << "Image15" << 128;
}

void DisplayTest::accendiDisplayWritesTheSegmentCode()
{
    QFETCH(QString, digit);
    QFETCH(int, code);
    Rt2043Fixture f;
    f.scrollBar()->setValue(77);
    if (!digit.isEmpty())
        f.click(digit);
    const QStringList picturesBefore = pictures(f);
    const QString segmentsBefore = f.text(QStringLiteral("Text4"));
    // The first send asks for the port from inside the click, so the answers must be ready before
    // it.
    f.bench.choosePort();
    f.click(QStringLiteral("Command2"));
    QCOMPARE(f.bench.trace.text(), QStringLiteral("1 128 5 0 0 255 4 %1 P600000").arg(code));
    QCOMPARE(f.text(QStringLiteral("Text1")), QString::number(code));
    QCOMPARE(f.text(QStringLiteral("Text2")), bitsOf(code));
    QCOMPARE(f.panel().state().stopFlag, StopFlag::Raised);
    QCOMPARE(int(f.bench.line.board().portA().driven()), code);
    // The display area and the lamp row are not redrawn.
    QCOMPARE(pictures(f), picturesBefore);
    QCOMPARE(f.text(QStringLiteral("Text4")), segmentsBefore);
    // Without a digit the lamps still show the 77 of the scroll bar while Text1 already says 0.
    // With a digit, the earlier click has set them to the code.
    QCOMPARE(f.lampRow(), digit.isEmpty() ? lampRowOf(77) : lampRowOf(code));

    // The choice stays: a second click sends it again.
    f.bench.trace.clear();
    f.click(QStringLiteral("Command2"));
    QCOMPARE(f.bench.trace.text(), QStringLiteral("1 128 5 0 0 255 4 %1 P600000").arg(code));
}

void DisplayTest::laterChoiceMovesTheHighlight()
{
    Rt2043Fixture f;
    f.click(QStringLiteral("Image5"));
    f.click(QStringLiteral("Image11"));
    QCOMPARE(pictures(f), highlighted(7));
    QCOMPARE(f.panel().state().segmentCode, 7);
    QCOMPARE(f.text(QStringLiteral("Text4")), QStringLiteral(" a b c        "));
}

void DisplayTest::segmentDiagramExplainsItselfAndRestores()
{
    Rt2043Fixture f;
    f.click(QStringLiteral("Image8"));
    QString diagramWhileOpen;
    QString pointWhileOpen;
    // The message opens and closes within the click below, so the swapped pictures can be seen
    // only from a callback registered beforehand.
    f.bench.dialogs.whileNextMessageOpen([&] {
        diagramWhileOpen = f.picture(QStringLiteral("Image14"));
        pointWhileOpen = f.picture(QStringLiteral("Image15"));
    });
    f.click(QStringLiteral("Image14"));

    QCOMPARE(f.bench.dialogs.shown().size(), 1);
    const ShownBox box = f.bench.dialogs.shown().first();
    QCOMPARE(box.prompt, QStringLiteral("Non attivo serve per\rmostrare i segmenti"));
    QCOMPARE(box.style, MessageStyle::Ok);
    QCOMPARE(box.title, QStringLiteral("info"));
    QCOMPARE(diagramWhileOpen, QStringLiteral("displaypD.jpg"));
    QCOMPARE(pointWhileOpen, QStringLiteral("displayrG.jpg"));
    // The diagram does not return to its start picture, which is named segments, but to
    // display8.jpg.
    QCOMPARE(f.picture(QStringLiteral("Image14")), QStringLiteral("display8.jpg"));
    QCOMPARE(pictures(f), highlighted(4));
    // Nothing else changes and nothing is sent.
    QCOMPARE(f.panel().state().segmentCode, 100);
    QCOMPARE(f.panel().state().currentValue, 4);
    QCOMPARE(f.text(QStringLiteral("Text1")), QStringLiteral("100"));
    QCOMPARE(f.text(QStringLiteral("Text4")), QStringLiteral("     c     f g"));
    QCOMPARE(f.lampRow(), lampRowOf(100));
    QCOMPARE(f.bench.trace.text(), QString());
}

// Closing the message sets the point's picture to plain without looking at the choice. The code
// stays 128, so the pictures alone do not tell what is chosen.
void DisplayTest::segmentDiagramPutsAChosenDecimalPointBackToPlain()
{
    Rt2043Fixture f;
    f.click(QStringLiteral("Image15"));
    f.click(QStringLiteral("Image14"));
    QCOMPARE(f.picture(QStringLiteral("Image15")), QStringLiteral("displayG.jpg"));
    QCOMPARE(f.panel().state().segmentCode, 128);
}

void DisplayTest::noToThePortQuestionEndsBeforeAnyByte()
{
    Rt2043Fixture f;
    f.click(QStringLiteral("Image3"));
    f.bench.dialogs.answerMessage(Answer::No);
    // Called directly on the panel, so that the exception reaches the macro without crossing Qt's
    // event delivery.
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, f.panel().clickCommand2());
    QCOMPARE(f.bench.trace.text(), QStringLiteral("end"));
}

QTEST_MAIN(DisplayTest)
#include "displaytest.moc"
