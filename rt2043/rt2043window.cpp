/*
 * Lays out the window of the lamp-and-display card and connects its controls to Rt2043Panel. The
 * display and lamp areas are built first, each returning the pointers to its controls; the
 * constructor joins them, because both areas share one decimal box, and creates the panel from the
 * result. The handlers are connected afterwards, since they call through m_panel. The digit
 * pictures and show buttons take their names from segmentTable() and lightShows(), so their
 * positions here depend on the order of those tables.
 */
#include "rt2043window.h"

#include "lightshows.h"
#include "picturebox.h"
#include "roundedshape.h"
#include "twips.h"
#include "wrappingbutton.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

namespace station {

namespace {

const QColor FrameTeal(0, 192, 192);
const QColor LightGrey(224, 224, 224);
const QColor DarkGrey(64, 64, 64);
const QColor PaleCyan(192, 255, 255);
// In pixels, because RoundedShape uses it as its pen width; the sizes below are in twips.
constexpr int ShapeBorderWidth = 2;
constexpr QSize DigitTwips(540, 660);
// The five rows of a digit column, 720 apart; a picture is 660 high, which leaves 60 between them.
constexpr int DigitTops[] = {1560, 2280, 3000, 3720, 4440};

// A label whose size follows its caption from its top left corner.
void fitFromTopLeft(QLabel *label)
{
    // The size hint depends on the text and font, so both must be set before this call.
    label->resize(label->sizeHint());
}

// The two send buttons are two lines high: their captions wrap.
QPushButton *addSendButton(QWidget *surface, const QString &name, const QString &caption, const QRect &twips)
{
    // Created directly and not through addButton, so the object name and the conversion from twips
    // to pixels have to be done here. The surface owns the button.
    auto *button = new WrappingButton(caption, surface);
    button->setObjectName(name);
    button->setGeometry(twipsRect(twips));
    return button;
}

void addShape(QWidget *surface, const QString &name, const QRect &twips)
{
    auto *shape = new RoundedShape(FrameTeal, ShapeBorderWidth, surface);
    shape->setObjectName(name);
    shape->setGeometry(twipsRect(twips));
    // Puts the frame beneath the controls of its group, whatever the order in which they are
    // created.
    shape->lower();
}

} // namespace

Rt2043Window::Rt2043Window(Seams seams, QWidget *parent) : PanelView(Program::RT2043, seams, parent)
{
    // The braces set every pointer to null until the two build functions fill them in.
    Rt2043Controls controls{};
    controls.display = buildDisplayArea();
    controls.lamps = buildLampArea();
    // The display area shows its code in the lamp area's decimal box.
    controls.display.Text1 = controls.lamps.Text1;
    // The panel takes its own copy of the structure, so all pointers, including the shared Text1,
    // must be set before this line.
    m_panel = std::make_unique<Rt2043Panel>(shell(), controls);

    // Covers the ten digits and, as the last row, the decimal point. The lambda copies number,
    // since the loop variable is gone by the time of a click.
    for (int number = 0; number < SegmentRows; ++number) {
        onClick(controls.display.digits.at(static_cast<size_t>(number)),
                [this, number] { m_panel->clickDigit(number); });
    }
    onClick(controls.display.Image14, [this] { m_panel->clickImage14(); });
    onChange(controls.lamps.HScroll1, [this] { m_panel->changeHScroll1(); });
    buildButtonRow();
    load();
    controls.lamps.HScroll1->setFocus();
}

PictureBox *Rt2043Window::addDigitPicture(const QString &name, const QRect &twips, const QString &builtIn,
                                          const QString &accessibleName)
{
    PictureBox *picture = addClickablePicture(name, twips, builtIn, accessibleName);
    picture->setCursor(Qt::SizeAllCursor);
    return picture;
}

QLabel *Rt2043Window::addNumberLabel(const QString &name, const QString &caption, int left, int top)
{
    // Added with no size, because fitFromTopLeft sets it once the larger font is in place.
    QLabel *label = addLabel(name, caption, QRect(left, top, 0, 0), Align::Centre);
    label->setFont(panelFont(14.25, FontWeight::Bold));
    setBackgroundColour(label, Qt::white);
    fitFromTopLeft(label);
    return label;
}

// Builds the frame, the eleven choosable pictures, the segment diagram and the segment text box.
// Text1 stays null in the result, because that box belongs to the lamp area and the constructor
// fills it in.
DisplayControls Rt2043Window::buildDisplayArea()
{
    addShape(surface(), QStringLiteral("Shape3"), QRect(240, 840, 2535, 5055));
    QLabel *heading = addLabel(QStringLiteral("Label4"), QStringLiteral("Gestione Display"),
                               QRect(600, 1080, 1815, 255), Align::Centre);
    setBackgroundColour(heading, LightGrey);

    DisplayControls controls{};
    for (int number = 0; number <= 9; ++number) {
        const SegmentRow &row = segmentTable().at(static_cast<size_t>(number));
        // Digits 0 to 4 go in the left column and 5 to 9 in the right one. Digit 7 gets left 2040
        // and, as 7 % 5 is 2, top 3000.
        const int left = number < 5 ? 360 : 2040;
        const QRect place(QPoint(left, DigitTops[number % 5]), DigitTwips);
        controls.digits.at(static_cast<size_t>(number)) =
            addDigitPicture(row.control, place, QStringLiteral("digit-%1").arg(number),
                            QStringLiteral("Scegli la cifra %1").arg(number));
    }
    // Stands between the two digit columns and is stored after digit 9, where the click handler
    // and resetdispl expect it.
    controls.digits.at(DecimalPoint) = addDigitPicture(segmentTable().at(DecimalPoint).control,
                                                       QRect(QPoint(1200, 2040), DigitTwips), QStringLiteral("point"),
                                                       QStringLiteral("Scegli il punto decimale"));
    controls.Image14 = addDigitPicture(QStringLiteral("Image14"), QRect(QPoint(1200, 3480), DigitTwips),
                                       QStringLiteral("segments"), QStringLiteral("Segmenti del display"));

    struct SegmentName { const char *control; const char *caption; int left; int top; };
    // Only the top left corners are listed; each label takes its size from its caption in the loop
    // below.
    static constexpr SegmentName names[] = {
        {"Label7", "a", 1200, 3240},  {"Label9", "b", 1800, 3480},  {"Label10", "c", 1800, 3840},
        {"Label8", "d", 1200, 4200},  {"Label12", "e", 960, 3840},  {"Label11", "f", 960, 3480},
        {"Label13", "g", 1320, 2760}, {"Label14", "dp", 1800, 2400},
    };
    for (const SegmentName &name : names) {
        QLabel *label = addLabel(QString::fromLatin1(name.control), QString::fromLatin1(name.caption),
                                 QRect(name.left, name.top, 0, 0), Align::Centre);
        setBackgroundColour(label, Qt::white);
        fitFromTopLeft(label);
    }

    controls.Text4 = addTextBox(QStringLiteral("Text4"), QRect(360, 5160, 2175, 285), Align::Centre);
    controls.Text4->setAccessibleName(QStringLiteral("Segmenti accesi"));
    return controls;
}

// Builds the text boxes, the card picture, the lamp row with its numbers and the scroll bar. The
// returned Text1 also serves the display area.
LampControls Rt2043Window::buildLampArea()
{
    LampControls controls{};
    controls.Text2 = addTextBox(QStringLiteral("Text2"), QRect(3960, 600, 1695, 285), Align::Centre);
    QLabel *binaryHeading = addLabel(QStringLiteral("Label3"), QStringLiteral("Numero Binario"),
                                     QRect(3960, 360, 1695, 255), Align::Centre);
    setTextColour(binaryHeading, DarkGrey);
    binaryHeading->setBuddy(controls.Text2);

    controls.Text1 = addTextBox(QStringLiteral("Text1"), QRect(7080, 600, 1560, 285), Align::Centre);
    QLabel *decimalHeading = addLabel(QStringLiteral("Label1"), QStringLiteral("Numero  Decimale"),
                                      QRect(7080, 360, 1575, 255), Align::Centre);
    decimalHeading->setBuddy(controls.Text1);

    addPicture(QStringLiteral("Image2"), QRect(3960, 2880, 4605, 3030), QStringLiteral("card-rt2043"),
               QStringLiteral("Scheda RT2043"));
    // These names do not run in sequence, so they are listed in lamp order; the labels over the
    // card run from Label22 to Label29 and are computed.
    static const QString lampNumberLabels[] = {
        QStringLiteral("Label6"),  QStringLiteral("Label16"), QStringLiteral("Label17"), QStringLiteral("Label18"),
        QStringLiteral("Label19"), QStringLiteral("Label20"), QStringLiteral("Label21"), QStringLiteral("Label15"),
    };
    // Uneven distances, so the positions come from a table, unlike those of the lamps, which are
    // 720 apart.
    constexpr int outputLefts[] = {4365, 4845, 5250, 5680, 6120, 6520, 7005, 7395};
    // Lamps count from 0 here but from 1 on screen. Lamp 2 has the caption 3, the picture Image18
    // at left 4680, the label Label17 at 4920 and the card label Label24 at 5250.
    for (int lamp = 0; lamp < 8; ++lamp) {
        const QString caption = QString::number(lamp + 1);
        PictureBox *picture = addPicture(QStringLiteral("Image%1").arg(16 + lamp), QRect(3240 + 720 * lamp, 960, 630, 1050),
                                         QStringLiteral("lamp"));
        picture->setAccessibleName(QStringLiteral("Lampada %1").arg(caption));
        // Index 0 is flag 1, the least significant bit, as LampBank::lampade expects.
        controls.lamps.at(static_cast<size_t>(lamp)) = picture;
        addNumberLabel(lampNumberLabels[lamp], caption, 3480 + 720 * lamp, 2040);
        addNumberLabel(QStringLiteral("Label%1").arg(22 + lamp), caption, outputLefts[lamp], 2640);
    }

    QLabel *scrollHeading = addLabel(QStringLiteral("Label5"), QStringLiteral("Gestione Lampade"),
                                     QRect(8640, 3840, 1935, 255), Align::Centre);
    setBackgroundColour(scrollHeading, PaleCyan);
    controls.HScroll1 = addScrollBar(QStringLiteral("HScroll1"), QRect(8640, 4080, 1935, 255), 0, 255, 0);
    scrollHeading->setBuddy(controls.HScroll1);
    // Created without text: LampBank::showLegend fills it in when a digit is clicked or a value is
    // written to port A.
    controls.Label2 = addLabel(QStringLiteral("Label2"), QString(), QRect(8640, 4320, 1935, 255), Align::Centre);
    controls.Label2->setFont(panelFont(8.25, FontWeight::Bold));
    setBackgroundColour(controls.Label2, PaleCyan);
    setTextColour(controls.Label2, QColor(0, 0, 255));
    return controls;
}

// Builds the bottom row: the two send buttons at the ends and the show buttons between them in two
// lines of five. Needs m_panel only when a button is clicked.
void Rt2043Window::buildButtonRow()
{
    addShape(surface(), QStringLiteral("Shape1"), QRect(360, 6240, 10335, 735));

    QPushButton *showDigit =
        addSendButton(surface(), QStringLiteral("Command2"), QStringLiteral("Accendi Display"), QRect(960, 6360, 1095, 495));
    showDigit->setToolTip(QStringLiteral("Scegli il display"));
    // Also ends a running light show, since clickCommand2 raises the stop flag; the Command1
    // button does the same.
    onClick(showDigit, [this] { m_panel->clickCommand2(); });

    for (int index = 0; index < LightShowCount; ++index) {
        const LightShow &show = lightShows().at(static_cast<size_t>(index));
        // Index 7 falls in column 2 of the second line: left 3360 + 960 * 2 = 5280, top 6600. The
        // width is 15 more than the distance between columns, so neighbours meet without a gap.
        const QRect place(3360 + 960 * (index % 5), index < 5 ? 6360 : 6600, 975, 255);
        QPushButton *button = addButton(show.control, show.caption, place);
        button->setToolTip(show.toolTip);
        // The show normally runs inside this click handler until it is stopped, handling window
        // events at its steps, so other buttons still respond meanwhile.
        onClick(button, [this, index] { m_panel->clickShow(index); });
    }

    QPushButton *showLamps =
        addSendButton(surface(), QStringLiteral("Command1"), QStringLiteral("Accendi Lampade"), QRect(9120, 6360, 1095, 525));
    showLamps->setToolTip(QStringLiteral("Imposta Scroll-Barr"));
    onClick(showLamps, [this] { m_panel->clickCommand1(); });
}

} // namespace station
