#include "readinglog.h"

#include "csvrecord.h"

#include <QDateTime>
#include <QLocale>

namespace station {

void ReadingLog::addPass(const PassValues &pass)
{
    if (m_csv)
        m_csv->writeRow(pass.row);
    if (m_chart)
        m_chart->addPoint(pass.point);
    if (m_feed)
        m_feed->reading(pass.fields);
}

QJsonValue rowNumber(const QString &field)
{
    bool isNumber = false;
    const double value = field.toDouble(&isNumber);
    if (isNumber)
        return value;
    return field.isEmpty() ? QJsonValue() : QJsonValue(field);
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
