/*
 * Checks the way from the scroll bar to the preview and from Text3 to the card's LEDs. Moving the
 * bar fills Text3, Text4 and the preview pictures without touching the line. A click on DialButton
 * sends 0 255, reads a number from Text3 and writes it behind a 4. A number outside 0 to 255 leads
 * to a message and an input box, in turn, until an entry fits or the user gives up. Answers to
 * these boxes have to be queued before the click, because they are shown while it runs.
 */
#include "rt2041fixture.h"
#include "dialogs.h"

using namespace station;
using namespace station::test;

namespace {

const QString WrongNumber = QStringLiteral("Hai inserito un numero errato");

} // namespace

// The preview of the scroll bar and the output test of DialButton.
class Rt2041OutputTest : public QObject
{
    Q_OBJECT

private slots:
    void previewShowsTheValue_data();
    void previewShowsTheValue();
    void typingIntoText3ChangesNothingElse();
    void outputTestWritesText3_data();
    void outputTestWritesText3();
    void wrongNumberAsksAgain_data();
    void wrongNumberAsksAgain();
    void firstClickAsksForThePort();
    void noToThePortQuestionSendsNothing();
};

void Rt2041OutputTest::previewShowsTheValue_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("binary");
    QTest::addColumn<QString>("leds");
    QTest::newRow("0") << 0 << " 0 0 0 0 0 0 0 0" << "00000000";
    QTest::newRow("1") << 1 << " 1 0 0 0 0 0 0 0" << "10000000";
    QTest::newRow("5") << 5 << " 1 0 1 0 0 0 0 0" << "10100000";
    QTest::newRow("128") << 128 << " 0 0 0 0 0 0 0 1" << "00000001";
    QTest::newRow("165") << 165 << " 1 0 1 0 0 1 0 1" << "10100101";
    QTest::newRow("255") << 255 << " 1 1 1 1 1 1 1 1" << "11111111";
}

void Rt2041OutputTest::previewShowsTheValue()
{
    QFETCH(int, value);
    QFETCH(QString, binary);
    QFETCH(QString, leds);
    Rt2041Fixture f;
    // The bar starts at 1: go through 0 so that every value is a change.
    f.scrollBar()->setValue(0);
    // In the row for 0 the line above has already made the change, and this one does nothing.
    f.scrollBar()->setValue(value);
    QCOMPARE(f.text("Text3"), QString::number(value));
    QCOMPARE(f.text("Text4"), binary);
    QCOMPARE(f.previewRow(), leds);
    // Only the preview changes: the card row stays, and the link is not touched.
    QCOMPARE(f.cardRow(), BuiltInRow);
    QCOMPARE(f.text("Text1"), QString());
    QCOMPARE(f.bench.line.openCount(), 0);
    QCOMPARE(f.bench.trace.text(), QString());
    QVERIFY(f.bench.dialogs.shown().isEmpty());
}

void Rt2041OutputTest::typingIntoText3ChangesNothingElse()
{
    Rt2041Fixture f;
    f.scrollBar()->setValue(9);
    // The bar has put 9 into the box, and typed keys are added to what is there: without clearing
    // it the text would become 9200.
    f.box("Text3")->clear();
    QTest::keyClicks(f.box("Text3"), QStringLiteral("200"));
    QCOMPARE(f.text("Text3"), QStringLiteral("200"));
    // The link between bar and box runs one way: typing 200 leaves the bar at 9 and the preview at
    // bits 0 and 3.
    QCOMPARE(f.scrollBar()->value(), 9);
    QCOMPARE(f.text("Text4"), QStringLiteral(" 1 0 0 1 0 0 0 0"));
    QCOMPARE(f.previewRow(), QStringLiteral("10010000"));
    QCOMPARE(f.bench.trace.text(), QString());
}

