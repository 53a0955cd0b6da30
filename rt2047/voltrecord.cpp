#include "voltrecord.h"

#include "numbertext.h"

#include <QLineEdit>

namespace station {

namespace {
constexpr double FullScale = 255;
} // namespace

RecordLayout VoltRecord::layout()
{
    return RecordLayout{{QStringLiteral("ora locale (ISO 8601)"), QStringLiteral("tempo dall'avvio (s)"),
                         QStringLiteral("byte letto (0-255)"), QStringLiteral("portata (V)"),
                         QStringLiteral("lettura (V)"), QStringLiteral("display (V)")},
                        QStringLiteral("tensione (V)")};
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
    const double volts = rangeScale * byte / FullScale;
    const QString range = pointDecimal(numberText(rangeScale));
    const QStringList row{stamp.localTime,
                          QString::number(stamp.seconds, 'f', 3),
                          QString::number(byte),
                          range,
                          pointDecimal(numberText(volts)),
                          display == BlockAverage::Formed ? pointDecimal(m_display->text()) : QString()};
    ChartPoint point;
    point.value = volts;
    point.range = range + QStringLiteral(" V");
    m_log->addPass(row, point);
}

} // namespace station
