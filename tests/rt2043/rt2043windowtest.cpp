#include "rt2043fixture.h"

#include "dialogs.h"
#include "twips.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

using namespace station;
using namespace station::test;

class Rt2043WindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void startsEmptyWithNothingSent();
    void controlsStandAtTheirPlaces_data();
    void controlsStandAtTheirPlaces();
    void labelsCarryTheirCaptions_data();
    void labelsCarryTheirCaptions();
    void fontsAndColours();
    void shapesFrameWithoutTakingClicks();
    void picturesAreClickableWithTheMoveCursor();
    void headingsNameTheirBoxes();
    void setupOpensThePortAtOnceAndThenDoesNothing();
    void helpListsTheSixHints();
    void esciBeforeThePortWasOpenedEnds();
};

void Rt2043WindowTest::startsEmptyWithNothingSent()
{
    Rt2043Fixture f;
    QCOMPARE(f.window.windowTitle(), QStringLiteral("Versione 32 bit RT2043"));
    QCOMPARE(f.window.objectName(), QStringLiteral("RT2043"));
    QVERIFY(f.window.windowFlags().testFlag(Qt::FramelessWindowHint));
    // Borderless, and still a window of its own in the taskbar (no tool window).
    QCOMPARE(f.window.windowType(), Qt::Window);
    QCOMPARE(f.window.centralWidget()->size(), QSize(twipsToPixels(10845), twipsToPixels(7515)));
    for (const char *box : {"Text1", "Text2", "Text4"})
        QCOMPARE(f.text(QLatin1String(box)), QString());
    QCOMPARE(f.find<QLabel>(QStringLiteral("Label2"))->text(), QString());
    QCOMPARE(f.scrollBar()->value(), 0);
    QCOMPARE(f.scrollBar()->minimum(), 0);
    QCOMPARE(f.scrollBar()->maximum(), 255);
    QCOMPARE(f.lampRow(), QStringList(8, QStringLiteral("lamp")));
    QCOMPARE(f.picture(QStringLiteral("Image3")), QStringLiteral("digit-0"));
    QCOMPARE(f.picture(QStringLiteral("Image13")), QStringLiteral("digit-9"));
    QCOMPARE(f.picture(QStringLiteral("Image15")), QStringLiteral("point"));
    QCOMPARE(f.picture(QStringLiteral("Image14")), QStringLiteral("segments"));
    QCOMPARE(f.picture(QStringLiteral("Image2")), QStringLiteral("card-rt2043"));
    QCOMPARE(f.bench.line.openCount(), 0);
    QCOMPARE(f.bench.trace.text(), QString());
}

void Rt2043WindowTest::controlsStandAtTheirPlaces_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("twips");
    const auto row = [](const char *name, int left, int top, int width, int height) {
        QTest::newRow(name) << QString::fromLatin1(name) << QRect(left, top, width, height);
    };
    row("Image1", 240, 120, 2550, 495);
    row("Shape3", 240, 840, 2535, 5055);
    row("Label4", 600, 1080, 1815, 255);
    row("Image3", 360, 1560, 540, 660);
    row("Image8", 360, 4440, 540, 660);
    row("Image9", 2040, 1560, 540, 660);
    row("Image13", 2040, 4440, 540, 660);
    row("Image15", 1200, 2040, 540, 660);
    row("Image14", 1200, 3480, 540, 660);
    row("Text4", 360, 5160, 2175, 285);
    row("Label3", 3960, 360, 1695, 255);
    row("Text2", 3960, 600, 1695, 285);
    row("Label1", 7080, 360, 1575, 255);
    row("Text1", 7080, 600, 1560, 285);
    row("Image16", 3240, 960, 630, 1050);
    row("Image23", 8280, 960, 630, 1050);
    row("Image2", 3960, 2880, 4605, 3030);
    row("Image4", 9360, 720, 1380, 1605);
    row("Label5", 8640, 3840, 1935, 255);
    row("HScroll1", 8640, 4080, 1935, 255);
    row("Label2", 8640, 4320, 1935, 255);
    row("Shape1", 360, 6240, 10335, 735);
    row("Command2", 960, 6360, 1095, 495);
    row("Command7", 3360, 6360, 975, 255);
    row("Command3", 7200, 6360, 975, 255);
    row("Command8", 3360, 6600, 975, 255);
    row("Command12", 7200, 6600, 975, 255);
    row("Command1", 9120, 6360, 1095, 525);
}

