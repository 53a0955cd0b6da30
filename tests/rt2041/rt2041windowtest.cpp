/*
 * Checks the RT2041 window as a user finds it: what it shows at the start, where its controls
 * stand and which lies on top, what Enter does and what the menus open. Tables of rows hold the
 * expected places, captions and key presses, and each row builds a new window through
 * Rt2041Fixture. The tests for Enter recognise the button that ran by the bytes in the trace: 0
 * 255 4 and a value for DialButton, 1 0 0 255 3 for dialbottone. They need the window shown and
 * active before a key is sent, because focus depends on it.
 */
#include "rt2041fixture.h"
#include "dialogs.h"
#include "twips.h"

#include <QAction>
#include <QApplication>
#include <QLabel>

using namespace station;
using namespace station::test;

// The RT2041 window: its controls, their places and texts, the start, the menus and the Enter key.
class Rt2041WindowTest : public QObject
{
    Q_OBJECT

private slots:
    void startsEmptyWithNothingSent();
    void controlsStandWhereTheyBelong_data();
    void controlsStandWhereTheyBelong();
    void headingsNameTheirBoxes_data();
    void headingsNameTheirBoxes();
    void buttonsAndBoxes();
    void cardDrawingLiesUnderTheOtherControls();
    void enterPressesTheButton_data();
    void enterPressesTheButton();
    void returnWithoutChoosingTheFocus_data();
    void returnWithoutChoosingTheFocus();
    void menusRunTheShell();
};

void Rt2041WindowTest::startsEmptyWithNothingSent()
{
    Rt2041Fixture f;
    QCOMPARE(f.window.windowTitle(), QStringLiteral("Versione 32 bit RT2041"));
    QCOMPARE(f.window.centralWidget()->size(), QSize(750, 482));
    // The boxes stay empty although the bar stands at 1: the start value is not shown until the
    // bar moves.
    for (const char *name : {"Text1", "Text2", "Text3", "Text4"})
        QCOMPARE(f.text(name), QString());
    QCOMPARE(f.scrollBar()->minimum(), 0);
    QCOMPARE(f.scrollBar()->maximum(), 255);
    QCOMPARE(f.scrollBar()->value(), 1);
    QCOMPARE(f.previewRow(), BuiltInRow);
    QCOMPARE(f.cardRow(), BuiltInRow);
    QCOMPARE(f.find<PictureBox>(QStringLiteral("Image2"))->pictureFile(), QStringLiteral("card-rt2041"));
    QCOMPARE(f.bench.line.openCount(), 0);
    QCOMPARE(f.bench.trace.text(), QString());
    QVERIFY(f.bench.dialogs.shown().isEmpty());
}

void Rt2041WindowTest::controlsStandWhereTheyBelong_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    // Takes left, top, width and height in the order of the QRect, and uses the control's name for
    // the row as well, so that a failure names the control.
    const auto row = [](const QString &name, int left, int top, int width, int height) {
        QTest::newRow(qPrintable(name)) << name << QRect(left, top, width, height);
    };
    row("Label4", 960, 960, 1455, 255);
    row("Text3", 960, 1320, 1455, 285);
    row("Label5", 2880, 960, 1575, 255);
    row("Text4", 2880, 1320, 1575, 285);
    // The preview pictures Image13 to Image20 stand 360 twips apart, from 1320 to 1320 + 7 * 360 =
    // 3840.
    for (int i = 0; i < 8; ++i)
        row(QStringLiteral("Image%1").arg(13 + i), 1320 + 360 * i, 2760, 345, 735);
    row("Label2", 1080, 3840, 3495, 255);
    row("HScroll1", 1080, 4200, 3495, 255);
    row("DialButton", 2400, 5280, 735, 348);
    row("Image2", 4920, 1680, 5310, 4830);
    row("Text1", 6600, 960, 1335, 285);
    row("Label3", 8040, 960, 1695, 255);
    // The card's LEDs follow the drawing beneath them and not an even grid, so each has its own
    // left edge. The fourth, Image8, also stands 30 twips higher than the rest.
    const int cardLefts[] = {6610, 7040, 7440, 7800, 8170, 8600, 9000, 9360};
    for (int i = 0; i < 8; ++i)
        row(QStringLiteral("Image%1").arg(5 + i), cardLefts[i], i == 3 ? 2010 : 2040, 330, 390);
    row("dialbottone", 10320, 3600, 735, 375);
    row("Text2", 6720, 6240, 735, 285);
    row("Label1", 7680, 6240, 2175, 255);
    row("Image1", 120, 120, 2550, 495);
    row("Image4", 4680, 240, 1380, 1605);
}

