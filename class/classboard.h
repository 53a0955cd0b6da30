#pragma once

#include "brokerclient.h"
#include "cardrecords.h"
#include "chartpoints.h"
#include "classtopics.h"
#include "passchart.h"
#include "sparkline.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <optional>

namespace station {

enum class Liveness { Unknown, Online, Offline };

// How far back a tile's readings go.
inline constexpr qint64 TileHistoryMs = 10 * 60 * 1000;

// A reading kept for the sparkline and the chart.
struct TimedPoint
{
    qint64 msecsSinceEpoch = 0;
    ChartPoint point;
};

// What the class knows of one program on one station.
struct TileState
{
    QString station;
    QString program;
    Liveness liveness = Liveness::Unknown;
    QDateTime offlineSince;
    // When the last message came, on the teacher's clock.
    qint64 lastHeardMs = 0;
    // The last reading or event, as it came, and the pass of a reading as its card reads it.
    QJsonObject latest;
    std::optional<CardReading> latestPass;
    qint64 lastSeq = 0;
    // When the station took the last reading or event, on its own clock.
    qint64 lastTakenMs = 0;
    // The start of the station's run, as its state said.
    QString runSince;
    qint64 lost = 0;
    // Messages that did not fit the program's, dropped.
    qint64 refused = 0;
    // The readings of the last ten minutes, and the same as the tile draws them.
    ChartPoints history;
    Sparkline sparkline{TileHistoryMs};

    QString key() const { return station + QLatin1Char('/') + program; }
};

// The class as its messages tell it: one tile a station and program.
class ClassBoard : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 HistoryMs = TileHistoryMs;
    // Two beats of the state missed.
    static constexpr qint64 SilenceMs = 2 * StateHeartbeatMs;
    // Several times the largest message a station sends.
    static constexpr qsizetype LargestPayload = 4096;
    // What a tile's history may hold, and so its readings at the compact points' 32 bytes at
    // most: ten minutes at 109 readings a second; a station that sends faster shortens its own.
    static constexpr std::size_t HistoryBytes = 2 << 20;
    static constexpr std::size_t LongestHistory = HistoryBytes / 32;

    // Takes one message of station/NAME/PROGRAM/{state,reading,event} that came at nowMs (ms since
    // the epoch). Gives the tile it changed, or none for a message that is not the class's. A
    // retained reading or event is an old one: the window has it already or never will.
    const TileState *take(const QByteArray &topic, const QByteArray &payload, qint64 nowMs,
                          Retain retained = Retain::No);
    // Sorted by station, then program.
    QList<const TileState *> tiles() const;
    const TileState *tile(const QString &key) const;

signals:
    void tileChanged(const QString &key);
    // A reading went into a tile's history.
    void readingAdded(const QString &key, const station::TimedPoint &point);
    // The tile took a reading, the one in its latest and latestPass, once.
    void readingAccepted(const station::TileState &tile);

private:
    void addToHistory(TileState &tile, const ChartPoint &point, qint64 takenMs, qint64 nowMs);

    QMap<QString, TileState> m_tiles;
};

// Online, and nothing heard for SilenceMs.
bool isSilent(const TileState &tile, qint64 nowMs);

} // namespace station
