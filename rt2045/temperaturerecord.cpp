#include "temperaturerecord.h"

#include "numbertext.h"
#include "thermostat.h"

#include <QLineEdit>

namespace station {

namespace {
constexpr int SampleZero = 128;
} // namespace

RecordLayout TemperatureRecord::layout()
{
    return RecordLayout{
        {QStringLiteral("ora locale (ISO 8601)"), QStringLiteral("tempo dall'avvio del modo (s)"),
         QStringLiteral("modo"), QStringLiteral("byte letto (0-255)"), QStringLiteral("campione (mezzi °C)"),
         QStringLiteral("temperatura (°C)"), QStringLiteral("temperatura (°F)"), QStringLiteral("temperatura (K)"),
         QStringLiteral("soglia (°C)"), QStringLiteral("relè")},
        QStringLiteral("temperatura (°C)")};
}

ChartPoint TemperatureRecord::pointOfRow(const QStringList &row)
{
    ChartPoint point;
    point.value = row.value(4).toDouble() / 2.0;
    if (const QString threshold = row.value(8); !threshold.isEmpty())
        point.threshold = threshold.toDouble();
    const QString relay = row.value(9);
    if (!relay.isEmpty())
        point.relay = relay == QLatin1String("Attivato") ? RelayState::Activated : RelayState::Released;
    return point;
}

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
    if (!m_log)
        return;
    const int sample = byte - SampleZero;
    const QString relay = !outcome ? QString()
        : outcome->relay == Relay::Activated ? QStringLiteral("Attivato")
                                             : QStringLiteral("Non Attivato");
    const auto temperature = [shown](const QLineEdit *box) {
        return shown == BlockAverage::Formed ? pointDecimal(box->text()) : QString();
    };
    const QStringList row{stamp.localTime,
                          QString::number(stamp.seconds, 'f', 3),
                          outcome ? QStringLiteral("termostato") : QStringLiteral("termometro"),
                          QString::number(byte),
                          QString::number(sample),
                          temperature(m_controls.Text2),
                          temperature(m_controls.Text3),
                          temperature(m_controls.Text4),
                          outcome ? pointDecimal(numberText(outcome->threshold)) : QString(),
                          relay};
    ChartPoint point;
    point.value = sample / 2.0;
    if (outcome) {
        point.threshold = outcome->threshold;
        point.relay = outcome->relay == Relay::Activated ? RelayState::Activated : RelayState::Released;
    }
    m_log->addPass(row, point);
}

} // namespace station
