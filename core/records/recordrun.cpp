#include "recordrun.h"

namespace station {

namespace {

constexpr qint64 MsPerSecond = 1000;
constexpr qint64 MsPerMinute = 60 * MsPerSecond;

} // namespace

bool RecordRun::takes(NewMean mean, qint64 steadyMs)
{
    checkTime(steadyMs);
    if (m_state == State::Ended || !cadenceTakes(mean, steadyMs))
        return false;
    if (m_state == State::Waiting) {
        m_startedMs = steadyMs;
        m_startedAt = QDateTime::currentDateTime();
        moveTo(State::Running);
    }
    if (m_cadence.kind == RecordCadence::Kind::EverySeconds) {
        // On a schedule from the first row, so that the rows do not drift; after a gap (a paused
        // measurement) the schedule starts again from the row that ends it.
        const qint64 interval = m_cadence.seconds * MsPerSecond;
        m_nextRowMs = m_rows == 0 ? steadyMs + interval : m_nextRowMs + interval;
        if (m_nextRowMs <= steadyMs)
            m_nextRowMs = steadyMs + interval;
    }
    ++m_rows;
    if (m_limit.kind == RunLimit::Kind::Readings && m_rows >= m_limit.amount)
        moveTo(State::Ended);
    return true;
}

void RecordRun::checkTime(qint64 steadyMs)
{
    if (m_state == State::Running && m_limit.kind == RunLimit::Kind::Minutes
        && steadyMs - m_startedMs >= m_limit.amount * MsPerMinute)
        moveTo(State::Ended);
}

void RecordRun::end()
{
    if (m_state != State::Ended)
        moveTo(State::Ended);
}

std::optional<qint64> RecordRun::msLeft(qint64 steadyMs) const
{
    if (m_limit.kind != RunLimit::Kind::Minutes)
        return std::nullopt;
    const qint64 length = m_limit.amount * MsPerMinute;
    if (m_state == State::Waiting)
        return length;
    if (m_state == State::Ended)
        return 0;
    return std::max<qint64>(0, m_startedMs + length - steadyMs);
}

bool RecordRun::cadenceTakes(NewMean mean, qint64 steadyMs) const
{
    switch (m_cadence.kind) {
    case RecordCadence::Kind::EveryPass:
        return true;
    case RecordCadence::Kind::EveryMean:
        return mean == NewMean::Yes;
    case RecordCadence::Kind::EverySeconds:
        break;
    }
    return m_rows == 0 || steadyMs >= m_nextRowMs;
}

void RecordRun::moveTo(State state)
{
    m_state = state;
    if (state == State::Ended)
        m_endedAt = QDateTime::currentDateTime();
    if (m_alert)
        m_alert(state);
}

} // namespace station
