#include "thermometer.h"

#include "cardsession.h"
#include "thermometerscale.h"
#include "platform.h"

namespace station {

TemperatureReading Thermometer::read(int samples)
{
    TemperatureReading reading;
    long long sum = 0;
    for (int taken = 0; taken < samples; ++taken) {
        if (taken > 0)
            m_session.pause(CardPause);
        reading.lastByte = taken == 0 ? m_session.readAsInput(Port::A) : m_session.read(Port::A);
        sum += sampleOfByte(reading.lastByte);
    }
    reading.samples = samples;
    reading.celsius = celsiusOfSample(static_cast<double>(sum) / samples);
    return reading;
}

void Thermometer::relay(RelaySwitch position)
{
    m_session.setDirection(Port::B, AllOutput);
    m_session.write(Port::B, position == RelaySwitch::On ? 1 : 0);
}

} // namespace station
