#include "writetally.h"

namespace station {

void WriteTally::lost(const QString &why, int count)
{
    m_lost += count;
    if (m_firstFailure.isEmpty())
        m_firstFailure = why;
    // A cause is marked as told only once it was: one that came before the alert is told later.
    if (!m_alert || m_told.contains(why))
        return;
    m_told.insert(why);
    m_alert(why);
}

QString WriteTally::lossText() const
{
    if (m_lost == 0)
        return {};
    return QStringLiteral(", %1 lost; first failure: %2").arg(m_lost).arg(m_firstFailure);
}

} // namespace station
