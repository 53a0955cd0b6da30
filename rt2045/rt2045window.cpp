/*
 * Builds the whole window in the constructor: pictures first, then the text boxes, their captions,
 * the panel and the menu. The panel receives bare pointers to the boxes and does the measuring,
 * while the window only lays things out and passes clicks on. The click handlers reach the panel
 * through m_panel, so it is created before they are connected.
 */
#include "rt2045window.h"

#include "picturebox.h"
#include "twips.h"
#include "thermometercolumn.h"

#include <QLabel>
#include <QLineEdit>

namespace station {

namespace {

// Hands the same label back, so that setBuddy can be chained onto the call.
QLabel *alignRight(QLabel *label)
{
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// Line1: a white line drawn with the mask pen, which leaves every pixel beneath as it is.
void addMaskLine(QWidget *surface)
{
    auto *line = new QWidget(surface);
    line->setObjectName(QStringLiteral("Line1"));
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    // At 15 twips to a pixel the line runs from (448, 176) to (448, 320). Starting 2 pixels to the
    // left with a width of 5 centres it on 448, and the added 1 keeps the bottom row, which gives
    // 145 rows.
    const QPoint top = twipsPoint(6720, 2640);
    const QPoint bottom = twipsPoint(6720, 4800);
    line->setGeometry(top.x() - 2, top.y(), 5, bottom.y() - top.y() + 1);
}

} // namespace

Rt2045Window::Rt2045Window(Seams seams, QWidget *parent) : PanelView(Program::RT2045, seams, parent)
{
    addPicture(QStringLiteral("Image3"), QRect(1680, 1440, 4425, 3300), QStringLiteral("card-rt2045"),
               QStringLiteral("Scheda RT2045"));
    addPicture(QStringLiteral("Image2"), QRect(6480, 2400, 435, 2640), QStringLiteral("thermometer"),
               QStringLiteral("Termometro"));
    addMaskLine(surface());
    // Qt stacks a later sibling above an earlier one. The column spans 6675 to 6715 twips, inside
    // the picture's 6480 to 6915, so created before Image2 it would be covered.
    auto *column = new ThermometerColumn(surface());

    // Created in the order of tabs: Text1 first.
    QLineEdit *threshold = addTextBox(QStringLiteral("Text1"), QRect(6120, 1800, 1215, 285), Align::Centre);
    QLineEdit *relayState = addTextBox(QStringLiteral("Text5"), QRect(3000, 960, 1455, 375), Align::Centre);
    QLineEdit *celsius = addTextBox(QStringLiteral("Text2"), QRect(4080, 4800, 615, 285));
    QLineEdit *fahrenheit = addTextBox(QStringLiteral("Text3"), QRect(4080, 5160, 615, 285));
    QLineEdit *kelvin = addTextBox(QStringLiteral("Text4"), QRect(4080, 5520, 615, 285));
    QLineEdit *sample = addTextBox(QStringLiteral("Text6"), QRect(5640, 5400, 735, 375));
    QLineEdit *sampleBits = addTextBox(QStringLiteral("Text7"), QRect(6360, 5400, 1335, 375));

    QLabel *thresholdHeading = addLabel(QStringLiteral("Label3"), QStringLiteral("Soglia Termostato C°"),
                                        QRect(6120, 1320, 1215, 375), Align::Centre);
    thresholdHeading->setWordWrap(true);
    thresholdHeading->setBuddy(threshold);
    addLabel(QStringLiteral("Label4"), QStringLiteral("stato relè"), QRect(3000, 720, 1455, 255), Align::Centre)
        ->setBuddy(relayState);
    addLabel(QStringLiteral("Label1"), QStringLiteral(" temperatura C°"), QRect(2880, 4800, 1215, 255), Align::Centre)
        ->setBuddy(celsius);
    addLabel(QStringLiteral("Label2"), QStringLiteral("temperatura  F°"), QRect(2880, 5160, 1215, 255), Align::Centre)
        ->setBuddy(fahrenheit);
    addLabel(QStringLiteral("Label6"), QStringLiteral("temperatura K°"), QRect(2880, 5520, 1215, 255), Align::Centre)
        ->setBuddy(kelvin);
    alignRight(addLabel(QStringLiteral("Label5"), QStringLiteral("Numero Binario    "), QRect(5640, 5160, 2055, 255)))
        ->setBuddy(sampleBits);
    // Ends at 7695 twips, as Text7 does (5640 + 2055 = 6360 + 1335). The digits number the bits
    // with 0 on the left, which matches the LsbFirst order that measurePass writes.
    alignRight(addLabel(QStringLiteral("Label7"), QStringLiteral("0 1 2 3 4 5 6 7    "), QRect(5640, 5760, 2055, 255)));

    // The fields are filled by position, and seven share one pointer type, so a swap would still
    // compile. The order is that of Rt2045Controls, not of creation: relayState is made second but
    // goes fifth, as Text5.
    m_panel = std::make_unique<Rt2045Panel>(
        shell(), Rt2045Controls{threshold, celsius, fahrenheit, kelvin, relayState, sample, sampleBits, column});
    onClick(addMenuItem(QStringLiteral("ProRele"), QStringLiteral("Test Relé")), [this] { m_panel->clickProRele(); });
    onClick(addMenuItem(QStringLiteral("termo"), QStringLiteral("Termometro")), [this] { m_panel->clickTermo(); });
    onClick(addMenuItem(QStringLiteral("Tstat"), QStringLiteral("Termostato")), [this] { m_panel->clickTstat(); });
    load();
    threshold->setFocus();
}

} // namespace station
