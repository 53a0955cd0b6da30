#include "voltrecord.h"

#include "cardrecords.h"
#include "numbertext.h"
#include "rangetable.h"

#include <QLineEdit>

namespace station {

void VoltRecord::pass(const PassStamp &stamp, int byte, double rangeScale, BlockAverage display)
{
    if (!m_log)
        return;
    ChartPoint point;
    point.value = voltsOfReading(rangeScale, byte);
    point.range = pointDecimal(numberText(rangeScale)) + QStringLiteral(" V");
    const QString shown = display == BlockAverage::Formed ? m_controls.Text5->text() : QString();
    const QStringList row = voltRow(stamp, byte, rangeScale, shown);
    m_log->addPass(PassValues{row, point, voltFields(row)});
}

} // namespace station
