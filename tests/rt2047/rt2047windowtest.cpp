/*
 * Compares the finished voltmeter window with tables of places, captions, fonts and colours, and
 * checks the stacking of the display panel, the menus and the pictures. Controls are looked up by
 * object name, so renaming one breaks its rows even if the window looks the same. Most checks read
 * a window that has just been built; only the last test runs a measurement, to see what the button
 * changes afterwards.
 */
#include "rt2047fixture.h"

#include "picturebox.h"
#include "twips.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

using namespace station;
using namespace station::test;

// The window as its user sees it: every control in its place, with its captions, fonts and colours.
class Rt2047WindowTest : public QObject
{
    Q_OBJECT

private slots:
    void controlsStandInTheirPlaces_data();
    void controlsStandInTheirPlaces();
    void captionsAndLooks_data();
    void captionsAndLooks();
    void displayPanelLiesUnderItsControls();
    void windowAndMenus();
    void fineMisuraOnlyClearsTheRaise();
};

// Places are given in twips and converted by twipsRect before the comparison, so new rows must be
// in twips too, not in pixels.
void Rt2047WindowTest::controlsStandInTheirPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    QTest::newRow("Image1") << "Image1" << QRect(120, 120, 2550, 495);
    QTest::newRow("Label7") << "Label7" << QRect(120, 720, 2295, 255);
    QTest::newRow("Image4") << "Image4" << QRect(2640, 0, 1380, 1605);
    QTest::newRow("Label1") << "Label1" << QRect(3960, 120, 1335, 255);
    QTest::newRow("Text3") << "Text3" << QRect(5280, 120, 1455, 285);
    QTest::newRow("Label4") << "Label4" << QRect(3960, 360, 1335, 255);
    QTest::newRow("Text2") << "Text2" << QRect(5280, 360, 1455, 285);
    QTest::newRow("Label3") << "Label3" << QRect(360, 2040, 1815, 255);
    QTest::newRow("Text1") << "Text1" << QRect(2160, 2040, 855, 255);
    QTest::newRow("Text5") << "Text5" << QRect(600, 3000, 1095, 435);
    QTest::newRow("Label5") << "Label5" << QRect(2160, 3120, 855, 255);
    QTest::newRow("Command1") << "Command1" << QRect(840, 3960, 1575, 375);
    // The largest picture ends at 3360 + 4665 = 8025 and 1680 + 3240 = 4920, inside the surface of
    // 8070 by 5070 that windowAndMenus expects.
    QTest::newRow("Image2") << "Image2" << QRect(3360, 1680, 4665, 3240);
}

void Rt2047WindowTest::controlsStandInTheirPlaces()
{
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    Rt2047Fixture f;
    QWidget *control = f.window.findChild<QWidget *>(name);
    QVERIFY(control);
    // geometry() is relative to the parent, so the places in the table hold only for direct
    // children of the surface.
    QCOMPARE(control->parentWidget(), f.window.surface());
    QCOMPARE(control->geometry(), twipsRect(twips));
}

void Rt2047WindowTest::captionsAndLooks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<qreal>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QString>("heads");
    QTest::addColumn<bool>("centred");
    // An invalid colour marks a row whose colour is left to the style; captionsAndLooks then skips
    // that comparison.
    const QColor none;
    const QColor grey(0x80, 0x80, 0x80);
    QTest::newRow("Label7") << "Label7" << "Voltmetro" << 12.0 << true << true << QColor(0x00, 0x80, 0x80)
                            << QColor(Qt::white) << "" << true;
    QTest::newRow("Label1") << "Label1" << "numero binario" << 8.0 << false << false << none << none << "Text3" << false;
    QTest::newRow("Label4") << "Label4" << "numero decimale" << 8.0 << false << false << none << none << "Text2" << false;
    QTest::newRow("Label3") << "Label3" << "Fondo  scala " << 9.0 << false << true << QColor(Qt::yellow) << grey
                            << "Text1" << true;
    QTest::newRow("Label5") << "Label5" << "Volt" << 9.75 << true << true << QColor(Qt::white) << QColor(Qt::red)
                            << "Text5" << true;
    // This is the text at load, before a start writes "1 volt" in its place.
    QTest::newRow("Text1") << "Text1" << "1 Volt" << 9.75 << true << false << QColor(0xFF, 0xFF, 0x80) << grey << "" << true;
    QTest::newRow("Text5") << "Text5" << "0" << 18.0 << true << false << QColor(Qt::yellow) << QColor(Qt::black)
                           << "" << true;
    QTest::newRow("Command1") << "Command1" << "fine misura" << 8.0 << false << false << none << none << "" << false;
}

