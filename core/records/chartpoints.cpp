#include "chartpoints.h"

#include "spancursor.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace station {

namespace {

// Room added when the array is full: a quarter more, so that the room held and not used stays a
// small part of it (the standard library's doubling may leave half of it unused).
constexpr size_t MinimumGrowth = 1024;
// The forgotten readings at the front are moved out when they are this part of the array.
constexpr size_t ForgottenShare = 4;
// Room for the names of ranges; a reading of a range beyond it is kept as of none.
constexpr size_t MaxRanges = std::numeric_limits<quint16>::max();

TimeLine timesOf(std::span<const TimedValue> values)
{
    return {qsizetype(values.size()), [values](qsizetype index) { return values[size_t(index)].at; }};
}

bool sameThreshold(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

} // namespace

void ChartPoints::add(qint64 at, const ChartPoint &point)
{
    if (m_values.size() == m_values.capacity())
        grow();
    m_values.push_back(TimedValue{at, point.value});
    const double threshold = point.threshold ? *point.threshold : std::numeric_limits<double>::quiet_NaN();
    const quint16 range = rangeIndex(point.range);
    if (!m_steps.empty()) {
        const Step &last = m_steps.back();
        if (sameThreshold(last.threshold, threshold) && last.relay == point.relay && last.range == range)
            return;
    }
    m_steps.push_back(Step{seqOf(size() - 1), threshold, range, point.relay});
}

void ChartPoints::grow()
{
    if (m_head > 0) {
        m_values.erase(m_values.begin(), m_values.begin() + std::ptrdiff_t(m_head));
        m_head = 0;
        if (m_values.size() < m_values.capacity())
            return;
    }
    m_values.reserve(m_values.capacity() + std::max(MinimumGrowth, m_values.capacity() / 4));
}

void ChartPoints::forgetBefore(qint64 at)
{
    // From the front: called at every reading, it mostly forgets none or one, and a search of the
    // whole array would reach into memory all over it each time.
    const auto values = readings();
    auto first = values.begin();
    while (first != values.end() && first->at < at)
        ++first;
    forgetFirst(size_t(first - values.begin()));
}

void ChartPoints::forgetFirst(size_t count)
{
    count = std::min(count, size());
    if (count == 0)
        return;
    m_head += count;
    m_forgotten += count;
    // The step in force at the first reading kept stays; those before it go.
    while (m_steps.size() > 1 && m_steps[1].seq <= m_forgotten)
        m_steps.pop_front();
    if (empty()) {
        m_values.clear();
        m_head = 0;
        m_steps.clear();
    } else if (m_head * ForgottenShare >= m_values.size()) {
        m_values.erase(m_values.begin(), m_values.begin() + std::ptrdiff_t(m_head));
        m_head = 0;
    }
}

void ChartPoints::clear()
{
    m_values = {};
    m_head = 0;
    m_forgotten = 0;
    m_steps.clear();
    m_ranges = QStringList{QString()};
}

std::pair<size_t, size_t> ChartPoints::between(qint64 from, qint64 to) const
{
    const TimeLine times = timesOf(readings());
    const qsizetype first = firstIndexFrom(times, from);
    const qsizetype after = to == std::numeric_limits<qint64>::max() ? times.count : firstIndexFrom(times, to + 1);
    return {size_t(first), size_t(std::max(first, after))};
}

std::optional<size_t> ChartPoints::nearest(qint64 at) const
{
    const qsizetype index = nearestIndex(timesOf(readings()), at);
    if (index < 0)
        return std::nullopt;
    return size_t(index);
}

std::deque<ChartPoints::Step>::const_iterator ChartPoints::stepAt(quint64 seq) const
{
    const auto after = std::upper_bound(m_steps.cbegin(), m_steps.cend(), seq,
                                        [](quint64 wanted, const Step &step) { return wanted < step.seq; });
    return after == m_steps.cbegin() ? after : after - 1;
}

ChartPoints::Change ChartPoints::changeOf(const Step &step, size_t index) const
{
    Change change;
    change.index = index;
    if (!std::isnan(step.threshold))
        change.threshold = step.threshold;
    change.relay = step.relay;
    change.range = m_ranges.value(step.range);
    return change;
}

ChartPoint ChartPoints::point(size_t index) const
{
    const Change change = changeOf(*stepAt(seqOf(index)), index);
    return ChartPoint{readings()[index].value, change.threshold, change.relay, change.range};
}

std::vector<ChartPoints::Change> ChartPoints::changes(size_t first, size_t last) const
{
    std::vector<Change> found;
    if (first >= last || last > size())
        return found;
    for (auto step = stepAt(seqOf(first)); step != m_steps.cend() && step->seq < seqOf(last); ++step)
        found.push_back(changeOf(*step, size_t(std::max(step->seq, seqOf(first)) - m_forgotten)));
    return found;
}

bool ChartPoints::anyThreshold() const
{
    return std::any_of(m_steps.cbegin(), m_steps.cend(), [](const Step &step) { return !std::isnan(step.threshold); });
}

bool ChartPoints::anyRelay() const
{
    return std::any_of(m_steps.cbegin(), m_steps.cend(), [](const Step &step) { return step.relay != RelayState::None; });
}

bool ChartPoints::anyRange() const
{
    return std::any_of(m_steps.cbegin(), m_steps.cend(), [](const Step &step) { return step.range != 0; });
}

quint16 ChartPoints::rangeIndex(const QString &range)
{
    if (range.isEmpty())
        return 0;
    // The range of the last step first: it seldom changes.
    if (!m_steps.empty() && m_ranges.at(m_steps.back().range) == range)
        return m_steps.back().range;
    const qsizetype known = m_ranges.indexOf(range);
    if (known >= 0)
        return quint16(known);
    if (size_t(m_ranges.size()) >= MaxRanges)
        return 0;
    m_ranges << range;
    return quint16(m_ranges.size() - 1);
}

size_t ChartPoints::bytes() const
{
    size_t names = 0;
    for (const QString &range : m_ranges)
        names += sizeof(QString) + size_t(range.capacity()) * sizeof(QChar);
    return sizeof(*this) + m_values.capacity() * sizeof(TimedValue) + m_steps.size() * sizeof(Step) + names;
}

std::vector<TimedValue> columnExtremes(std::span<const TimedValue> readings, qint64 from, qint64 to, int columns)
{
    columns = std::max(1, columns);
    if (readings.size() <= 2 * size_t(columns))
        return {readings.begin(), readings.end()};
    std::vector<TimedValue> drawn;
    drawn.reserve(2 * size_t(columns));
    const double perColumn = double(std::max<qint64>(1, to - from)) / columns;
    const auto columnOf = [&](qint64 at) { return std::clamp(qint64(double(at - from) / perColumn), qint64(0), qint64(columns - 1)); };
    for (auto it = readings.begin(); it != readings.end();) {
        const qint64 column = columnOf(it->at);
        auto least = it;
        auto most = it;
        for (++it; it != readings.end() && columnOf(it->at) == column; ++it) {
            if (it->value < least->value)
                least = it;
            if (it->value > most->value)
                most = it;
        }
        drawn.push_back(*std::min(least, most));
        if (least != most)
            drawn.push_back(*std::max(least, most));
    }
    return drawn;
}

} // namespace station
