#include "rt2049window.h"

#include "centredlabel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

namespace station {

namespace {

const QColor LightYellow(255, 255, 128);
const QColor Teal(0, 128, 128);
const QColor LightGrey(192, 192, 192);

} // namespace

Rt2049Window::Rt2049Window(Seams seams, QWidget *parent) : PanelView(Program::RT2049, seams, parent)
{
    addFilledShape(QStringLiteral("Shape1"), QRect(960, 1560, 3375, 1935), Qt::black, QColor(128, 128, 128), 10);

    CentredLabel *volts = addCentredLabel(QStringLiteral("Label2"), QStringLiteral("0"), QRect(1770, 2040, 435, 840));
    volts->setFont(panelFont(36, FontWeight::Bold));
    setTextColour(volts, LightYellow);
    volts->fitToText();

    QLabel *unit = addLabel(QStringLiteral("Label1"), QStringLiteral("V"), QRect(3000, 2040, 735, 855), Align::Centre);
    unit->setFont(panelFont(36, FontWeight::Bold));
    setTextColour(unit, Qt::yellow);
    setBackgroundColour(unit, Qt::black);

    QLineEdit *decimal = addTextBox(QStringLiteral("Text2"), QRect(960, 1200, 1575, 270), Align::Centre);
    QLineEdit *binary = addTextBox(QStringLiteral("Text1"), QRect(2880, 1200, 1455, 240), Align::Centre);

    QLabel *decimalHeading = addLabel(QStringLiteral("Label6"), QStringLiteral("Numero Decimale"),
                                      QRect(960, 960, 1575, 255), Align::Centre);
    setBackgroundColour(decimalHeading, LightGrey);
    decimalHeading->setBuddy(decimal);
    QLabel *binaryHeading = addLabel(QStringLiteral("Label3"), QStringLiteral("Numero Binario"),
                                     QRect(2880, 960, 1455, 255), Align::Centre);
    setBackgroundColour(binaryHeading, palette().color(QPalette::Light));
    setTextColour(binaryHeading, Qt::black);
    binaryHeading->setBuddy(binary);

    QLabel *title = addLabel(QStringLiteral("Label4"), QStringLiteral("Alimentatore  controllato da PC"),
                             QRect(3960, 240, 2655, 255), Align::Centre);
    title->setFont(panelFont(9));
    setTextColour(title, Teal);

    QScrollBar *value = addScrollBar(QStringLiteral("HScroll1"), QRect(1200, 3720, 2895, 255), 0, 255, 0);
    QLabel *scrollHeading = addLabel(QStringLiteral("Label5"), QStringLiteral("Regolazione Tensione"),
                                     QRect(1200, 4080, 2895, 255), Align::Centre);
    setBackgroundColour(scrollHeading, LightGrey);
    scrollHeading->setBuddy(value);

    QPushButton *set = addButton(QStringLiteral("Command1"), QStringLiteral("Set Volt in uscita"),
                                 QRect(4920, 3480, 1935, 525));

    m_panel = std::make_unique<Rt2049Panel>(shell(), Rt2049Controls{value, binary, decimal, volts});
    onChange(value, [this] { m_panel->changeHScroll1(); });
    onClick(set, [this] { m_panel->clickCommand1(); });
    load();
    value->setFocus();
}

} // namespace station
