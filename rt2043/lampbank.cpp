#include "lampbank.h"

#include "bytebits.h"
#include "lampwrite.h"
#include "numbertext.h"
#include "picturebox.h"
#include "textbox.h"
#include "stationshell.h"
#include "platform.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

namespace station {

namespace {
const QString Legend = QStringLiteral(" 0 <-                ->255");
} // namespace

LampBank::LampBank(StationShell &shell, Rt2043State &state, LampControls controls)
    : m_shell(shell), m_state(state), m_controls(controls)
{
}

void LampBank::changeHScroll1()
{
    const int position = m_controls.HScroll1->value();
    showTextFromStart(m_controls.Text1, numberText(position));
    lampade(position);
}

void LampBank::clickCommand1()
{
    m_state.stopFlag = StopFlag::Raised;
    const int value = m_controls.HScroll1->value();
    sendShown(value);
    m_shell.tellOperation({{QStringLiteral("lamps"), value}});
}

void LampBank::lampade(int numero)
{
    const ByteBits bits(numero);
    for (int lamp = 1; lamp <= 8; ++lamp) {
        const QString state = bits.flag(lamp) == 1 ? QStringLiteral("on") : QStringLiteral("off");
        showPicture(m_controls.lamps.at(static_cast<size_t>(lamp - 1)), QStringLiteral("lamp%1%2.jpg").arg(state).arg(lamp));
    }
    showTextFromStart(m_controls.Text2, binaryText(bits, BitOrder::LsbFirst));
}

void LampBank::attivaoutput(int codice)
{
    lampPortB(m_shell.link(), codice);
}

void LampBank::attivagiochi(int valore)
{
    writePortA(valore, DecimalEcho::Unchanged);
}

void LampBank::sendShown(int value)
{
    writePortA(value, DecimalEcho::InText1);
}

void LampBank::showLegend()
{
    m_controls.Label2->setText(Legend);
}

void LampBank::writePortA(int value, DecimalEcho echo)
{
    showLegend();
    BoardLink &link = m_shell.link();
    if (!link.PortOpen())
        link.apri_linea();
    writeLampValue(link, value);
    // Shown once the byte is out, so that a failed write never shows as written.
    if (echo == DecimalEcho::InText1)
        showTextFromStart(m_controls.Text1, numberText(value));
    showTextFromStart(m_controls.Text2, binaryText(ByteBits(value), BitOrder::LsbFirst));
    link.busyPause(CardPause);
}

} // namespace station
