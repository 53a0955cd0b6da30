#include "readinglog.h"

#include "csvrecord.h"

#include <QDateTime>
#include <QLocale>

namespace station {

void ReadingLog::addPass(const QStringList &row, const ChartPoint &point)
{
    if (m_csv)
        m_csv->writeRow(row);
    if (m_chart)
        m_chart->addPoint(point);
}

PassStamp PassClock::taken() const
{
    return PassStamp{localTimeField(), m_started.isValid() ? double(m_started.nsecsElapsed()) / 1e9 : 0.0};
}

QString localTimeField()
{
    const QDateTime now = QDateTime::currentDateTime();
    return now.toOffsetFromUtc(now.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

QString pointDecimal(const QString &shown)
{
    return QString(shown).replace(QLocale().decimalPoint(), QStringLiteral(".")).trimmed();
}

} // namespace station
