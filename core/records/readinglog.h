#pragma once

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

// The records a measuring program feeds after each pass; either may be absent.
class ReadingLog
{
public:
    ReadingLog(CsvRecord *csv, PassChart *chart) : m_csv(csv), m_chart(chart) {}

    void addPass(const QStringList &row, const ChartPoint &point);

private:
    CsvRecord *m_csv;
    PassChart *m_chart;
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

} // namespace station