void Rt2041OutputTest::outputTestWritesText3_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("written");
    // The bar starts at 1 without filling Text3, and the number is taken from the box, so 0 is
    // written.
    QTest::newRow("empty, although the bar shows 1") << "" << 0;
    QTest::newRow("0") << "0" << 0;
    QTest::newRow("255") << "255" << 255;
    // Halves go to the even neighbour: 12.5 becomes 12 and 13.5 becomes 14, while 12.6 is simply
    // rounded up to 13.
    QTest::newRow("12.5 to the even 12") << "12.5" << 12;
    QTest::newRow("13.5 to the even 14") << "13.5" << 14;
    QTest::newRow("12.6") << "12.6" << 13;
    // Blanks are skipped even between digits, so the 1, 6 and 5 join to 165.
    QTest::newRow("blanks, tabs and line feeds ignored") << " \t1 6\n5" << 165;
    QTest::newRow("reading stops at a letter") << "42abc" << 42;
    QTest::newRow("no leading number") << "abc" << 0;
    QTest::newRow("exponent") << "1e2" << 100;
    // Reading stops at the comma. Taken as a decimal separator, 7,9 would round to 8.
    QTest::newRow("comma is not a separator") << "7,9" << 7;
}

void Rt2041OutputTest::outputTestWritesText3()
{
    QFETCH(QString, typed);
    QFETCH(int, written);
    Rt2041Fixture f;
    f.box("Text3")->setText(typed);
    f.bench.choosePort();
    f.click("DialButton");
    QCOMPARE(f.bench.trace.text(), QStringLiteral("0 255 4 %1 P600000").arg(written));
    QCOMPARE(f.leds(), written);
    QCOMPARE(f.bench.dialogs.shown().size(), 2); // the port question only
    // The output test shows nothing: the bar, the preview and Text3 keep what they had.
    QCOMPARE(f.text("Text3"), typed);
    QCOMPARE(f.scrollBar()->value(), 1);
    QCOMPARE(f.text("Text4"), QString());
    QCOMPARE(f.previewRow(), BuiltInRow);
}

void Rt2041OutputTest::wrongNumberAsksAgain_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<QStringList>("entries");
    // The bytes 0 255 go out before the number is judged, so they are in the trace even when the
    // user gives up and no 4 follows.
    QTest::addColumn<QString>("trace");
    QTest::addColumn<QString>("text3");

    const QList<Answer> yes{Answer::Yes};
    const QList<Answer> yesYes{Answer::Yes, Answer::Yes};
    QTest::newRow("256, No") << "256" << QList<Answer>{Answer::No} << QStringList() << "0 255" << "256";
    // Two numbers are refused, which takes two messages and two entries. The accepted 12 is sent
    // and also replaces the text in Text3.
    QTest::newRow("-1, 300, 12") << "-1" << yesYes << QStringList{"300", "12"} << "0 255 4 12 P600000" << "12";
    // 255.5 is refused, being above 255. The entry 12.5 is sent as 12, but Text3 keeps it as it
    // was typed.
    QTest::newRow("255.5, 12.5 to 12") << "255.5" << yes << QStringList{"12.5"} << "0 255 4 12 P600000" << "12.5";
    QTest::newRow("a typed 0 is a number") << "1000" << yes << QStringList{"0"} << "0 255 4 0 P600000" << "0";
    QTest::newRow("entry with blanks") << "1000" << yes << QStringList{" 2 5"} << "0 255 4 25 P600000" << " 2 5";
    // An empty entry stands for Cancel: it ends the test without another message and leaves Text3
    // alone.
    QTest::newRow("Cancel ends, Text3 kept") << "256" << yes << QStringList{""} << "0 255" << "256";
    // An entry without a number is refused, whereas "abc" in Text3 at the click counts as 0. The
    // refused entry still lands in Text3.
    QTest::newRow("not a number asks again, then No")
        << "256" << QList<Answer>{Answer::Yes, Answer::No} << QStringList{"abc"} << "0 255" << "abc";
    // A number too large for a double is treated like 256: the user is asked, and nothing breaks
    // off.
    QTest::newRow("beyond a double is out of range, No") << "1e400" << QList<Answer>{Answer::No} << QStringList() << "0 255" << "1e400";
    QTest::newRow("-1e400, 1e999, 3") << "-1e400" << yesYes << QStringList{"1e999", "3"} << "0 255 4 3 P600000" << "3";
    // Blanks are not Cancel. They count as an entry without a number, so the message comes again.
    QTest::newRow("blank entry is not a number") << "256" << yesYes << QStringList{"  ", "7"} << "0 255 4 7 P600000" << "7";
}