void Rt2047WindowTest::captionsAndLooks()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(qreal, points);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(QColor, colour);
    QFETCH(QColor, background);
    QFETCH(QString, heads);
    QFETCH(bool, centred);
    Rt2047Fixture f;
    QWidget *control = f.window.findChild<QWidget *>(name);
    QVERIFY(control);
    QString shown;
    if (auto *label = qobject_cast<QLabel *>(control)) {
        shown = label->text();
        QCOMPARE(label->alignment().testFlag(Qt::AlignHCenter), centred);
        // An empty name in the row means that the label must have no buddy at all. The column
        // counts for labels only; the rows for boxes and the button leave it empty.
        QCOMPARE(label->buddy(), heads.isEmpty() ? nullptr : f.window.findChild<QWidget *>(heads));
    } else if (auto *box = qobject_cast<QLineEdit *>(control)) {
        shown = box->text();
        QVERIFY(!box->hasFrame());
        QCOMPARE(box->alignment().testFlag(Qt::AlignHCenter), centred);
    } else {
        // Whatever is neither a label nor a line edit has to be a push button, as Command1 is; a
        // row for another kind of control needs its own branch.
        shown = qobject_cast<QPushButton *>(control)->text();
    }
    QCOMPARE(shown, caption);
    QCOMPARE(control->font().pointSizeF(), points);
    QCOMPARE(control->font().bold(), bold);
    QCOMPARE(control->font().italic(), italic);
    const QPalette palette = control->palette();
    // A line edit takes its colours from the Text and Base roles, a label from WindowText and
    // Window, so the role has to follow the kind of control.
    const bool isBox = qobject_cast<QLineEdit *>(control) != nullptr;
    if (colour.isValid())
        QCOMPARE(palette.color(isBox ? QPalette::Text : QPalette::WindowText), colour);
    if (background.isValid()) {
        QCOMPARE(palette.color(isBox ? QPalette::Base : QPalette::Window), background);
        // A label paints its Window colour only with autoFillBackground set; without it the
        // palette could be right and the colour still not be seen.
        QVERIFY(isBox || control->autoFillBackground());
    }
}

void Rt2047WindowTest::displayPanelLiesUnderItsControls()
{
    Rt2047Fixture f;
    auto *shape = f.window.findChild<QFrame *>(QStringLiteral("Shape1"));
    QVERIFY(shape);
    // The shape covers a whole area of the window, so mouse events have to pass through it to what
    // lies beneath.
    QVERIFY(shape->testAttribute(Qt::WA_TransparentForMouseEvents));
    const QRect panel = twipsRect(240, 1920, 2895, 1815);
    // The border of width 10 stands half outside the shape's place.
    QCOMPARE(shape->geometry(), panel.adjusted(-5, -5, 5, 5));
    // Among sibling widgets, a later child is drawn above an earlier one. The shape must therefore
    // come before the four controls in this list, or it would hide them.
    const QObjectList &stack = f.window.surface()->children();
    for (const char *name : {"Label3", "Text1", "Text5", "Label5"}) {
        QWidget *control = f.window.findChild<QWidget *>(QLatin1String(name));
        QVERIFY2(panel.contains(control->geometry()), name);
        QVERIFY2(stack.indexOf(shape) < stack.indexOf(control), name);
    }
    // Drawing the shape checks what is really painted: the centre shows the fill, and the point 2,
    // 2 lies within the 10 wide border.
    const QImage drawn = shape->grab().toImage();
    QCOMPARE(drawn.pixelColor(drawn.rect().center()), QColor(Qt::black));
    QCOMPARE(drawn.pixelColor(2, 2), QColor(0xC0, 0xC0, 0xC0));
}

void Rt2047WindowTest::windowAndMenus()
{
    Rt2047Fixture f;
    QCOMPARE(f.window.objectName(), QStringLiteral("RT2047"));
    QCOMPARE(f.window.windowTitle(), QStringLiteral("Versione 32 bit RT2047"));
    QCOMPARE(f.window.surface()->size(), QSize(twipsToPixels(8070), twipsToPixels(5070)));
    QStringList menu;
    for (QAction *item : f.window.menuBar()->actions())
        menu << item->objectName() + '=' + item->text();
    // The order of the entries counts as well as their names and texts, since the list is built in
    // menu bar order.
    QCOMPARE(menu, (QStringList{"atrange=Setup", "fineLavor=Esci", "aiuto=Help"}));
    const auto picture = [&f](const char *name) {
        return f.window.findChild<PictureBox *>(QLatin1String(name))->pictureFile();
    };
    QCOMPARE(picture("Image1"), QStringLiteral("logo"));
    QCOMPARE(picture("Image2"), QStringLiteral("card-rt2047"));
    QCOMPARE(picture("Image4"), QStringLiteral("credits"));
    QCOMPARE(f.window.findChild<PictureBox *>(QStringLiteral("Image2"))->role(), PictureBox::Role::Decoration);
}

// Two readings of 255 answered with Retry bring the panel to index 2, the 10 volt range, with the
// raise flag set. The click may reset that flag but must leave index, range text and card as they
// are.
void Rt2047WindowTest::fineMisuraOnlyClearsTheRaise()
{
    Rt2047Fixture f;
    f.readings({{255, 2}});
    f.bench.choosePort();
    f.answer({Answer::Retry, Answer::Retry});
    f.measure(2);
    QCOMPARE(f.panel().rangeRaised(), RangeRaised::Yes);
    // The run has filled the trace, so it is emptied here; anything found in it at the end was
    // sent by the click.
    f.bench.trace.clear();
    QTest::mouseClick(f.window.findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
    QCOMPARE(f.panel().rangeRaised(), RangeRaised::No);
    QCOMPARE(f.panel().rangeIndex(), 2);
    QCOMPARE(f.text("Text1"), QStringLiteral("10 volt"));
    QCOMPARE(f.bench.trace.text(), QString());
}

// Q_OBJECT stands in a .cpp file here, so the moc output has to be included after the class or the
// test does not link.
QTEST_MAIN(Rt2047WindowTest)
#include "rt2047windowtest.moc"
