#pragma once

#include "takeoverrun.h"
#include "rt2045controls.h"
#include "temperaturesensor.h"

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

    const SampleTable &sampleTable() const { return m_sensor.sampleTable(); }

private:
    void thermometerMode();
    void thermostatMode();

    StationShell &m_shell;
    Rt2045Controls m_controls;
    TemperatureSensor m_sensor;
    PassRecord m_record;
    TakeOverRun m_modes;
};

} // namespace station
