#include "classtopics.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace station {

namespace {

// A value as JSON text: an array of one, without its brackets.
QByteArray jsonText(const QJsonValue &value)
{
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

QJsonValue textOrNull(const QString &text)
{
    return text.isEmpty() ? QJsonValue() : QJsonValue(text);
}

} // namespace

QByteArray classTopic(const StationIdentity &identity, TopicKind kind)
{
    const char *leaf = kind == TopicKind::State ? "state" : kind == TopicKind::Reading ? "reading" : "event";
    return QStringLiteral("station/%1/%2/%3").arg(identity.station, identity.program, QLatin1String(leaf)).toUtf8();
}

QByteArray messagePayload(const MessageFields &fields)
{
    QByteArray text = "{";
    for (const auto &[key, value] : fields) {
        if (text.size() > 1)
            text += ',';
        text += jsonText(key) + ':' + jsonText(value);
    }
    return text + '}';
}

QByteArray statePayload(const StationIdentity &identity, Presence presence, const QString &port, const QString &since)
{
    return messagePayload({{QStringLiteral("online"), presence == Presence::Online},
                           {QStringLiteral("program"), identity.program},
                           {QStringLiteral("station"), identity.station},
                           {QStringLiteral("port"), textOrNull(port)},
                           {QStringLiteral("version"), identity.version},
                           {QStringLiteral("since"), textOrNull(since)}});
}

} // namespace station
