#include "recordcells.h"

#include "thermometerscale.h"

namespace station {

using namespace records;

namespace {

const QString Activated = QStringLiteral("Attivato");
const QString Released = QStringLiteral("Non Attivato");
const QString ThermostatText = QStringLiteral("termostato");
const QString ThermometerText = QStringLiteral("termometro");

QString relayCell(RelayState relay)
{
    return relay == RelayState::Activated ? Activated : relay == RelayState::Released ? Released : QString();
}

RelayState relayOfCell(const QString &text)
{
    return text.isEmpty() ? RelayState::None : text == Activated ? RelayState::Activated : RelayState::Released;
}

QJsonValue relayValue(RelayState relay)
{
    return relay == RelayState::None ? QJsonValue() : QJsonValue(relay == RelayState::Activated);
}

RelayState relayOfValue(const QJsonValue &value)
{
    return !value.isBool() ? RelayState::None : value.toBool() ? RelayState::Activated : RelayState::Released;
}

// What a shown temperature is in each of its three units.
double shownCelsius(const ShownTemperature &shown)
{
    return shown.celsius;
}

double shownFahrenheit(const ShownTemperature &shown)
{
    return shown.fahrenheit;
}

double shownKelvin(const ShownTemperature &shown)
{
    return shown.kelvin;
}

std::optional<double> shownIn(const TemperaturePass &pass, double (*unit)(const ShownTemperature &))
{
    return pass.shown ? std::optional<double>(unit(*pass.shown)) : std::nullopt;
}

const QList<Column<TemperaturePass>> &temperatureColumns()
{
    using P = TemperaturePass;
    static const QList<Column<P>> columns{
        {recordTimeColumn(), [](const P &p) { return p.stamp.localTime; },
         [](P &p, const QString &c) { p.stamp.localTime = c; }},
        {QStringLiteral("tempo dall'avvio del modo (s)"), [](const P &p) { return secondsCell(p.stamp.seconds); },
         [](P &p, const QString &c) { p.stamp.seconds = c.toDouble(); }},
        {QStringLiteral("modo"),
         [](const P &p) { return p.mode == ThermometerMode::Thermostat ? ThermostatText : ThermometerText; },
         [](P &p, const QString &c) { p.mode = c == ThermostatText ? ThermometerMode::Thermostat : ThermometerMode::Thermometer; }},
        {QStringLiteral("byte letto (0-255)"), [](const P &p) { return QString::number(p.byte); },
         [](P &p, const QString &c) { p.byte = c.toInt(); }},
        // Follows from the byte.
        {QStringLiteral("campione (mezzi °C)"), [](const P &p) { return QString::number(p.sample()); },
         [](P &, const QString &) {}},
        {QStringLiteral("temperatura (°C)"), [](const P &p) { return optionalCell(shownIn(p, shownCelsius)); },
         [](P &p, const QString &c) {
             if (const std::optional<double> value = optionalNumber(c))
                 p.shown = ShownTemperature{*value, 0, 0};
         }},
        {QStringLiteral("temperatura (°F)"), [](const P &p) { return optionalCell(shownIn(p, shownFahrenheit)); },
         [](P &p, const QString &c) {
             if (p.shown)
                 p.shown->fahrenheit = c.toDouble();
         }},
        {QStringLiteral("temperatura (K)"), [](const P &p) { return optionalCell(shownIn(p, shownKelvin)); },
         [](P &p, const QString &c) {
             if (p.shown)
                 p.shown->kelvin = c.toDouble();
         }},
        {QStringLiteral("soglia (°C)"), [](const P &p) { return optionalCell(p.threshold); },
         [](P &p, const QString &c) { p.threshold = optionalNumber(c); }},
        {QStringLiteral("relè"), [](const P &p) { return relayCell(p.relay); },
         [](P &p, const QString &c) { p.relay = relayOfCell(c); }},
    };
    return columns;
}

const QList<Key<TemperaturePass>> &temperatureKeys()
{
    using P = TemperaturePass;
    static const QList<Key<P>> keys = stampKeys<P>() + QList<Key<P>>{
        {{QStringLiteral("mode"), QString()},
         [](const P &p) { return QJsonValue(p.mode == ThermometerMode::Thermostat ? ThermostatText : ThermometerText); },
         [](P &p, const QJsonValue &v) { p.mode = v.toString() == ThermostatText ? ThermometerMode::Thermostat : ThermometerMode::Thermometer; }},
        {{QStringLiteral("byte"), QString()}, [](const P &p) { return QJsonValue(double(p.byte)); },
         [](P &p, const QJsonValue &v) { p.byte = v.toInt(); }},
        // Follows from the byte.
        {{QStringLiteral("celsius"), QStringLiteral("°C")}, [](const P &p) { return QJsonValue(p.celsius()); },
         [](P &, const QJsonValue &) {}},
        {{QStringLiteral("shown_celsius"), QStringLiteral("°C")},
         [](const P &p) { return written(optionalCell(shownIn(p, shownCelsius))); },
         [](P &p, const QJsonValue &v) {
             if (v.isDouble())
                 p.shown = ShownTemperature{v.toDouble(), 0, 0};
         }},
        {{QStringLiteral("shown_fahrenheit"), QStringLiteral("°F")},
         [](const P &p) { return written(optionalCell(shownIn(p, shownFahrenheit))); },
         [](P &p, const QJsonValue &v) {
             if (p.shown)
                 p.shown->fahrenheit = v.toDouble();
         }},
        {{QStringLiteral("shown_kelvin"), QStringLiteral("K")},
         [](const P &p) { return written(optionalCell(shownIn(p, shownKelvin))); },
         [](P &p, const QJsonValue &v) {
             if (p.shown)
                 p.shown->kelvin = v.toDouble();
         }},
        {{QStringLiteral("threshold_c"), QStringLiteral("°C")}, [](const P &p) { return written(optionalCell(p.threshold)); },
         [](P &p, const QJsonValue &v) { p.threshold = optionalNumber(v); }},
        {{QStringLiteral("relay"), QString()}, [](const P &p) { return relayValue(p.relay); },
         [](P &p, const QJsonValue &v) { p.relay = relayOfValue(v); }},
    };
    return keys;
}

} // namespace

namespace records {

QStringList rowOf(const TemperaturePass &pass)
{
    return rowOf(temperatureColumns(), pass);
}

ChartPoint pointOf(const TemperaturePass &pass)
{
    ChartPoint point;
    point.value = pass.celsius();
    point.threshold = pass.threshold;
    point.relay = pass.relay;
    return point;
}

MessageFields fieldsOf(const TemperaturePass &pass)
{
    return fieldsOf(temperatureKeys(), pass);
}

QString tileOf(const TemperaturePass &pass)
{
    QString text = QStringLiteral("%1 °C").arg(decimal(pass.shown ? pass.shown->celsius : pass.celsius()));
    if (pass.relay != RelayState::None)
        text += pass.relay == RelayState::Activated ? QStringLiteral(", relè attivato") : QStringLiteral(", relè non attivato");
    return text;
}

} // namespace records

int TemperaturePass::sample() const
{
    return sampleOfByte(byte);
}

double TemperaturePass::celsius() const
{
    return celsiusOfSample(sample());
}

RecordLayout temperatureLayout()
{
    return RecordLayout{headersOf(temperatureColumns()), QStringLiteral("temperatura (°C)")};
}

QList<MessageKey> temperatureMessageKeys()
{
    return namesOf(temperatureKeys());
}

TemperaturePass temperaturePassOf(const QJsonObject &message)
{
    return passOfMessage(temperatureKeys(), message);
}

TemperaturePass temperaturePassOfRow(const QStringList &row)
{
    return passOfRow(temperatureColumns(), row);
}

ChartPoint temperaturePointOfRow(const QStringList &row)
{
    return pointOf(temperaturePassOfRow(row));
}

} // namespace station
