#include "classtopics.h"

#include <QLocale>

#include <cmath>

namespace station {

namespace {

QByteArray jsonString(const QString &text)
{
    QByteArray out = "\"";
    for (const char c : text.toUtf8()) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            out += "\\u00" + QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0');
        } else {
            out += c;
        }
    }
    return out + '"';
}

// A value as JSON text, numbers in as few digits as give them back; written here rather than
// through QJsonDocument, which costs a pass several times as much.
QByteArray jsonText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool() ? "true" : "false";
    case QJsonValue::Double: {
        const double number = value.toDouble();
        if (!std::isfinite(number))
            return "null";
        return QByteArray::number(number, 'g', QLocale::FloatingPointShortest);
    }
    case QJsonValue::String:
        return jsonString(value.toString());
    default:
        return "null";
    }
}

// Enough for a reading of either program without growing.
constexpr qsizetype PayloadRoom = 256;

void appendFields(QByteArray &text, const MessageFields &fields)
{
    for (const auto &[key, value] : fields) {
        if (text.size() > 1)
            text += ',';
        text += jsonString(key);
        text += ':';
        text += jsonText(value);
    }
}

QJsonValue textOrNull(const QString &text)
{
    return text.isEmpty() ? QJsonValue() : QJsonValue(text);
}

} // namespace

QByteArray classTopic(const StationIdentity &identity, TopicKind kind)
{
    const char *leaf = kind == TopicKind::State     ? "state"
                     : kind == TopicKind::Reading ? "reading"
                     : kind == TopicKind::Event   ? "event"
                                                  : "handin";
    return QStringLiteral("station/%1/%2/%3").arg(identity.station, identity.program, QLatin1String(leaf)).toUtf8();
}

QByteArray messagePayload(const MessageFields &fields)
{
    QByteArray text;
    text.reserve(PayloadRoom);
    text += '{';
    appendFields(text, fields);
    return text + '}';
}

QByteArray numberedPayload(qint64 seq, const MessageFields &fields)
{
    QByteArray text;
    text.reserve(PayloadRoom);
    text += "{\"seq\":" + QByteArray::number(seq);
    appendFields(text, fields);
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
