#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace station {

enum class RelayState { None, Released, Activated };

// One pass as the chart takes it.
struct ChartPoint
{
    double value = 0;
    std::optional<double> threshold;
    RelayState relay = RelayState::None;
    QString range; // the range the reading was taken in, where there are ranges
};

// The values of one message, in the order they are written.
using MessageFields = QList<std::pair<QString, QJsonValue>>;

// What a measuring program records: the CSV columns, each with its unit, and the unit of the
// value it charts.
struct RecordLayout
{
    QStringList columns;
    QString chartValueTitle;
};

// When a pass took its reading: local time, seconds since its mode or measurement started, and
// the milliseconds of a steady clock, which no change of the wall clock moves.
struct PassStamp
{
    QString localTime;
    double seconds = 0;
    qint64 steadyMs = 0;
};

// Whether a pass completed a block of readings, so that the window shows a new mean.
enum class NewMean { No, Yes };

// The first column of a record: when each row was taken, in ISO 8601 with the offset from UTC.
QString recordTimeColumn();

// A number shown in the window, with the point as its decimal separator, as a row writes it.
QString pointDecimal(const QString &shown);

} // namespace station
