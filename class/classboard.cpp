#include "classboard.h"

#include "brokersettings.h"
#include "cardregistry.h"
#include "messagecheck.h"
#include "stamptime.h"

#include <QJsonDocument>

#include <algorithm>
#include <array>

namespace station {

namespace {

QJsonObject objectOf(const QByteArray &payload)
{
    return QJsonDocument::fromJson(payload).object();
}

// The four levels of a topic, without copying them; none when it has other than four.
std::optional<std::array<QByteArrayView, 4>> topicParts(QByteArrayView topic)
{
    std::array<QByteArrayView, 4> parts;
    qsizetype from = 0;
    for (std::size_t level = 0; level < 3; ++level) {
        const qsizetype slash = topic.indexOf('/', from);
        if (slash < 0)
            return std::nullopt;
        parts[level] = topic.sliced(from, slash - from);
        from = slash + 1;
    }
    parts[3] = topic.sliced(from);
    if (parts[3].contains('/'))
        return std::nullopt;
    return parts;
}

} // namespace

const TileState *ClassBoard::take(const QByteArray &topic, const QByteArray &payload, qint64 nowMs, Retain retained)
{
    const std::optional<std::array<QByteArrayView, 4>> parts = topicParts(topic);
    if (!parts || parts->at(0) != "station")
        return nullptr;
    const QString station = QString::fromUtf8(parts->at(1));
    const QString program = QString::fromUtf8(parts->at(2));
    const QByteArrayView leaf = parts->at(3);
    const std::optional<MessageKind> kind = leaf == "state" ? MessageKind::State
        : leaf == "reading"                                 ? MessageKind::Reading
        : leaf == "event"                                   ? std::optional(MessageKind::Event)
                                                            : std::nullopt;
    // A made-up program or name would make a tile of its own, as many as a publisher likes.
    if (!kind || !isClassProgram(program) || !stationNameProblem(station).isEmpty())
        return nullptr;
    if (*kind != MessageKind::State && retained == Retain::Yes)
        return nullptr;
    const QString key = station + QLatin1Char('/') + program;
    auto found = m_tiles.find(key);
    if (payload.size() > LargestPayload) {
        if (found == m_tiles.end())
            return nullptr;
        ++found->refused;
        emit tileChanged(key);
        return &*found;
    }
    const QJsonObject message = objectOf(payload);
    if (message.isEmpty())
        return nullptr;
    const QString problem = messageProblem(program, *kind, message);
    if (!problem.isEmpty() && found == m_tiles.end())
        return nullptr;
    if (found == m_tiles.end()) {
        found = m_tiles.insert(key, TileState{});
        found->station = station;
        found->program = program;
    }
    TileState &tile = *found;
    if (!problem.isEmpty()) {
        ++tile.refused;
        emit tileChanged(key);
        return &tile;
    }
    if (*kind == MessageKind::State) {
        const bool online = message.value(QLatin1String("online")).toBool();
        tile.liveness = online ? Liveness::Online : Liveness::Offline;
        const QString since = message.value(QLatin1String("since")).toString();
        // Another start: its sequence begins again, whatever the window missed of it.
        if (online && !since.isEmpty() && since != tile.runSince) {
            tile.runSince = since;
            tile.lastSeq = 0;
            tile.lastTakenMs = 0;
        }
        // The last will cannot know when it fell: then it is now.
        const QDateTime sinceTime = stampTime(since);
        tile.offlineSince = online ? QDateTime() : sinceTime.isValid() ? sinceTime : QDateTime::fromMSecsSinceEpoch(nowMs);
        tile.lastHeardMs = nowMs;
        emit tileChanged(key);
        return &tile;
    }
    const qint64 seq = message.value(QLatin1String("seq")).toInteger();
    const QDateTime taken = stampTime(message.value(QLatin1String("time")).toString());
    const qint64 takenMs = taken.isValid() ? taken.toMSecsSinceEpoch() : 0;
    if (seq <= tile.lastSeq) {
        // Sent again after a lost acknowledgement: taken when the last one was or before. A
        // later one is a new run whose start the window missed.
        if (takenMs <= tile.lastTakenMs)
            return &tile;
        tile.lastSeq = 0;
    }
    if (seq > tile.lastSeq + 1 && tile.lastSeq > 0)
        tile.lost += seq - tile.lastSeq - 1;
    tile.lastSeq = seq;
    tile.lastTakenMs = takenMs;
    tile.lastHeardMs = nowMs;
    tile.latest = message;
    tile.latestPass.reset();
    if (tile.liveness != Liveness::Online) {
        tile.liveness = Liveness::Online;
        tile.offlineSince = QDateTime();
    }
    if (*kind == MessageKind::Reading) {
        // Read once: the history, the record and the tile's text all take this one pass.
        if (const CardEntry *card = cardNamed(program); card && card->reading) {
            tile.latestPass = card->reading->ofMessage(message);
            addToHistory(tile, chartPoint(*tile.latestPass), takenMs, nowMs);
            emit readingAccepted(tile);
        }
    }
    emit tileChanged(key);
    return &tile;
}

void ClassBoard::addToHistory(TileState &tile, const ChartPoint &point, qint64 takenMs, qint64 nowMs)
{
    // On the station's clock while it agrees with the window's ten minutes, else when it came: a
    // reading stamped far ahead would hold every later one in the history for good.
    qint64 ms = takenMs > nowMs || takenMs < nowMs - HistoryMs ? nowMs : takenMs;
    if (!tile.history.empty())
        ms = std::max(ms, tile.history.readings().back().at);
    const TimedPoint timed{ms, point};
    tile.history.add(ms, point);
    tile.history.forgetBefore(nowMs - HistoryMs);
    if (tile.history.size() > LongestHistory)
        tile.history.forgetFirst(tile.history.size() - LongestHistory);
    tile.sparkline.add(ms, point.value);
    tile.sparkline.forgetBefore(nowMs - HistoryMs);
    emit readingAdded(tile.key(), timed);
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

} // namespace station
