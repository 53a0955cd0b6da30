#pragma once

#include "readingvalues.h"
#include "recordcadence.h"

#include <QDateTime>

#include <functional>
#include <optional>

namespace station {

// The passes a record takes: those its cadence picks, from the first it takes (the run's start)
// until the run's limit is reached. Later passes are measured and shown, never recorded.
class RecordRun
{
public:
    enum class State { Waiting, Running, Ended };

    RecordRun(RecordCadence cadence, RunLimit limit) : m_cadence(cadence), m_limit(limit) {}

    // Whether a pass taken at steadyMs goes on record.
    bool takes(NewMean mean, qint64 steadyMs);
    // Ends a run whose time is over at steadyMs, though no pass came to tell (a paused measurement).
    void checkTime(qint64 steadyMs);
    // Ends the run before its limit, as the teacher may; a run not begun ends without rows.
    void end();

    State state() const { return m_state; }
    const RunLimit &limit() const { return m_limit; }
    int rows() const { return m_rows; }
    // The steady clock at the run's first row; the wall clock at its first row and at its end.
    qint64 startedMs() const { return m_startedMs; }
    QDateTime startedAt() const { return m_startedAt; }
    QDateTime endedAt() const { return m_endedAt; }
    // Milliseconds left of a run of minutes at steadyMs; none for another kind of run.
    std::optional<qint64> msLeft(qint64 steadyMs) const;

    // Told each change of state.
    void setStateAlert(std::function<void(State)> alert) { m_alert = std::move(alert); }

private:
    bool cadenceTakes(NewMean mean, qint64 steadyMs) const;
    void moveTo(State state);

    RecordCadence m_cadence;
    RunLimit m_limit;
    State m_state = State::Waiting;
    int m_rows = 0;
    qint64 m_startedMs = 0;
    qint64 m_nextRowMs = 0;
    QDateTime m_startedAt;
    QDateTime m_endedAt;
    std::function<void(State)> m_alert;
};

} // namespace station
