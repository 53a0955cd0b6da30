#pragma once

#include "cardrecords.h"
#include "classfeed.h"
#include "passchart.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

namespace station {

class CsvRecord;
class RecordRun;

// The records a measuring program feeds after each pass; any of them may be absent. The CSV record
// takes the passes its run takes (every pass without one); the chart and the class take each.
class ReadingLog
{
public:
    ReadingLog(CsvRecord *csv, PassChart *chart, ClassFeed *feed = nullptr, RecordRun *run = nullptr)
        : m_csv(csv), m_chart(chart), m_feed(feed), m_run(run)
    {
    }

    // Each record present takes the pass as its own: a row, a point, a message.
    void addPass(const CardReading &pass);

private:
    CsvRecord *m_csv;
    PassChart *m_chart;
    ClassFeed *m_feed;
    RecordRun *m_run;
};

// Whether a program's average of a block of readings has been formed yet: until then its window
// shows a placeholder 0, which its record leaves out.
enum class BlockAverage { NotYet, Formed };

class PassClock
{
public:
    void start() { m_started.start(); }
    PassStamp taken() const;

private:
    QElapsedTimer m_started;
};

// A measuring program's passes on record, stamped from the start of its mode or measurement;
// without a log, no pass costs anything.
class PassRecord
{
public:
    explicit PassRecord(ReadingLog *log) : m_log(log) {}

    void start() { m_clock.start(); }
    PassStamp taken() const { return m_log ? m_clock.taken() : PassStamp{}; }
    void pass(const CardReading &pass)
    {
        if (m_log)
            m_log->addPass(pass);
    }

private:
    ReadingLog *m_log;
    PassClock m_clock;
};

// A row's time: local time in ISO 8601 with milliseconds and the offset from UTC; now, or at a
// moment.
QString localTimeField();
QString localTimeText(qint64 msecsSinceEpoch);
// The steady clock's milliseconds.
qint64 steadyMilliseconds();

} // namespace station