void Rt2041OutputTest::wrongNumberAsksAgain()
{
    QFETCH(QString, typed);
    QFETCH(QList<Answer>, answers);
    QFETCH(QStringList, entries);
    QFETCH(QString, trace);
    QFETCH(QString, text3);
    Rt2041Fixture f;
    f.scrollBar()->setValue(9);
    f.box("Text3")->clear();
    f.bench.choosePort();
    // This first click sends a 0 for the empty box and gets the port question out of the way.
    // Boxes and trace are then cleared, so the checks below see the second click alone.
    f.click("DialButton"); // opens the port
    f.bench.dialogs.clear();
    f.bench.trace.clear();

    for (Answer answer : answers)
        f.bench.dialogs.answerMessage(answer);
    for (const QString &entry : entries)
        f.bench.dialogs.answerInput(entry);
    f.box("Text3")->setText(typed);
    f.click("DialButton");

    QCOMPARE(f.bench.trace.text(), trace);
    QCOMPARE(f.text("Text3"), text3);
    // Fails when the program asked fewer questions than the row planned for.
    QVERIFY(f.bench.dialogs.allAnswered());
    // A message before every entry, each box with its exact texts.
    const QList<ShownBox> &shown = f.bench.dialogs.shown();
    QCOMPARE(shown.size(), answers.size() + entries.size());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const ShownBox &box = shown.at(i);
        // Messages stand at even places and entries at odd ones. The row "-1, 300, 12" shows four
        // boxes: message, entry, message, entry.
        if (i % 2 == 0) {
            QCOMPARE(box.kind, ShownBox::Kind::Message);
            QCOMPARE(box.prompt, WrongNumber);
            QCOMPARE(box.style, MessageStyle::YesNoStop);
            QCOMPARE(box.title, QStringLiteral("Attenzione"));
            QCOMPARE(box.helpFile, QStringLiteral("demo.hlp"));
            QCOMPARE(box.helpContext, 1000);
        } else {
            QCOMPARE(box.kind, ShownBox::Kind::Input);
            QCOMPARE(box.prompt, QStringLiteral("Inserisci un numero tra 0 e 255") + QChar(13)
                                     + QStringLiteral("il massimo numero decimale per 8 bit è 255"));
            QCOMPARE(box.title, QStringLiteral("Inserisci numero"));
            QCOMPARE(box.defaultText, QStringLiteral("1"));
        }
    }
    // The bar and the preview keep the earlier value.
    QCOMPARE(f.scrollBar()->value(), 9);
    QCOMPARE(f.text("Text4"), QStringLiteral(" 1 0 0 1 0 0 0 0"));
    QCOMPARE(f.previewRow(), QStringLiteral("10010000"));
}

void Rt2041OutputTest::firstClickAsksForThePort()
{
    Rt2041Fixture f;
    f.bench.choosePort("2");
    f.click("DialButton");
    const QList<ShownBox> &shown = f.bench.dialogs.shown();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.at(0).prompt, QStringLiteral("Non hai selezionato la porta"));
    QCOMPARE(shown.at(1).prompt, QStringLiteral("Selz.Porta COM1 COM2"));
    QCOMPARE(f.bench.line.commPort(), 2);
    QCOMPARE(f.bench.line.settings(), QStringLiteral("2400,N,8,1"));

    // Open now: the next click of either button asks nothing.
    f.bench.dialogs.clear();
    f.click("DialButton");
    f.click("dialbottone");
    QVERIFY(f.bench.dialogs.shown().isEmpty());
    // Three clicks share one opening of the port.
    QCOMPARE(f.bench.line.openCount(), 1);
}

void Rt2041OutputTest::noToThePortQuestionSendsNothing()
{
    Rt2041Fixture f;
    // A valid number, so that the refused port question is the one reason for sending nothing.
    f.box("Text3")->setText(QStringLiteral("5"));
    f.bench.dialogs.answerMessage(Answer::No);
    // Called directly, so that the exception reaches the check without passing through Qt's event
    // delivery.
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, f.window.panel().outputTest());
    // "end" stands without a "closed" before it, since the port was not opened.
    QCOMPARE(f.bench.trace.text(), QStringLiteral("end"));
    QCOMPARE(f.bench.line.openCount(), 0);
}

QTEST_MAIN(Rt2041OutputTest)
#include "rt2041outputtest.moc"
