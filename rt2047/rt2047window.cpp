#include "rt2047window.h"

#include "picturebox.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace station {

namespace {

const QColor Teal(0x00, 0x80, 0x80);
const QColor Grey(0x80, 0x80, 0x80);
const QColor LightGrey(0xC0, 0xC0, 0xC0);
const QColor LightYellow(0xFF, 0xFF, 0x80);

// A text box of the display panel: no border, its own colours.
void styleDisplayBox(QLineEdit *box, const QFont &font, const QColor &text, const QColor &background)
{
    box->setFrame(false);
    box->setFont(font);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Base, background);
    box->setPalette(palette);
}

void styleLabel(QLabel *label, const QFont &font, const QColor &text, const QColor &background)
{
    label->setFont(font);
    setTextColour(label, text);
    setBackgroundColour(label, background);
}

} // namespace

Rt2047Window::Rt2047Window(Seams seams, QWidget *parent) : PanelView(Program::RT2047, seams, parent)
{
    QLabel *title = addLabel(QStringLiteral("Label7"), QStringLiteral("Voltmetro"), QRect(120, 720, 2295, 255),
                             Align::Centre);
    styleLabel(title, panelFont(12, FontWeight::Bold, FontSlant::Italic), Teal, Qt::white);

    QLineEdit *binary = addTextBox(QStringLiteral("Text3"), QRect(5280, 120, 1455, 285));
    addLabel(QStringLiteral("Label1"), QStringLiteral("numero binario"), QRect(3960, 120, 1335, 255))->setBuddy(binary);
    QLineEdit *decimal = addTextBox(QStringLiteral("Text2"), QRect(5280, 360, 1455, 285));
    addLabel(QStringLiteral("Label4"), QStringLiteral("numero decimale"), QRect(3960, 360, 1335, 255))->setBuddy(decimal);

    // The panel first, so that the four controls on it lie above it.
    addFilledShape(QStringLiteral("Shape1"), QRect(240, 1920, 2895, 1815), Qt::black, LightGrey, 10);
    QLineEdit *range = addTextBox(QStringLiteral("Text1"), QRect(2160, 2040, 855, 255), Align::Centre);
    styleDisplayBox(range, panelFont(9.75, FontWeight::Bold), LightYellow, Grey);
    QLabel *rangeHeading = addLabel(QStringLiteral("Label3"), QStringLiteral("Fondo  scala "),
                                    QRect(360, 2040, 1815, 255), Align::Centre);
    styleLabel(rangeHeading, panelFont(9, FontWeight::Normal, FontSlant::Italic), Qt::yellow, Grey);
    rangeHeading->setBuddy(range);
    QLineEdit *reading = addTextBox(QStringLiteral("Text5"), QRect(600, 3000, 1095, 435), Align::Centre);
    styleDisplayBox(reading, panelFont(18, FontWeight::Bold), Qt::yellow, Qt::black);
    QLabel *unit = addLabel(QStringLiteral("Label5"), QStringLiteral("Volt"), QRect(2160, 3120, 855, 255),
                            Align::Centre);
    styleLabel(unit, panelFont(9.75, FontWeight::Bold, FontSlant::Italic), Qt::white, Qt::red);
    unit->setBuddy(reading);

    QPushButton *endOfMeasurement =
        addButton(QStringLiteral("Command1"), QStringLiteral("fine misura"), QRect(840, 3960, 1575, 375));
    addPicture(QStringLiteral("Image2"), QRect(3360, 1680, 4665, 3240), QStringLiteral("card-rt2047"),
               QStringLiteral("Scheda RT2047 con i puntali"));

    m_panel = std::make_unique<Rt2047Panel>(shell(), Rt2047Controls{range, decimal, binary, reading});
    onClick(setupItem(), [this] { m_panel->clickAtrange(); });
    onClick(endOfMeasurement, [this] { m_panel->clickCommand1(); });
    load();
    m_panel->load();
    endOfMeasurement->setFocus();
}

} // namespace station
