/*
 * Turns a finished pass into a table row and a chart point and hands both to the log. The row
 * takes its temperatures from the text boxes, so a pass must be recorded before the next one
 * rewrites them. Both modes share add, where a null outcome means the thermometer.
 */
#include "temperaturerecord.h"

#include "cardrecords.h"
#include "thermometerscale.h"
#include "thermostat.h"

#include <QLineEdit>

namespace station {

void TemperatureRecord::thermometerPass(const PassStamp &stamp, int byte, BlockAverage shown)
{
    add(stamp, byte, shown, nullptr);
}

void TemperatureRecord::thermostatPass(const PassStamp &stamp, int byte, BlockAverage shown,
                                       const ThermostatOutcome &outcome)
{
    add(stamp, byte, shown, &outcome);
}

void TemperatureRecord::add(const PassStamp &stamp, int byte, BlockAverage shown, const ThermostatOutcome *outcome)
{
    // Without a log nothing is recorded; taken() gives an empty stamp in that case.
    if (!m_log)
        return;
    const auto temperature = [shown](const QLineEdit *box) {
        return shown == BlockAverage::Formed ? box->text() : QString();
    };
    TemperaturePass pass{ThermometerMode::Thermometer, byte, temperature(m_controls.Text2), temperature(m_controls.Text3),
                         temperature(m_controls.Text4), std::nullopt, RelayState::None};
    if (outcome) {
        pass.mode = ThermometerMode::Thermostat;
        // The rounded-down number that the decision compared with, not the text of Text1.
        pass.threshold = outcome->threshold;
        pass.relay = outcome->relay == Relay::Activated ? RelayState::Activated : RelayState::Released;
    }
    ChartPoint point;
    // The point follows this pass's own sample, while the row carries the block average. The chart
    // therefore has values during the first 23 passes, when the row's temperatures are still
    // empty.
    point.value = celsiusOfSample(sampleOfByte(byte));
    point.threshold = pass.threshold;
    point.relay = pass.relay;
    const QStringList row = temperatureRow(stamp, pass);
    m_log->addPass(PassValues{row, point, temperatureFields(row)});
}

} // namespace station
