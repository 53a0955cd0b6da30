#include "readinglog.h"

#include "csvrecord.h"
#include "recordrun.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QTimeZone>

#include <algorithm>

namespace station {

void ReadingLog::addPass(const CardReading &pass)
{
    if (m_csv && (!m_run || m_run->takes(newMean(pass), passStamp(pass).steadyMs)))
        m_csv->writeRow(recordRow(pass));
    if (m_chart)
        m_chart->addPoint(chartPoint(pass));
    if (m_feed)
        m_feed->reading(messageFields(pass));
}

PassStamp PassClock::taken() const
{
    return PassStamp{localTimeField(), m_started.isValid() ? double(m_started.nsecsElapsed()) / 1e9 : 0.0,
                     steadyMilliseconds()};
}

qint64 steadyMilliseconds()
{
    return QDeadlineTimer::current().deadline();
}

namespace {

// Reading the local time through the C library looks at the system's zone file at every call
// when TZ is unset: a stat at every pass. The offset is kept instead until the zone's next
// change of offset, and read again once a minute in case the zone itself was changed.
constexpr qint64 ZoneCheckMs = 60 * 1000;

struct LocalOffset
{
    qint64 fromMs = 0;
    qint64 untilMs = -1;
    int seconds = 0;
};

int localOffsetAt(qint64 msecsSinceEpoch)
{
    thread_local LocalOffset known;
    if (msecsSinceEpoch >= known.fromMs && msecsSinceEpoch < known.untilMs)
        return known.seconds;
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch);
    known.seconds = local.offsetFromUtc();
    known.fromMs = msecsSinceEpoch;
    known.untilMs = msecsSinceEpoch + ZoneCheckMs;
    const QTimeZone::OffsetData next = QTimeZone::systemTimeZone().nextTransition(local);
    if (next.atUtc.isValid())
        known.untilMs = std::min(known.untilMs, next.atUtc.toMSecsSinceEpoch());
    return known.seconds;
}

} // namespace

QString localTimeText(qint64 msecsSinceEpoch)
{
    return QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, Qt::OffsetFromUTC, localOffsetAt(msecsSinceEpoch))
        .toString(Qt::ISODateWithMs);
}

QString localTimeField()
{
    return localTimeText(QDateTime::currentMSecsSinceEpoch());
}

} // namespace station