void Rt2041WindowTest::controlsStandWhereTheyBelong()
{
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    Rt2041Fixture f;
    // The places are given in twips and the widgets stand in pixels, so the expected rectangle
    // goes through twipsRect first.
    QCOMPARE(f.find(name)->geometry(), twipsRect(twips));
}

void Rt2041WindowTest::headingsNameTheirBoxes_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("buddy");
    QTest::newRow("Label4") << "Label4" << "Numero Decimale" << "Text3";
    QTest::newRow("Label5") << "Label5" << "Numero Binario" << "Text4";
    QTest::newRow("Label2") << "Label2" << "0 <-    imposta il valore e clic su START   ->255" << "HScroll1";
    QTest::newRow("Label3") << "Label3" << "NumeroBinario" << "Text1";
    QTest::newRow("Label1") << "Label1" << "numero decimale dip swicth" << "Text2";
}

void Rt2041WindowTest::headingsNameTheirBoxes()
{
    QFETCH(QString, label);
    QFETCH(QString, caption);
    QFETCH(QString, buddy);
    Rt2041Fixture f;
    auto *heading = f.find<QLabel>(label);
    QCOMPARE(heading->text(), caption);
    // The buddy ties a heading to its box, which a label beside the wrong box would not reveal by
    // its text.
    QCOMPARE(heading->buddy(), f.find(buddy));
    QCOMPARE(heading->alignment(), Qt::AlignCenter);
}

void Rt2041WindowTest::buttonsAndBoxes()
{
    Rt2041Fixture f;
    auto *output = f.find<QPushButton>(QStringLiteral("DialButton"));
    auto *input = f.find<QPushButton>(QStringLiteral("dialbottone"));
    QCOMPARE(output->text(), QStringLiteral("start"));
    QCOMPARE(input->text(), QStringLiteral("start"));
    QVERIFY(output->font().bold());
    QVERIFY(input->font().bold());
    // Both buttons read "start", so being the default is what decides which of them Enter presses
    // from a box or the bar.
    QVERIFY(output->isDefault());
    QVERIFY(!input->icon().isNull());
    QVERIFY(f.find<QLabel>(QStringLiteral("Label2"))->frameStyle() != QFrame::NoFrame);
    QCOMPARE(f.box("Text3")->alignment(), Qt::AlignCenter);
    QCOMPARE(f.box("Text4")->alignment(), Qt::AlignCenter);
    QVERIFY(!f.box("Text3")->isReadOnly());
    // These three show results. Text3 alone takes typing, as the output test reads its number
    // there.
    for (const char *shown : {"Text1", "Text2", "Text4"})
        QVERIFY2(f.box(shown)->isReadOnly(), shown);
}

void Rt2041WindowTest::cardDrawingLiesUnderTheOtherControls()
{
    Rt2041Fixture f;
    auto *card = f.find<PictureBox>(QStringLiteral("Image2"));
    QCOMPARE(card->toolTip(), QStringLiteral("RT2041"));
    QWidget *surface = f.window.centralWidget();
    // childAt() returns the topmost widget at a point, so this tells what a user would see and
    // click in the middle of a control.
    const auto topmostAt = [&](const char *name) {
        return surface->childAt(f.find(QLatin1String(name))->geometry().center());
    };
    for (const char *over : {"Image5", "Image12", "Text2", "Label1"})
        QCOMPARE(topmostAt(over), f.find(QLatin1String(over)));
    // Where the credits picture meets the card, the credits picture stays whole and clickable.
    const QPoint overlap = twipsPoint(5000, 1760);
    QCOMPARE(surface->childAt(overlap), f.find(QStringLiteral("Image4")));
}

