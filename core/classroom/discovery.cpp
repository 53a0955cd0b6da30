#include "discovery.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace station {

namespace {

// One sensor of a program, as Home Assistant's discovery describes it.
struct Sensor
{
    const char *program;
    const char *component; // sensor or binary_sensor
    const char *key;       // the reading's field
    const char *name;
    const char *deviceClass; // empty: none
    const char *unit;        // empty: none
    const char *valueTemplate;
};

// The programs' sensors, by the keys of their readings.
constexpr Sensor sensors[] = {
    {"rt2045", "sensor", "celsius", "Temperatura", "temperature", "°C", "{{ value_json.celsius }}"},
    // The relay is null in the thermometer's mode, where it is not switched: None leaves it unknown.
    {"rt2045", "binary_sensor", "relay", "Relè", "", "",
     "{% if value_json.relay is none %}None{% elif value_json.relay %}ON{% else %}OFF{% endif %}"},
    {"rt2047", "sensor", "volts", "Tensione", "voltage", "V", "{{ value_json.volts }}"},
};

// The station's name as a discovery topic's node id, which takes letters, digits, _ and -: any
// other character becomes _.
QString nodeId(const QString &station)
{
    QString id;
    for (const QChar c : station)
        id += (c.isLetterOrNumber() && c.unicode() < 128) || c == QLatin1Char('_') || c == QLatin1Char('-') ? c : QLatin1Char('_');
    return id;
}

} // namespace

QList<OutgoingMessage> discoveryMessages(const StationIdentity &identity)
{
    const QString node = nodeId(identity.station);
    const QString device = QStringLiteral("station_%1_%2").arg(node, identity.program);
    QList<OutgoingMessage> messages;
    for (const Sensor &sensor : sensors) {
        if (identity.program != QLatin1String(sensor.program))
            continue;
        const QString key = QString::fromUtf8(sensor.key);
        QJsonObject config{
            {QStringLiteral("name"), QString::fromUtf8(sensor.name)},
            {QStringLiteral("unique_id"), device + QLatin1Char('_') + key},
            {QStringLiteral("state_topic"), QString::fromUtf8(classTopic(identity, TopicKind::Reading))},
            {QStringLiteral("value_template"), QString::fromUtf8(sensor.valueTemplate)},
            {QStringLiteral("availability_topic"), QString::fromUtf8(classTopic(identity, TopicKind::State))},
            {QStringLiteral("availability_template"), QStringLiteral("{{ 'online' if value_json.online else 'offline' }}")},
            {QStringLiteral("device"),
             QJsonObject{{QStringLiteral("identifiers"), QJsonArray{device}},
                         {QStringLiteral("name"), QStringLiteral("%1 %2").arg(identity.station, identity.program)},
                         {QStringLiteral("manufacturer"), QStringLiteral("Station")},
                         {QStringLiteral("model"), identity.program},
                         {QStringLiteral("sw_version"), identity.version}}},
        };
        if (*sensor.deviceClass)
            config.insert(QStringLiteral("device_class"), QString::fromUtf8(sensor.deviceClass));
        if (*sensor.unit) {
            config.insert(QStringLiteral("unit_of_measurement"), QString::fromUtf8(sensor.unit));
            config.insert(QStringLiteral("state_class"), QStringLiteral("measurement"));
        }
        const QString topic = QStringLiteral("homeassistant/%1/%2/%3_%4/config")
                                  .arg(QLatin1String(sensor.component), node, identity.program, key);
        messages.append({topic.toUtf8(), QJsonDocument(config).toJson(QJsonDocument::Compact)});
    }
    return messages;
}

} // namespace station
