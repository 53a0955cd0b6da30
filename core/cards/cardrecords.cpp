#include "cardrecords.h"

#include "numbertext.h"
#include "rangetable.h"
#include "thermometerscale.h"

namespace station {

RecordLayout temperatureLayout()
{
    return RecordLayout{
        {QStringLiteral("ora locale (ISO 8601)"), QStringLiteral("tempo dall'avvio del modo (s)"),
         QStringLiteral("modo"), QStringLiteral("byte letto (0-255)"), QStringLiteral("campione (mezzi °C)"),
         QStringLiteral("temperatura (°C)"), QStringLiteral("temperatura (°F)"), QStringLiteral("temperatura (K)"),
         QStringLiteral("soglia (°C)"), QStringLiteral("relè")},
        QStringLiteral("temperatura (°C)")};
}

RecordLayout voltLayout()
{
    return RecordLayout{{QStringLiteral("ora locale (ISO 8601)"), QStringLiteral("tempo dall'avvio (s)"),
                         QStringLiteral("byte letto (0-255)"), QStringLiteral("portata (V)"),
                         QStringLiteral("lettura (V)"), QStringLiteral("display (V)")},
                        QStringLiteral("tensione (V)")};
}

QStringList temperatureRow(const PassStamp &stamp, const TemperaturePass &pass)
{
    const QString relay = pass.relay == RelayState::Activated ? QStringLiteral("Attivato")
        : pass.relay == RelayState::Released                  ? QStringLiteral("Non Attivato")
                                                              : QString();
    return QStringList{stamp.localTime,
                       QString::number(stamp.seconds, 'f', 3),
                       pass.mode == ThermometerMode::Thermostat ? QStringLiteral("termostato") : QStringLiteral("termometro"),
                       QString::number(pass.byte),
                       QString::number(sampleOfByte(pass.byte)),
                       pointDecimal(pass.celsius),
                       pointDecimal(pass.fahrenheit),
                       pointDecimal(pass.kelvin),
                       pass.threshold ? pointDecimal(numberText(*pass.threshold)) : QString(),
                       relay};
}

QStringList voltRow(const PassStamp &stamp, int byte, double rangeScale, const QString &display)
{
    return QStringList{stamp.localTime,
                       QString::number(stamp.seconds, 'f', 3),
                       QString::number(byte),
                       pointDecimal(numberText(rangeScale)),
                       pointDecimal(numberText(voltsOfReading(rangeScale, byte))),
                       pointDecimal(display)};
}

} // namespace station
