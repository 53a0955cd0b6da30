#include "rt2049panel.h"

#include "bytebits.h"
#include "numbertext.h"
#include "centredlabel.h"
#include "textbox.h"
#include "stationshell.h"
#include "supplyvolts.h"
#include "platform.h"

#include <QLineEdit>
#include <QScrollBar>

namespace station {

Rt2049Panel::Rt2049Panel(StationShell &shell, Rt2049Controls controls) : m_shell(shell), m_controls(controls)
{
}

void Rt2049Panel::changeHScroll1()
{
    const int value = m_controls.HScroll1->value();
    showTextFromStart(m_controls.Text2, QString::number(value));
    m_controls.Label2->setCentredText(numberText(supplyVolts(value)));
}

void Rt2049Panel::clickCommand1()
{
    BoardLink &link = m_shell.link();
    if (!link.PortOpen())
        link.apri_linea();
    link.setDirection(Port::A, AllOutput);
    const int value = m_controls.HScroll1->value();
    link.write(Port::A, value);
    // Shown once the byte is out, so that a failed write never shows as written.
    showTextFromStart(m_controls.Text1, binaryText(ByteBits(value), BitOrder::MsbFirst));
    m_shell.tellOperation({{QStringLiteral("volts"), value / 10.0}, {QStringLiteral("byte"), value}});
    link.busyPause(CardPause);
}

} // namespace station
