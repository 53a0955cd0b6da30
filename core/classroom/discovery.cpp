#include "discovery.h"

#include "cardregistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace station {

namespace {

// One sensor of a card, as Home Assistant's discovery describes it; its unit is the one the card's
// messages give its key.
struct Sensor
{
    Program program;
    const char *component; // sensor or binary_sensor
    const char *key;       // the reading's field
    const char *name;
    const char *deviceClass; // empty: none
    const char *valueTemplate;
};

constexpr Sensor sensors[] = {
    {Program::RT2045, "sensor", "celsius", "Temperatura", "temperature", "{{ value_json.celsius }}"},
    // The relay is null in the thermometer's mode, where it is not switched: None leaves it unknown.
    {Program::RT2045, "binary_sensor", "relay", "Relè", "",
     "{% if value_json.relay is none %}None{% elif value_json.relay %}ON{% else %}OFF{% endif %}"},
    {Program::RT2047, "sensor", "volts", "Tensione", "voltage", "{{ value_json.volts }}"},
};

QString unitOf(const CardEntry &card, const QString &key)
{
    for (const MessageKey &messageKey : card.reading->keys) {
        if (messageKey.key == key)
            return messageKey.unit;
    }
    return {};
}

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
    const CardEntry *card = cardNamed(identity.program);
    for (const Sensor &sensor : sensors) {
        if (!card || card->program != sensor.program)
            continue;
        const QString key = QString::fromUtf8(sensor.key);
        const QString unit = unitOf(*card, key);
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
        if (!unit.isEmpty()) {
            config.insert(QStringLiteral("unit_of_measurement"), unit);
            config.insert(QStringLiteral("state_class"), QStringLiteral("measurement"));
        }
        const QString topic = QStringLiteral("homeassistant/%1/%2/%3_%4/config")
                                  .arg(QLatin1String(sensor.component), node, identity.program, key);
        messages.append({topic.toUtf8(), QJsonDocument(config).toJson(QJsonDocument::Compact)});
    }
    return messages;
}

} // namespace station
