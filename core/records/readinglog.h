#pragma once

#include "classfeed.h"
#include "passchart.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

namespace station {

class CsvRecord;

// What a measuring program records: the CSV columns, each with its unit, and the unit of the
// value it charts.
struct RecordLayout
{
    QStringList columns;
    QString chartValueTitle;
};

// One pass as each record takes it: the CSV row, the chart's point, the class's message.
struct PassValues
{
    QStringList row;
    ChartPoint point;
    MessageFields fields;
};

// The records a measuring program feeds after each pass; any of them may be absent.
class ReadingLog
{
public:
    ReadingLog(CsvRecord *csv, PassChart *chart, ClassFeed *feed = nullptr) : m_csv(csv), m_chart(chart), m_feed(feed) {}

    void addPass(const PassValues &pass);

private:
    CsvRecord *m_csv;
    PassChart *m_chart;
    ClassFeed *m_feed;
};

// Whether a program's average of a block of readings has been formed yet: until then its window
// shows a placeholder 0, which its record leaves out.
enum class BlockAverage { NotYet, Formed };

// When a pass took its reading: local time, and seconds since its mode or measurement started.
struct PassStamp
{
    QString localTime;
    double seconds = 0;
};

class PassClock
{
public:
    void start() { m_started.start(); }
    PassStamp taken() const;

private:
    QElapsedTimer m_started;
};

// Texts of a row: local time in ISO 8601 with milliseconds and the offset from UTC; a number
// shown in the window with the point as its decimal separator.
QString localTimeField();
QString pointDecimal(const QString &shown);
// A row's field for a message: a number as a number, an empty field as null, other text as text.
QJsonValue rowNumber(const QString &field);

} // namespace station
