#include "rt2045panel.h"

#include "link/boardcommands.h"
#include "link/operationabandoned.h"
#include "relay.h"
#include "shell/stationshell.h"
#include "thermostat.h"

#include <QLineEdit>
#include <QScopeGuard>

#include <utility>

namespace station {

namespace {
constexpr long long PassPause = 600000;
} // namespace

Rt2045Panel::Rt2045Panel(StationShell &shell, Rt2045Controls controls)
    : m_shell(shell), m_controls(controls), m_reading(shell.link(), controls)
{
}

void Rt2045Panel::clickTermo()
{
    startMode(Mode::Thermometer);
}

void Rt2045Panel::clickTstat()
{
    startMode(Mode::Thermostat);
}

void Rt2045Panel::clickProRele()
{
    provarele(m_shell.link(), m_controls.Text5);
}

// A mode asked for while another waits for its reply does not run inside that wait: the wait is
// taken over, the waiting mode unwinds to here, and the new one runs in its place. However often
// the user switches, the stack stays as deep as one mode.
void Rt2045Panel::startMode(Mode mode)
{
    m_requested = mode;
    if (m_loop == Loop::Running) {
        m_shell.link().takeOverWaits();
        return;
    }
    m_loop = Loop::Running;
    const auto idle = qScopeGuard([this] {
        m_loop = Loop::Idle;
        m_requested = Mode::None;
    });
    while (m_requested != Mode::None) {
        try {
            runMode(std::exchange(m_requested, Mode::None));
        } catch (const OperationAbandoned &abandoned) {
            if (abandoned.reason() != OperationAbandoned::Reason::WaitTakenOver)
                throw;
        }
    }
}

void Rt2045Panel::runMode(Mode mode)
{
    if (mode == Mode::Thermostat)
        thermostatMode();
    else
        thermometerMode();
}

void Rt2045Panel::thermometerMode()
{
    m_controls.Text1->clear();
    BoardLink &link = m_shell.link();
    link.apri_linea();
    link.sendByte(DIR_A);
    link.sendByte(0);
    BlockState block;
    for (;;) {
        m_reading.measurePass(block);
        link.busyPause(PassPause);
    }
}

void Rt2045Panel::thermostatMode()
{
    BoardLink &link = m_shell.link();
    link.apri_linea();
    link.sendByte(DIR_B);
    link.sendByte(255);
    link.sendByte(DIR_A);
    link.sendByte(0);
    BlockState block;
    for (;;) {
        m_reading.measurePass(block);
        thermostatDecision(link, m_controls);
    }
}

} // namespace station
