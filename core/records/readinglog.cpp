#include "readinglog.h"

#include "csvrecord.h"
#include "recordrun.h"

#include <QDateTime>
#include <QDeadlineTimer>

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

QString localTimeField()
{
    const QDateTime now = QDateTime::currentDateTime();
    return now.toOffsetFromUtc(now.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

} // namespace station
