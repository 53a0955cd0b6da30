#include "cardrecords.h"

#include "numbertext.h"
#include "thermometerscale.h"

#include <QLocale>

#include <limits>
#include <utility>

namespace station {

QString recordTimeColumn()
{
    return QStringLiteral("ora locale (ISO 8601)");
}

QString pointDecimal(const QString &shown)
{
    return QString(shown).replace(QLocale().decimalPoint(), QStringLiteral(".")).trimmed();
}

namespace {

// A number as a row writes it: up to 15 significant digits and the point.
QString cell(double value)
{
    return pointDecimal(numberText(value));
}

QString optionalCell(const std::optional<double> &value)
{
    return value ? cell(*value) : QString();
}

QString secondsCell(double seconds)
{
    return QString::number(seconds, 'f', 3);
}

// The message carries a number as its row writes it, so that the class's record of it is the
// station's own; a cell left empty is null.
QJsonValue written(const QString &cellText)
{
    bool isNumber = false;
    const double value = cellText.toDouble(&isNumber);
    if (isNumber)
        return value;
    return cellText.isEmpty() ? QJsonValue() : QJsonValue(cellText);
}

// A field of a message as text: a number with as few digits as give it back, none for null.
QString textOf(const QJsonValue &value)
{
    return value.isDouble() ? QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest) : value.toString();
}

std::optional<double> optionalNumber(const QString &text)
{
    bool isNumber = false;
    const double value = text.toDouble(&isNumber);
    return isNumber ? std::optional<double>(value) : std::nullopt;
}

std::optional<double> optionalNumber(const QJsonValue &value)
{
    return value.isDouble() ? std::optional<double>(value.toDouble()) : std::nullopt;
}

QString decimal(double value)
{
    return QLocale().toString(value, 'g', QLocale::FloatingPointShortest);
}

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

// A row's cells of a pass and a pass of a row's cells, one column each.
template<typename Pass>
struct Column
{
    QString header;
    QString (*write)(const Pass &pass);
    void (*read)(Pass &pass, const QString &cell);
};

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

const QList<Column<VoltPass>> &voltColumns()
{
    using P = VoltPass;
    static const QList<Column<P>> columns{
        {recordTimeColumn(), [](const P &p) { return p.stamp.localTime; },
         [](P &p, const QString &c) { p.stamp.localTime = c; }},
        {QStringLiteral("tempo dall'avvio (s)"), [](const P &p) { return secondsCell(p.stamp.seconds); },
         [](P &p, const QString &c) { p.stamp.seconds = c.toDouble(); }},
        {QStringLiteral("byte letto (0-255)"), [](const P &p) { return QString::number(p.byte); },
         [](P &p, const QString &c) { p.byte = c.toInt(); }},
        {QStringLiteral("portata (V)"), [](const P &p) { return cell(p.rangeScale); },
         [](P &p, const QString &c) { p.rangeScale = c.toDouble(); }},
        {QStringLiteral("lettura (V)"), [](const P &p) { return cell(p.volts); },
         [](P &p, const QString &c) { p.volts = c.toDouble(); }},
        {QStringLiteral("display (V)"), [](const P &p) { return pointDecimal(p.display); },
         [](P &p, const QString &c) { p.display = c; }},
    };
    return columns;
}

template<typename Pass>
QStringList headersOf(const QList<Column<Pass>> &columns)
{
    QStringList headers;
    for (const Column<Pass> &column : columns)
        headers << column.header;
    return headers;
}

template<typename Pass>
QStringList rowOf(const QList<Column<Pass>> &columns, const Pass &pass)
{
    QStringList row;
    for (const Column<Pass> &column : columns)
        row << column.write(pass);
    return row;
}

template<typename Pass>
Pass passOfRow(const QList<Column<Pass>> &columns, const QStringList &row)
{
    Pass pass;
    for (qsizetype at = 0; at < columns.size(); ++at)
        columns.at(at).read(pass, row.value(at));
    return pass;
}

// A message's field of a pass and a pass of a message's field, one key each, with its unit.
template<typename Pass>
struct Key
{
    MessageKey name;
    QJsonValue (*write)(const Pass &pass);
    void (*read)(Pass &pass, const QJsonValue &value);
};

template<typename Pass>
QList<Key<Pass>> stampKeys()
{
    return {{{QStringLiteral("time"), QString()}, [](const Pass &p) { return QJsonValue(p.stamp.localTime); },
             [](Pass &p, const QJsonValue &v) { p.stamp.localTime = textOf(v); }},
            {{QStringLiteral("seconds"), QStringLiteral("s")},
             [](const Pass &p) { return written(secondsCell(p.stamp.seconds)); },
             [](Pass &p, const QJsonValue &v) { p.stamp.seconds = v.toDouble(); }}};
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

const QList<Key<VoltPass>> &voltKeys()
{
    using P = VoltPass;
    static const QList<Key<P>> keys = stampKeys<P>() + QList<Key<P>>{
        {{QStringLiteral("byte"), QString()}, [](const P &p) { return QJsonValue(double(p.byte)); },
         [](P &p, const QJsonValue &v) { p.byte = v.toInt(); }},
        {{QStringLiteral("range_v"), QStringLiteral("V")}, [](const P &p) { return written(cell(p.rangeScale)); },
         [](P &p, const QJsonValue &v) { p.rangeScale = v.toDouble(); }},
        {{QStringLiteral("volts"), QStringLiteral("V")}, [](const P &p) { return written(cell(p.volts)); },
         [](P &p, const QJsonValue &v) { p.volts = v.toDouble(); }},
        {{QStringLiteral("display"), QStringLiteral("V")}, [](const P &p) { return written(pointDecimal(p.display)); },
         [](P &p, const QJsonValue &v) {
             // The display writes no 0 before the point.
             p.display = textOf(v);
             if (p.display.startsWith(QLatin1String("0.")))
                 p.display.remove(0, 1);
         }},
    };
    return keys;
}

template<typename Pass>
MessageFields fieldsOf(const QList<Key<Pass>> &keys, const Pass &pass)
{
    MessageFields fields;
    for (const Key<Pass> &key : keys)
        fields.append({key.name.key, key.write(pass)});
    return fields;
}

template<typename Pass>
Pass passOfMessage(const QList<Key<Pass>> &keys, const QJsonObject &message)
{
    Pass pass;
    for (const Key<Pass> &key : keys)
        key.read(pass, message.value(key.name.key));
    return pass;
}

template<typename Pass>
QList<MessageKey> namesOf(const QList<Key<Pass>> &keys)
{
    QList<MessageKey> names;
    for (const Key<Pass> &key : keys)
        names << key.name;
    return names;
}

ChartPoint pointOf(const TemperaturePass &pass)
{
    ChartPoint point;
    point.value = pass.celsius();
    point.threshold = pass.threshold;
    point.relay = pass.relay;
    return point;
}

ChartPoint pointOf(const VoltPass &pass)
{
    // A range seldom changes from one pass to the next: its text is written when it does.
    thread_local std::pair<double, QString> range{std::numeric_limits<double>::quiet_NaN(), QString()};
    if (range.first != pass.rangeScale)
        range = {pass.rangeScale, cell(pass.rangeScale) + QStringLiteral(" V")};
    ChartPoint point;
    point.value = pass.volts;
    point.range = range.second;
    return point;
}

QString tileOf(const TemperaturePass &pass)
{
    QString text = QStringLiteral("%1 °C").arg(decimal(pass.shown ? pass.shown->celsius : pass.celsius()));
    if (pass.relay != RelayState::None)
        text += pass.relay == RelayState::Activated ? QStringLiteral(", relè attivato") : QStringLiteral(", relè non attivato");
    return text;
}

QString tileOf(const VoltPass &pass)
{
    return QStringLiteral("%1 V (portata %2 V)").arg(decimal(pass.display.toDouble()), decimal(pass.rangeScale));
}

} // namespace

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

RecordLayout voltLayout()
{
    return RecordLayout{headersOf(voltColumns()), QStringLiteral("tensione (V)")};
}

QStringList recordRow(const CardReading &reading)
{
    if (const auto *pass = std::get_if<TemperaturePass>(&reading))
        return rowOf(temperatureColumns(), *pass);
    return rowOf(voltColumns(), std::get<VoltPass>(reading));
}

ChartPoint chartPoint(const CardReading &reading)
{
    return std::visit([](const auto &pass) { return pointOf(pass); }, reading);
}

MessageFields messageFields(const CardReading &reading)
{
    if (const auto *pass = std::get_if<TemperaturePass>(&reading))
        return fieldsOf(temperatureKeys(), *pass);
    return fieldsOf(voltKeys(), std::get<VoltPass>(reading));
}

QString tileReading(const CardReading &reading)
{
    return std::visit([](const auto &pass) { return tileOf(pass); }, reading);
}

TemperaturePass temperaturePassOf(const QJsonObject &message)
{
    return passOfMessage(temperatureKeys(), message);
}

VoltPass voltPassOf(const QJsonObject &message)
{
    return passOfMessage(voltKeys(), message);
}

QList<MessageKey> temperatureMessageKeys()
{
    return namesOf(temperatureKeys());
}

QList<MessageKey> voltMessageKeys()
{
    return namesOf(voltKeys());
}

TemperaturePass temperaturePassOfRow(const QStringList &row)
{
    return passOfRow(temperatureColumns(), row);
}

VoltPass voltPassOfRow(const QStringList &row)
{
    return passOfRow(voltColumns(), row);
}

ChartPoint temperaturePointOfRow(const QStringList &row)
{
    return pointOf(temperaturePassOfRow(row));
}

ChartPoint voltPointOfRow(const QStringList &row)
{
    return pointOf(voltPassOfRow(row));
}

const PassStamp &passStamp(const CardReading &reading)
{
    return std::visit([](const auto &pass) -> const PassStamp & { return pass.stamp; }, reading);
}

NewMean newMean(const CardReading &reading)
{
    return std::visit([](const auto &pass) { return pass.mean; }, reading);
}

} // namespace station
