#pragma once

#include "card.h"

#include <chrono>
#include <functional>

namespace station::board {

// rt2045: a sensor whose temperature the card puts on port A as 128 + 2 x degrees Celsius,
// and a relay that follows the driven bit 0 of port B. The temperature may drift slowly.
class ThermometerCard final : public Card
{
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    explicit ThermometerCard(Clock clock = &std::chrono::steady_clock::now);

    QString name() const override;
    void portsChanged(const PortState &a, const PortState &b) override;
    std::uint8_t inputA() const override;
    std::uint8_t inputAAt(TimePoint moment) const override;
    std::uint8_t inputB() const override;
    QString show() const override;
    bool command(const QString &line, QString *reply) override;
    QString commandHelp() const override;
    std::chrono::milliseconds refreshInterval() const override;

    // What the console takes: temperatures (a drift stops at them) and drifts per minute.
    static constexpr double LowestCelsius = -273.15;
    static constexpr double HighestCelsius = 1000.0;
    static constexpr double HighestDrift = 1000.0;
    // The temperatures the sensor byte tells apart: bytes 0 and 255.
    static constexpr double SensorLowest = -64.0;
    static constexpr double SensorHighest = 63.5;

    // Degrees Celsius now, drift included.
    double celsius() const;
    double celsiusAt(TimePoint moment) const;
    double driftPerMinute() const { return m_driftPerMinute; }
    // The sensor byte for a temperature: 128 + 2 x celsius rounded, held within 0..255.
    static std::uint8_t sensorByte(double celsius);

private:
    enum class Relay { Released, Activated };

    QString temperatureText() const;
    // Empty within the sensor's range; else that the sensor holds at its end, and at what.
    QString sensorRangeText() const;
    QString driftText() const;
    // Makes the temperature reached so far the new starting point of the drift.
    void settle();

    Clock m_clock;
    std::chrono::steady_clock::time_point m_since;
    double m_startCelsius = 20.0;
    double m_driftPerMinute = 0.0;
    Relay m_relay = Relay::Released;
};

} // namespace station::board
