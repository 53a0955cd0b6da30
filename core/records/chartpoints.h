#pragma once

#include "passchart.h"

#include <QStringList>

#include <deque>
#include <optional>
#include <span>
#include <vector>

namespace station {

// A reading as a chart keeps it.
struct TimedValue
{
    qint64 at = 0; // ms since the epoch
    double value = 0;
};

// The readings of a chart, compact: times and values side by side in one array, 16 bytes a
// reading, and the threshold, relay and range only where they change. Readings come in the order
// of their times; the oldest are forgotten from the front.
class ChartPoints
{
public:
    // From a reading on, until the next change, its threshold, relay and range.
    struct Change
    {
        size_t index = 0; // in readings()
        std::optional<double> threshold;
        RelayState relay = RelayState::None;
        QString range;
    };

    void add(qint64 at, const ChartPoint &point);
    // Forgets the readings taken before at.
    void forgetBefore(qint64 at);
    // Forgets the count oldest readings.
    void forgetFirst(size_t count);
    void clear();

    size_t size() const { return m_values.size() - m_head; }
    bool empty() const { return size() == 0; }
    // Every reading kept, oldest first, in one array.
    std::span<const TimedValue> readings() const { return std::span(m_values).subspan(m_head); }
    // The indices in readings() of those taken from from to to, both included: [first, last).
    std::pair<size_t, size_t> between(qint64 from, qint64 to) const;
    // The index of the reading taken nearest to at, the earlier of two as near; none when empty.
    std::optional<size_t> nearest(qint64 at) const;
    // The whole point of a reading.
    ChartPoint point(size_t index) const;
    // The changes that hold from readings first to last: the one in force at first, then each
    // that starts before last.
    std::vector<Change> changes(size_t first, size_t last) const;
    // Whether any reading kept has a threshold, a relay state, a range.
    bool anyThreshold() const;
    bool anyRelay() const;
    bool anyRange() const;
    // What it holds, in bytes of memory.
    size_t bytes() const;

private:
    struct Step
    {
        quint64 seq = 0; // of the first reading it holds for
        double threshold = 0; // NaN for none
        quint16 range = 0;    // in m_ranges; 0 is none
        RelayState relay = RelayState::None;
    };

    quint64 seqOf(size_t index) const { return m_forgotten + index; }
    // The step in force at the reading of seq.
    std::deque<Step>::const_iterator stepAt(quint64 seq) const;
    quint16 rangeIndex(const QString &range);
    Change changeOf(const Step &step, size_t index) const;
    void grow();

    std::vector<TimedValue> m_values;
    size_t m_head = 0;        // readings at the front already forgotten, not yet moved out
    quint64 m_forgotten = 0;  // readings forgotten since the start
    std::deque<Step> m_steps;
    QStringList m_ranges{QString()};
};

// The readings of a span as a chart of columns pixels draws them: the lowest and the highest of
// each column, in the order they were taken, so that a short peak still shows; every reading
// when there are no more than two a column.
std::vector<TimedValue> columnExtremes(std::span<const TimedValue> readings, qint64 from, qint64 to, int columns);

} // namespace station
