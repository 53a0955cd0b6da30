#include "voltrecord.h"

#include "cardrecords.h"
#include "numbertext.h"
#include "rangetable.h"

#include <QLineEdit>

namespace station {

RecordLayout VoltRecord::layout()
{
    return voltLayout();
}

ChartPoint VoltRecord::pointOfRow(const QStringList &row)
{
    ChartPoint point;
    point.value = row.value(4).toDouble();
    point.range = row.value(3) + QStringLiteral(" V");
    return point;
}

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
