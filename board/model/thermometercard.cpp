#include "thermometercard.h"

#include "cardcommand.h"
#include "cardregistry.h"

#include <algorithm>
#include <cmath>

namespace station::board {

ThermometerCard::ThermometerCard(Clock clock) : m_clock(std::move(clock)), m_since(m_clock())
{
}

QString ThermometerCard::name() const
{
    return cardName(Program::RT2045);
}

void ThermometerCard::portsChanged(const PortState &, const PortState &b)
{
    m_relay = b.driven() & 1 ? Relay::Activated : Relay::Released;
}

std::uint8_t ThermometerCard::inputA() const
{
    return inputAAt(m_clock());
}

std::uint8_t ThermometerCard::inputAAt(TimePoint moment) const
{
    return sensorByte(celsiusAt(moment));
}

std::uint8_t ThermometerCard::inputB() const
{
    return 0; // the relay coil only listens
}

double ThermometerCard::celsius() const
{
    return celsiusAt(m_clock());
}

double ThermometerCard::celsiusAt(TimePoint moment) const
{
    const std::chrono::duration<double, std::ratio<60>> minutes = moment - m_since;
    // A drift stops at the limits, so the temperature stays finite however long it runs.
    return std::clamp(m_startCelsius + m_driftPerMinute * minutes.count(), LowestCelsius, HighestCelsius);
}

std::uint8_t ThermometerCard::sensorByte(double celsius)
{
    return static_cast<std::uint8_t>(std::clamp(128.0 + std::round(2.0 * celsius), 0.0, 255.0));
}

QString ThermometerCard::show() const
{
    return temperatureText() + (m_relay == Relay::Activated ? QStringLiteral("   relè attivato")
                                                            : QStringLiteral("   relè non attivato"));
}

QString ThermometerCard::temperatureText() const
{
    const double now = celsius();
    return QStringLiteral("temperatura %1 °C  (%2)").arg(decimalText(now, 1)).arg(sensorByte(now));
}

QString ThermometerCard::sensorRangeText() const
{
    const double now = celsius();
    const double unclamped = 128.0 + std::round(2.0 * now);
    if (unclamped >= 0.0 && unclamped <= 255.0)
        return {};
    const double shown = (sensorByte(now) - 128) / 2.0;
    return QStringLiteral(": fuori dal campo del sensore (da %1 a %2 °C), la scheda segna %3 °C")
        .arg(decimalText(SensorLowest, 1), decimalText(SensorHighest, 1), decimalText(shown, 1));
}

QString ThermometerCard::driftText() const
{
    return QStringLiteral("deriva %1 °C al minuto").arg(decimalText(m_driftPerMinute, 3));
}

void ThermometerCard::settle()
{
    m_startCelsius = celsius();
    m_since = m_clock();
}

bool ThermometerCard::command(const QString &line, QString *reply)
{
    const CardCommand command(line);
    const bool isTemp = command.keyword() == QLatin1String("temp");
    if (!isTemp && command.keyword() != QLatin1String("drift"))
        return false;
    QString refusal;
    const auto value = isTemp ? command.number(LowestCelsius, HighestCelsius, &refusal)
                              : command.number(-HighestDrift, HighestDrift, &refusal);
    if (!value) {
        if (!refusal.isEmpty())
            *reply = refusal;
        else
            *reply = isTemp ? QStringLiteral("uso: temp C   (gradi Celsius, per esempio 25.5)")
                            : QStringLiteral("uso: drift R   (gradi Celsius al minuto, 0 ferma la deriva)");
        return true;
    }
    settle();
    if (isTemp) {
        m_startCelsius = *value;
        *reply = temperatureText() + sensorRangeText();
    } else {
        m_driftPerMinute = *value;
        *reply = driftText();
    }
    return true;
}

QString ThermometerCard::commandHelp() const
{
    return QStringLiteral("temp C   imposta la temperatura in gradi Celsius (sensore: 128 + 2 x C, da %1 a %2 °C)\n"
                          "drift R  la temperatura cambia di R gradi al minuto (0: ferma)")
        .arg(decimalText(SensorLowest, 1), decimalText(SensorHighest, 1));
}

std::chrono::milliseconds ThermometerCard::refreshInterval() const
{
    using namespace std::chrono_literals;
    return m_driftPerMinute != 0.0 ? 1000ms : 0ms;
}

} // namespace station::board
