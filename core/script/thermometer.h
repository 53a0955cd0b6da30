#pragma once

namespace station {

class CardSession;

// A temperature: the mean of samples, and the byte of the last one.
struct TemperatureReading
{
    double celsius = 0;
    int lastByte = 0;
    int samples = 0;
};

enum class RelaySwitch { Off, On };

// The thermometer and thermostat card: the sensor on port A, the relay on port B bit 0.
class Thermometer
{
public:
    explicit Thermometer(CardSession &session) : m_session(session) {}

    // The mean of samples readings (at least 1), taken at the program's pace.
    TemperatureReading read(int samples);
    void relay(RelaySwitch position);

private:
    CardSession &m_session;
};

} // namespace station
