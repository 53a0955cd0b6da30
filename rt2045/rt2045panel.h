#pragma once

#include "rt2045controls.h"
#include "temperaturereading.h"

namespace station {

class StationShell;

// The thermometer and thermostat card: the two measuring modes and the relay test.
class Rt2045Panel
{
public:
    Rt2045Panel(StationShell &shell, Rt2045Controls controls);

    // Click of termo: runs the thermometer mode, which leaves only with OperationAbandoned when
    // the link is lost; clicked while a mode waits for its reply, takes that wait over and returns.
    void clickTermo();
    // Click of Tstat: the same for the thermostat mode.
    void clickTstat();
    // Click of ProRele.
    void clickProRele();

    const SampleTable &sampleTable() const { return m_reading.sampleTable(); }

private:
    enum class Mode { None, Thermometer, Thermostat };
    enum class Loop { Idle, Running };

    void startMode(Mode mode);
    [[noreturn]] void runMode(Mode mode);
    [[noreturn]] void thermometerMode();
    [[noreturn]] void thermostatMode();

    StationShell &m_shell;
    Rt2045Controls m_controls;
    TemperatureReading m_reading;
    Mode m_requested = Mode::None;
    Loop m_loop = Loop::Idle;
};

} // namespace station
