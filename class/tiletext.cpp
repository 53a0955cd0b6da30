#include "tiletext.h"

#include <QLocale>

namespace station {

namespace {

QString decimal(const QJsonValue &value)
{
    return QLocale().toString(value.toDouble(), 'g', QLocale::FloatingPointShortest);
}

QString eventText(const QJsonObject &event)
{
    QStringList parts;
    if (event.contains(QLatin1String("read_b")))
        parts << QStringLiteral("letto B = %1").arg(event.value(QLatin1String("read_b")).toInt());
    if (event.contains(QLatin1String("write_a")))
        parts << QStringLiteral("scritto A = %1").arg(event.value(QLatin1String("write_a")).toInt());
    if (event.contains(QLatin1String("lamps")))
        parts << QStringLiteral("lampade = %1").arg(event.value(QLatin1String("lamps")).toInt());
    if (event.contains(QLatin1String("digit"))) {
        const QJsonValue digit = event.value(QLatin1String("digit"));
        parts << QStringLiteral("cifra %1").arg(digit.isDouble() ? QString::number(digit.toInt()) : digit.toString());
    }
    if (event.contains(QLatin1String("show")))
        parts << QStringLiteral("gioco %1").arg(event.value(QLatin1String("show")).toString());
    if (event.contains(QLatin1String("volts")))
        parts << QStringLiteral("uscita %1 V").arg(decimal(event.value(QLatin1String("volts"))));
    return parts.join(QStringLiteral(", "));
}

} // namespace

QString TileText::description() const
{
    QStringList parts{reading, state};
    parts << lost << refused;
    parts.removeAll(QString());
    return parts.join(QStringLiteral("; "));
}

TileText tileText(const TileState &tile, qint64 nowMs)
{
    TileText text;
    text.title = tile.station;
    text.program = tile.program;
    switch (tile.liveness) {
    case Liveness::Online:
        text.state = isSilent(tile, nowMs)
            ? QStringLiteral("in linea, nessun messaggio da %1 s").arg((nowMs - tile.lastHeardMs) / 1000)
            : QStringLiteral("in linea");
        break;
    case Liveness::Offline: {
        const QDateTime since = tile.offlineSince.toLocalTime();
        const bool today = since.date() == QDateTime::fromMSecsSinceEpoch(nowMs).date();
        text.state = QStringLiteral("fuori linea dalle %1")
                         .arg(today ? since.toString(QStringLiteral("HH:mm:ss"))
                                    : since.toString(QStringLiteral("dd/MM HH:mm")));
        break;
    }
    case Liveness::Unknown:
        text.state = QStringLiteral("stato sconosciuto");
        break;
    }
    if (tile.latestPass)
        text.reading = tileReading(*tile.latestPass);
    else if (!tile.latest.isEmpty())
        text.reading = eventText(tile.latest);
    else
        text.reading = QStringLiteral("nessuna lettura");
    if (tile.lost > 0)
        text.lost = QStringLiteral("messaggi persi: %1").arg(tile.lost);
    if (tile.refused > 0)
        text.refused = QStringLiteral("messaggi scartati: %1").arg(tile.refused);
    return text;
}

QString tileAccessibleName(const TileState &tile)
{
    return QStringLiteral("Postazione %1 (%2)").arg(tile.station, tile.program);
}

} // namespace station