void Rt2043WindowTest::controlsStandAtTheirPlaces()
{
    QFETCH(QString, control);
    QFETCH(QRect, twips);
    Rt2043Fixture f;
    QCOMPARE(f.find(control)->geometry(), twipsRect(twips));
}

void Rt2043WindowTest::labelsCarryTheirCaptions_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QPoint>("twips");
    const auto row = [](const char *name, const char *caption, int left, int top) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(caption) << QPoint(left, top);
    };
    row("Label4", "Gestione Display", 600, 1080);
    row("Label3", "Numero Binario", 3960, 360);
    row("Label1", "Numero  Decimale", 7080, 360);
    row("Label5", "Gestione Lampade", 8640, 3840);
    row("Label7", "a", 1200, 3240);
    row("Label9", "b", 1800, 3480);
    row("Label10", "c", 1800, 3840);
    row("Label8", "d", 1200, 4200);
    row("Label12", "e", 960, 3840);
    row("Label11", "f", 960, 3480);
    row("Label13", "g", 1320, 2760);
    row("Label14", "dp", 1800, 2400);
    row("Label6", "1", 3480, 2040);
    row("Label16", "2", 4200, 2040);
    row("Label21", "7", 7800, 2040);
    row("Label15", "8", 8520, 2040);
    row("Label22", "1", 4365, 2640);
    row("Label25", "4", 5680, 2640);
    row("Label29", "8", 7395, 2640);
}

void Rt2043WindowTest::labelsCarryTheirCaptions()
{
    QFETCH(QString, control);
    QFETCH(QString, caption);
    QFETCH(QPoint, twips);
    Rt2043Fixture f;
    auto *label = f.find<QLabel>(control);
    QCOMPARE(label->text(), caption);
    QCOMPARE(label->pos(), twipsPoint(twips.x(), twips.y()));
}

