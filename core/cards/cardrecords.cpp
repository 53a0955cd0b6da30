#include "cardrecords.h"

#include "csvrecord.h"
#include "numbertext.h"
#include "rangetable.h"
#include "thermometerscale.h"

#include <QLocale>

namespace station {

RecordLayout temperatureLayout()
{
    return RecordLayout{
        {recordTimeColumn(), QStringLiteral("tempo dall'avvio del modo (s)"),
         QStringLiteral("modo"), QStringLiteral("byte letto (0-255)"), QStringLiteral("campione (mezzi °C)"),
         QStringLiteral("temperatura (°C)"), QStringLiteral("temperatura (°F)"), QStringLiteral("temperatura (K)"),
         QStringLiteral("soglia (°C)"), QStringLiteral("relè")},
        QStringLiteral("temperatura (°C)")};
}

RecordLayout voltLayout()
{
    return RecordLayout{{recordTimeColumn(), QStringLiteral("tempo dall'avvio (s)"),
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

MessageFields temperatureFields(const QStringList &row)
{
    const QString relay = row.value(9);
    return {{QStringLiteral("time"), row.value(0)},
            {QStringLiteral("seconds"), rowNumber(row.value(1))},
            {QStringLiteral("mode"), row.value(2)},
            {QStringLiteral("byte"), rowNumber(row.value(3))},
            {QStringLiteral("celsius"), celsiusOfSample(row.value(4).toInt())},
            {QStringLiteral("shown_celsius"), rowNumber(row.value(5))},
            {QStringLiteral("shown_fahrenheit"), rowNumber(row.value(6))},
            {QStringLiteral("shown_kelvin"), rowNumber(row.value(7))},
            {QStringLiteral("threshold_c"), rowNumber(row.value(8))},
            {QStringLiteral("relay"), relay.isEmpty() ? QJsonValue() : QJsonValue(relay == QLatin1String("Attivato"))}};
}

MessageFields voltFields(const QStringList &row)
{
    return {{QStringLiteral("time"), row.value(0)},         {QStringLiteral("seconds"), rowNumber(row.value(1))},
            {QStringLiteral("byte"), rowNumber(row.value(2))}, {QStringLiteral("range_v"), rowNumber(row.value(3))},
            {QStringLiteral("volts"), rowNumber(row.value(4))}, {QStringLiteral("display"), rowNumber(row.value(5))}};
}

namespace {

// A number as the row wrote it: as few digits as give the same value back, none for null.
QString rowText(const QJsonValue &value)
{
    return value.isDouble() ? QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest) : value.toString();
}

QString fieldText(const QJsonObject &message, const char *key)
{
    return rowText(message.value(QLatin1String(key)));
}

} // namespace

QStringList temperatureRowOf(const QJsonObject &message)
{
    const QJsonValue relay = message.value(QLatin1String("relay"));
    return {fieldText(message, "time"),
            QString::number(message.value(QLatin1String("seconds")).toDouble(), 'f', 3),
            fieldText(message, "mode"),
            fieldText(message, "byte"),
            QString::number(sampleOfByte(message.value(QLatin1String("byte")).toInt())),
            fieldText(message, "shown_celsius"),
            fieldText(message, "shown_fahrenheit"),
            fieldText(message, "shown_kelvin"),
            fieldText(message, "threshold_c"),
            !relay.isBool()  ? QString()
            : relay.toBool() ? QStringLiteral("Attivato")
                             : QStringLiteral("Non Attivato")};
}

QStringList voltRowOf(const QJsonObject &message)
{
    // The display writes no 0 before the point.
    QString display = fieldText(message, "display");
    if (display.startsWith(QLatin1String("0.")))
        display.remove(0, 1);
    return {fieldText(message, "time"),
            QString::number(message.value(QLatin1String("seconds")).toDouble(), 'f', 3),
            fieldText(message, "byte"),
            fieldText(message, "range_v"),
            fieldText(message, "volts"),
            display};
}

ChartPoint temperaturePointOfRow(const QStringList &row)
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

ChartPoint voltPointOfRow(const QStringList &row)
{
    ChartPoint point;
    point.value = row.value(4).toDouble();
    point.range = row.value(3) + QStringLiteral(" V");
    return point;
}

} // namespace station