void Rt2041WindowTest::enterPressesTheButton_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("trace");
    // The 33 comes from Text3, set by the test, and shows that the output test ran with the number
    // in the box.
    QTest::newRow("Return in Text3") << "Text3" << int(Qt::Key_Return) << "0 255 4 33 P600000";
    QTest::newRow("keypad Enter in Text3") << "Text3" << int(Qt::Key_Enter) << "0 255 4 33 P600000";
    QTest::newRow("Return on the bar") << "HScroll1" << int(Qt::Key_Return) << "0 255 4 33 P600000";
    // With the focus on dialbottone, Return goes to that button and not to the default one. The
    // switches are at 0, so a 0 is copied behind the 4.
    QTest::newRow("Return on dialbottone presses it") << "dialbottone" << int(Qt::Key_Return) << "1 0 0 255 3 4 0 P600000";
}

void Rt2041WindowTest::enterPressesTheButton()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(QString, trace);
    Rt2041Fixture f;
    f.window.show();
    f.window.activateWindow();
    // Without an active window the application has no focus widget, and the check after setFocus()
    // would fail.
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    f.box("Text3")->setText(QStringLiteral("33"));
    f.bench.choosePort();
    QWidget *focused = f.find(focus);
    focused->setFocus();
    QCOMPARE(QApplication::focusWidget(), focused);
    // The keypad's Enter is a key of its own and comes with a modifier, so it is sent the way a
    // keyboard sends it.
    QTest::keyClick(focused, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QCOMPARE(f.bench.trace.text(), trace);
}

void Rt2041WindowTest::returnWithoutChoosingTheFocus_data()
{
    QTest::addColumn<bool>("clickTheBar");
    QTest::addColumn<QString>("trace");
    // Text3 is still empty, which counts as 0.
    QTest::newRow("right after start") << false << "0 255 4 0 P600000";
    // The arrow moves the bar from 1 to 2, and that change writes 2 into Text3.
    QTest::newRow("after a click on the bar's right arrow") << true << "0 255 4 2 P600000";
}

void Rt2041WindowTest::returnWithoutChoosingTheFocus()
{
    QFETCH(bool, clickTheBar);
    QFETCH(QString, trace);
    Rt2041Fixture f;
    f.window.show();
    f.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    QScrollBar *bar = f.scrollBar();
    // Three pixels from the right edge, at half the height, the click falls on the bar's right
    // arrow.
    if (clickTheBar)
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 3, bar->height() / 2));
    f.bench.choosePort();
    // The key goes to whichever widget holds the focus by itself. Setting the focus here would
    // hide a start order that puts it on the wrong control.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // DialButton ran: the port question and the bytes, never the credits box.
    QCOMPARE(f.bench.trace.text(), trace);
    for (const auto &shown : f.bench.dialogs.shown())
        QVERIFY(shown.title != QLatin1String("info"));
}

void Rt2041WindowTest::menusRunTheShell()
{
    Rt2041Fixture f;
    f.find<QAction>(QStringLiteral("aiuto"))->trigger();
    QCOMPARE(f.bench.dialogs.shown().size(), 1);
    QCOMPARE(f.bench.dialogs.shown().last().title, QStringLiteral("help"));
    QCOMPARE(f.bench.dialogs.shown().last().prompt.split(LineBreak).first(), QStringLiteral("1]selez.Setup"));

    // A click on the credits picture opens a box too, the second one after the help.
    QTest::mouseClick(f.find(QStringLiteral("Image4")), Qt::LeftButton);
    QCOMPARE(f.bench.dialogs.shown().size(), 2);
    QCOMPARE(f.bench.dialogs.shown().last().title, QStringLiteral("info"));

    // Setup only chooses the port; the next button opens it without asking.
    f.bench.dialogs.answerMessage(Answer::Yes);
    f.bench.dialogs.answerInput(QStringLiteral("1"));
    f.find<QAction>(QStringLiteral("aggiorna"))->trigger();
    // The menu brings two more boxes, a message and the entry for the port, which makes four.
    QCOMPARE(f.bench.dialogs.shown().size(), 4);
    QCOMPARE(f.bench.dialogs.shown().last().prompt, QStringLiteral("Scegli la Porta COM1 o COM2"));
    QCOMPARE(f.bench.line.openCount(), 0);
    f.click("DialButton");
    QCOMPARE(f.bench.dialogs.shown().size(), 4);
    QCOMPARE(f.bench.line.commPort(), 1);
    // Text3 was not filled, so the value behind the 4 is 0.
    QCOMPARE(f.bench.trace.text(), QStringLiteral("0 255 4 0 P600000"));
}

QTEST_MAIN(Rt2041WindowTest)
#include "rt2041windowtest.moc"
