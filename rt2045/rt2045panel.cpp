#include "rt2045panel.h"

#include "relay.h"
#include "stationshell.h"
#include "thermostat.h"
#include "platform.h"

#include <QLineEdit>

namespace station {

Rt2045Panel::Rt2045Panel(StationShell &shell, Rt2045Controls controls)
    : m_shell(shell), m_controls(controls), m_sensor(shell.link(), controls),
      m_record(shell.readings()), m_modes(shell.link())
{
}

// A mode asked for while another runs does not run inside it: the running mode is taken over
// and the new one runs in its place, so however often the user switches, the stack stays as
// deep as one mode.
void Rt2045Panel::clickTermo()
{
    m_modes.start([this] { thermometerMode(); });
}

void Rt2045Panel::clickTstat()
{
    m_modes.start([this] { thermostatMode(); });
}

void Rt2045Panel::clickProRele()
{
    provarele(m_shell.link(), m_controls);
}

void Rt2045Panel::thermometerMode()
{
    m_controls.Text1->clear();
    BoardLink &link = m_shell.link();
    link.apri_linea();
    link.setDirection(Port::A, AllInput);
    BlockState block;
    m_record.start();
    while (!m_modes.takenOver()) {
        TemperaturePass pass = m_sensor.measurePass(block);
        pass.stamp = m_record.taken();
        m_record.pass(pass);
        link.busyPause(CardPause);
    }
}

void Rt2045Panel::thermostatMode()
{
    BoardLink &link = m_shell.link();
    link.apri_linea();
    link.setDirection(Port::B, AllOutput);
    link.setDirection(Port::A, AllInput);
    BlockState block;
    m_record.start();
    while (!m_modes.takenOver()) {
        TemperaturePass pass = m_sensor.measurePass(block);
        pass.stamp = m_record.taken();
        const ThermostatOutcome outcome = thermostatDecision(link, m_controls);
        pass.mode = ThermometerMode::Thermostat;
        pass.threshold = outcome.threshold;
        pass.relay = outcome.relay == Relay::Activated ? RelayState::Activated : RelayState::Released;
        m_record.pass(pass);
    }
}

} // namespace station
