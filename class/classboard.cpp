#include "classboard.h"

#include <QJsonDocument>

#include <algorithm>

namespace station {

namespace {

QJsonObject objectOf(const QByteArray &payload)
{
    return QJsonDocument::fromJson(payload).object();
}

} // namespace

const TileState *ClassBoard::take(const QByteArray &topic, const QByteArray &payload, qint64 nowMs)
{
    const QList<QByteArray> parts = topic.split('/');
    if (parts.size() != 4 || parts.at(0) != "station")
        return nullptr;
    const QString station = QString::fromUtf8(parts.at(1));
    const QString program = QString::fromUtf8(parts.at(2));
    const QByteArray leaf = parts.at(3);
    if (leaf != "state" && leaf != "reading" && leaf != "event")
        return nullptr;
    const QJsonObject message = objectOf(payload);
    if (message.isEmpty())
        return nullptr;
    TileState &tile = m_tiles[station + QLatin1Char('/') + program];
    tile.station = station;
    tile.program = program;
    if (leaf == "state") {
        const bool online = message.value(QLatin1String("online")).toBool();
        tile.liveness = online ? Liveness::Online : Liveness::Offline;
        // The last will cannot know when it fell: then it is now.
        const QDateTime since = QDateTime::fromString(message.value(QLatin1String("since")).toString(), Qt::ISODateWithMs);
        tile.offlineSince = online ? QDateTime() : since.isValid() ? since : QDateTime::fromMSecsSinceEpoch(nowMs);
        tile.lastHeardMs = nowMs;
        emit tileChanged(tile.key());
        return &tile;
    }
    const qint64 seq = message.value(QLatin1String("seq")).toInteger();
    if (seq <= tile.lastSeq && seq != 1)
        return &tile; // sent again after a lost acknowledgement
    if (seq > tile.lastSeq + 1 && tile.lastSeq > 0)
        tile.lost += seq - tile.lastSeq - 1;
    tile.lastSeq = seq;
    tile.lastHeardMs = nowMs;
    tile.latest = message;
    if (tile.liveness != Liveness::Online) {
        tile.liveness = Liveness::Online;
        tile.offlineSince = QDateTime();
    }
    if (leaf == "reading") {
        if (const std::optional<ChartPoint> point = chartPoint(program, message)) {
            const QDateTime taken = QDateTime::fromString(message.value(QLatin1String("time")).toString(), Qt::ISODateWithMs);
            const TimedPoint timed{taken.isValid() ? taken.toMSecsSinceEpoch() : nowMs, *point};
            tile.history.push_back(timed);
            while (!tile.history.empty() && tile.history.front().msecsSinceEpoch < timed.msecsSinceEpoch - HistoryMs)
                tile.history.pop_front();
            tile.sparkline.add(timed.msecsSinceEpoch, point->value);
            tile.sparkline.forgetBefore(timed.msecsSinceEpoch - HistoryMs);
            emit readingAdded(tile.key(), timed);
        }
    }
    emit tileChanged(tile.key());
    return &tile;
}

QList<const TileState *> ClassBoard::tiles() const
{
    QList<const TileState *> sorted;
    for (const TileState &tile : m_tiles)
        sorted << &tile;
    std::sort(sorted.begin(), sorted.end(), [](const TileState *a, const TileState *b) {
        const int byName = QString::localeAwareCompare(a->station, b->station);
        return byName != 0 ? byName < 0 : a->program < b->program;
    });
    return sorted;
}

const TileState *ClassBoard::tile(const QString &key) const
{
    const auto found = m_tiles.constFind(key);
    return found == m_tiles.constEnd() ? nullptr : &*found;
}

bool isSilent(const TileState &tile, qint64 nowMs)
{
    return tile.liveness == Liveness::Online && nowMs - tile.lastHeardMs > ClassBoard::SilenceMs;
}

std::optional<ChartPoint> chartPoint(const QString &program, const QJsonObject &reading)
{
    ChartPoint point;
    if (program == QLatin1String("rt2047")) {
        point.value = reading.value(QLatin1String("volts")).toDouble();
        point.range = QStringLiteral("%1 V").arg(reading.value(QLatin1String("range_v")).toDouble());
        return point;
    }
    if (program == QLatin1String("rt2045")) {
        point.value = reading.value(QLatin1String("celsius")).toDouble();
        const QJsonValue threshold = reading.value(QLatin1String("threshold_c"));
        if (threshold.isDouble())
            point.threshold = threshold.toDouble();
        const QJsonValue relay = reading.value(QLatin1String("relay"));
        if (relay.isBool())
            point.relay = relay.toBool() ? RelayState::Activated : RelayState::Released;
        return point;
    }
    return std::nullopt;
}

} // namespace station
