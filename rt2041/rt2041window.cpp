/*
 * Lays out the window of the digital I/O card and connects it to the logic in Rt2041Panel. The
 * constructor creates the controls first, passes their pointers to the panel, and only then
 * connects the scroll bar and the two start buttons, because their handlers call through m_panel.
 * Enter is handled by shortcuts that press the focused button or, failing that, the output button.
 */
#include "rt2041window.h"

#include "artwork.h"
#include "picturebox.h"

#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>

namespace station {

namespace {

// The preview pictures stand 360 apart and are 345 wide, which leaves a gap of 15 between
// neighbours.
constexpr std::array<int, 8> PreviewLefts = {1320, 1680, 2040, 2400, 2760, 3120, 3480, 3840};
constexpr std::array<int, 8> PreviewTops = {2760, 2760, 2760, 2760, 2760, 2760, 2760, 2760};
// Unevenly spaced, because these pictures have to cover the LEDs in the card drawing.
constexpr std::array<int, 8> CardLefts = {6610, 7040, 7440, 7800, 8170, 8600, 9000, 9360};
// Image8 sits a little higher than its neighbours.
constexpr std::array<int, 8> CardTops = {2040, 2040, 2040, 2010, 2040, 2040, 2040, 2040};

// Names both the starting picture of the LED rows and the icon of the input button; showLeds later
// replaces the former.
const QString Led = QStringLiteral("led");

} // namespace

Rt2041Window::Rt2041Window(Seams seams, QWidget *parent) : PanelView(Program::RT2041, seams, parent)
{
    // The card drawing is the background: the card row, the switch value and the credits picture lie over it.
    PictureBox *card = addPicture(QStringLiteral("Image2"), QRect(4920, 1680, 5310, 4830), QStringLiteral("card-rt2041"));
    card->setToolTip(QStringLiteral("RT2041"));
    card->setAccessibleName(QStringLiteral("Scheda RT2041"));
    // Sent to the bottom of the stack so that it cannot cover the controls placed on it.
    card->lower();

    QLineEdit *decimal = addTextBox(QStringLiteral("Text3"), QRect(960, 1320, 1455, 285), Align::Centre);
    addLabel(QStringLiteral("Label4"), QStringLiteral("Numero Decimale"), QRect(960, 960, 1455, 255), Align::Centre)
        ->setBuddy(decimal);
    QLineEdit *binary = addTextBox(QStringLiteral("Text4"), QRect(2880, 1320, 1575, 285), Align::Centre);
    addLabel(QStringLiteral("Label5"), QStringLiteral("Numero Binario"), QRect(2880, 960, 1575, 255), Align::Centre)
        ->setBuddy(binary);

    const LedRow preview = addLedRow(13, PreviewLefts, PreviewTops, QSize(345, 735));

    // The range is that of one byte, so a value taken from the bar always passes the range check
    // of the output test.
    QScrollBar *value = addScrollBar(QStringLiteral("HScroll1"), QRect(1080, 4200, 3495, 255), 0, 255, 1);
    addLabel(QStringLiteral("Label2"), QStringLiteral("0 <-    imposta il valore e clic su START   ->255"),
             QRect(1080, 3840, 3495, 255), Align::Centre, Frame::Bordered)
        ->setBuddy(value);

    QPushButton *output = addButton(QStringLiteral("DialButton"), QStringLiteral("start"), QRect(2400, 5280, 735, 348));
    output->setFont(panelFont(8, FontWeight::Bold));
    // In a main window this affects only how the button looks; pressWithEnter below makes the
    // Enter key work.
    output->setDefault(true);
    output->setAutoDefault(true);
    output->setAccessibleDescription(QStringLiteral("Scrive il valore scelto sui LED della scheda"));

    QLineEdit *switchesBinary = addTextBox(QStringLiteral("Text1"), QRect(6600, 960, 1335, 285));
    addLabel(QStringLiteral("Label3"), QStringLiteral("NumeroBinario"), QRect(8040, 960, 1695, 255), Align::Centre)
        ->setBuddy(switchesBinary);

    const LedRow cardRow = addLedRow(5, CardLefts, CardTops, QSize(330, 390));

    QPushButton *input = addButton(QStringLiteral("dialbottone"), QStringLiteral("start"), QRect(10320, 3600, 735, 375));
    input->setFont(panelFont(8, FontWeight::Bold));
    const QSize iconSize(8, 17);
    input->setIcon(builtInIcon(Led, {iconSize}));
    input->setIconSize(iconSize);
    input->setAccessibleDescription(QStringLiteral("Legge i dip switch e li copia sui LED della scheda"));

    QLineEdit *switchesDecimal = addTextBox(QStringLiteral("Text2"), QRect(6720, 6240, 735, 285));
    addLabel(QStringLiteral("Label1"), QStringLiteral("numero decimale dip swicth"), QRect(7680, 6240, 2175, 255),
             Align::Centre)
        ->setBuddy(switchesDecimal);

    // Only Text3 takes the user's typing; the other boxes show what the program found.
    for (QLineEdit *shown : {binary, switchesBinary, switchesDecimal})
        shown->setReadOnly(true);

    // The values follow the field order of Rt2041Controls. Four neighbouring fields are QLineEdit
    // pointers, so swapping two of them would still compile but show values in the wrong boxes.
    m_panel = std::make_unique<Rt2041Panel>(
        shell(), Rt2041Controls{value, switchesBinary, switchesDecimal, decimal, binary, preview, cardRow});
    onChange(value, [this] { m_panel->changeHScroll1(); });
    onClick(output, [this] { m_panel->outputTest(); });
    onClick(input, [this] { m_panel->inOutTest(); });
    pressWithEnter(output);
    load();
    value->setFocus();
}

// Creates eight pictures with consecutive names, in flag order, so that row[0] belongs to the
// least significant bit. With firstNumber 5 and the card positions, i = 3 gives Image8 at 7800,
// 2010.
LedRow Rt2041Window::addLedRow(int firstNumber, const std::array<int, 8> &lefts, const std::array<int, 8> &tops,
                               QSize size)
{
    LedRow row{};
    for (size_t i = 0; i < row.size(); ++i) {
        const QString name = QStringLiteral("Image%1").arg(firstNumber + static_cast<int>(i));
        row[i] = addPicture(name, QRect(QPoint(lefts[i], tops[i]), size), Led);
    }
    return row;
}

void Rt2041Window::pressWithEnter(QPushButton *defaultButton)
{
    // A main window has no default button of its own: Enter presses the focused button, else the default one.
    for (const QKeySequence &key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        // Return and the keypad's Enter are different keys in Qt, so each needs its own shortcut.
        // The window owns both.
        auto *shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this, [this, defaultButton] {
            // The cast gives null when nothing has the focus or when it is on something other than
            // a button. Enter in Text3 therefore starts the output test, while Enter on
            // dialbottone starts the input test.
            auto *focused = qobject_cast<QAbstractButton *>(focusWidget());
            (focused ? focused : defaultButton)->click();
        });
    }
}

} // namespace station
