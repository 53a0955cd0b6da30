#include "rt2049panel.h"

#include "bits/bytebits.h"
#include "link/boardcommands.h"
#include "numbers/numbertext.h"
#include "shell/panelview.h"
#include "shell/stationshell.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

namespace station {

Rt2049Panel::Rt2049Panel(StationShell &shell, Rt2049Controls controls) : m_shell(shell), m_controls(controls)
{
}

void Rt2049Panel::changeHScroll1()
{
    const int value = m_controls.HScroll1->value();
    m_controls.Text2->setText(QString::number(value));
    m_controls.Label2->setText(numberText(value / 10.0));
    fitToText(m_controls.Label2);
}

void Rt2049Panel::clickCommand1()
{
    BoardLink &link = m_shell.link();
    if (!link.PortOpen())
        link.apri_linea();
    link.sendByte(DIR_A);
    link.sendByte(255);
    link.sendByte(WRITE_A);
    const int value = m_controls.HScroll1->value();
    link.sendByte(value);
    // Shown once the byte is out, so that a failed write never shows as written.
    m_controls.Text1->setText(binaryText(ByteBits(value), BitOrder::MsbFirst));
    link.busyPause(600000);
}

} // namespace station