void Rt2043WindowTest::fontsAndColours()
{
    Rt2043Fixture f;
    const auto background = [&](const char *name) {
        auto *label = f.find<QLabel>(QLatin1String(name));
        return label->autoFillBackground() ? label->palette().color(QPalette::Window) : QColor();
    };
    QCOMPARE(background("Label4"), QColor(224, 224, 224));
    QCOMPARE(background("Label5"), QColor(192, 255, 255));
    QCOMPARE(background("Label2"), QColor(192, 255, 255));
    QCOMPARE(background("Label7"), QColor(Qt::white));
    QCOMPARE(background("Label26"), QColor(Qt::white));
    QCOMPARE(f.find<QLabel>(QStringLiteral("Label2"))->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QCOMPARE(f.find<QLabel>(QStringLiteral("Label3"))->palette().color(QPalette::WindowText), QColor(64, 64, 64));
    const QFont legend = f.find<QLabel>(QStringLiteral("Label2"))->font();
    QCOMPARE(legend.pointSizeF(), 8.25);
    QVERIFY(legend.bold());
    for (const char *number : {"Label6", "Label15", "Label22", "Label29"}) {
        const QFont font = f.find<QLabel>(QLatin1String(number))->font();
        QCOMPARE(font.pointSizeF(), 14.25);
        QVERIFY(font.bold());
    }
    QCOMPARE(f.find<QLineEdit>(QStringLiteral("Text4"))->alignment(), Qt::AlignCenter);
    QCOMPARE(f.find<QLineEdit>(QStringLiteral("Text1"))->alignment(), Qt::AlignCenter);
}

void Rt2043WindowTest::shapesFrameWithoutTakingClicks()
{
    Rt2043Fixture f;
    const QObjectList children = f.window.centralWidget()->children();
    for (const char *name : {"Shape1", "Shape3"}) {
        QWidget *shape = f.find(QLatin1String(name));
        QVERIFY(shape->testAttribute(Qt::WA_TransparentForMouseEvents));
        // Lowest of the surface's children: drawn below everything it frames.
        QVERIFY(children.indexOf(shape) < children.indexOf(f.find(QStringLiteral("Image3"))));
        QVERIFY(children.indexOf(shape) < children.indexOf(f.find(QStringLiteral("Command1"))));
    }
    // The card's output numbers lie on the card drawing.
    QVERIFY(children.indexOf(f.find(QStringLiteral("Image2"))) < children.indexOf(f.find(QStringLiteral("Label22"))));
}

void Rt2043WindowTest::picturesAreClickableWithTheMoveCursor()
{
    Rt2043Fixture f;
    for (const char *name : {"Image3", "Image9", "Image13", "Image15", "Image14"}) {
        auto *picture = f.find<PictureBox>(QLatin1String(name));
        QCOMPARE(picture->role(), PictureBox::Role::Clickable);
        QCOMPARE(picture->cursor().shape(), Qt::SizeAllCursor);
    }
    QCOMPARE(f.find<PictureBox>(QStringLiteral("Image16"))->role(), PictureBox::Role::Decoration);
    QCOMPARE(f.find<QPushButton>(QStringLiteral("Command2"))->toolTip(), QStringLiteral("Scegli il display"));
    QCOMPARE(f.find<QPushButton>(QStringLiteral("Command2"))->text(), QStringLiteral("Accendi Display"));
    QCOMPARE(f.find<QPushButton>(QStringLiteral("Command1"))->toolTip(), QStringLiteral("Imposta Scroll-Barr"));
    QCOMPARE(f.find<QPushButton>(QStringLiteral("Command1"))->text(), QStringLiteral("Accendi Lampade"));
}

void Rt2043WindowTest::headingsNameTheirBoxes()
{
    Rt2043Fixture f;
    QCOMPARE(f.find<QLabel>(QStringLiteral("Label3"))->buddy(), f.find(QStringLiteral("Text2")));
    QCOMPARE(f.find<QLabel>(QStringLiteral("Label1"))->buddy(), f.find(QStringLiteral("Text1")));
    QCOMPARE(f.find<QLabel>(QStringLiteral("Label5"))->buddy(), f.find(QStringLiteral("HScroll1")));
}

void Rt2043WindowTest::setupOpensThePortAtOnceAndThenDoesNothing()
{
    Rt2043Fixture f;
    f.bench.choosePort(QStringLiteral("1"));
    f.window.findChild<QAction *>(QStringLiteral("aggiorna"))->trigger();
    QCOMPARE(f.bench.dialogs.shown().size(), 2);
    QCOMPARE(f.bench.dialogs.shown().at(0).prompt, QStringLiteral("selezione Porta RS232"));
    QCOMPARE(f.bench.dialogs.shown().at(1).prompt, QStringLiteral("Scegli la Porta COM1 o COM2"));
    QCOMPARE(f.bench.dialogs.shown().at(1).title, QStringLiteral("Inserisci COM"));
    QVERIFY(f.bench.line.isOpen());
    QCOMPARE(f.bench.line.commPort(), 1);
    QCOMPARE(f.bench.trace.text(), QString());

    f.bench.dialogs.clear();
    f.window.findChild<QAction *>(QStringLiteral("aggiorna"))->trigger();
    QVERIFY(f.bench.dialogs.shown().isEmpty());
    QCOMPARE(f.bench.line.openCount(), 1);
}

void Rt2043WindowTest::helpListsTheSixHints()
{
    Rt2043Fixture f;
    f.window.findChild<QAction *>(QStringLiteral("aiuto"))->trigger();
    QCOMPARE(f.bench.dialogs.shown().size(), 1);
    const ShownBox box = f.bench.dialogs.shown().first();
    QCOMPARE(box.prompt, QStringLiteral("1]selez.Setup = com1 o com2\r2]Test Uscite muovere Scroll-Barr 0-255\r"
                                        "3]Premi accendi lampade \r4]Test Simula Display - premi Numero \r"
                                        "5]Premi accendi Display \r6]Premi F1-F10 sequenze programmate"));
    QCOMPARE(box.style, MessageStyle::Information);
    QCOMPARE(box.title, QStringLiteral("help"));
}

void Rt2043WindowTest::esciBeforeThePortWasOpenedEnds()
{
    Rt2043Fixture f;
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, f.window.shell().clickEsci());
    QCOMPARE(f.bench.trace.text(), QStringLiteral("end"));
    QCOMPARE(f.bench.line.openCount(), 0);
}

QTEST_MAIN(Rt2043WindowTest)
#include "rt2043windowtest.moc"
