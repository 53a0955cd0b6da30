#include "clireport.h"

#include "cardrecords.h"
#include "csvrecord.h"
#include "rangetable.h"
#include "thermometerscale.h"
#include "voltdisplay.h"

#include <cmath>

namespace station::cli {

namespace {

constexpr double SampleResolution = 0.5; // degrees Celsius

// A JSON object of fields already written as JSON values, in the order given.
QByteArray jsonLine(const QList<std::pair<const char *, QString>> &fields)
{
    QStringList members;
    for (const auto &[key, value] : fields)
        members << QStringLiteral("\"%1\": %2").arg(QLatin1String(key), value);
    return (QLatin1Char('{') + members.join(QStringLiteral(", ")) + QStringLiteral("}\n")).toUtf8();
}

QString jsonString(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QByteArray plainLine(const QString &text)
{
    return (text + QLatin1Char('\n')).toUtf8();
}

QString celsiusText(const TemperatureReading &reading)
{
    return readingText(reading.celsius, SampleResolution / reading.samples);
}

QString voltsText(const VoltReading &reading)
{
    return readingText(reading.volts, voltsOfReading(reading.rangeScale, 1));
}

} // namespace

QString readingText(double value, double resolution)
{
    // One decimal more than the resolution's first significant digit needs.
    const int decimals = std::max(0, static_cast<int>(std::ceil(-std::log10(resolution))) + 1);
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(value * scale) / scale;
    return QString::number(rounded == 0 ? 0.0 : rounded, 'g', 15);
}

QByteArray Report::header(Action action) const
{
    if (m_format != OutputFormat::Csv)
        return {};
    return csvLine(action == Action::Temperature ? temperatureLayout().columns : voltLayout().columns);
}

QByteArray Report::switches(const PassStamp &stamp, int value) const
{
    if (m_format == OutputFormat::Json)
        return jsonLine({{"time", jsonString(stamp.localTime)}, {"switches", QString::number(value)}});
    return plainLine(QString::number(value));
}

QByteArray Report::temperature(const PassStamp &stamp, const TemperatureReading &reading) const
{
    const QString celsius = celsiusText(reading);
    switch (m_format) {
    case OutputFormat::Json:
        return jsonLine({{"time", jsonString(stamp.localTime)},
                         {"celsius", celsius},
                         {"byte", QString::number(reading.lastByte)},
                         {"samples", QString::number(reading.samples)}});
    case OutputFormat::Csv: {
        TemperaturePass pass;
        pass.stamp = stamp;
        pass.byte = reading.lastByte;
        pass.shown = ShownTemperature{reading.celsius, fahrenheitOf(reading.celsius), kelvinOf(reading.celsius)};
        return csvLine(recordRow(pass));
    }
    case OutputFormat::Plain:
        break;
    }
    return plainLine(celsius + QStringLiteral(" °C"));
}

QByteArray Report::volts(const PassStamp &stamp, const VoltReading &reading) const
{
    const QString volts = voltsText(reading);
    switch (m_format) {
    case OutputFormat::Json:
        return jsonLine({{"time", jsonString(stamp.localTime)},
                         {"volts", volts},
                         {"range_v", QString::number(reading.rangeScale)},
                         {"byte", QString::number(reading.byte)},
                         {"overrange", reading.overrange() ? QStringLiteral("true") : QStringLiteral("false")}});
    case OutputFormat::Csv:
        return csvLine(recordRow(VoltPass{stamp, reading.byte, reading.rangeScale,
                                          voltsOfReading(reading.rangeScale, reading.byte), voltDisplayText(reading.volts)}));
    case OutputFormat::Plain:
        break;
    }
    if (reading.overrange())
        return plainLine(QStringLiteral("fuori scala: %1 V o più sulla portata %2 V").arg(volts).arg(reading.rangeScale));
    return plainLine(volts + QStringLiteral(" V"));
}

} // namespace station::cli
