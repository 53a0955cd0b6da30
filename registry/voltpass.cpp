#include "recordcells.h"

#include <limits>
#include <utility>

namespace station {

using namespace records;

namespace {

const QList<Column<VoltPass>> &voltColumns()
{
    using P = VoltPass;
    static const QList<Column<P>> columns{
        {recordTimeColumn(), [](const P &p) { return p.stamp.localTime; },
         [](P &p, const QString &c) { p.stamp.localTime = c; }},
        {QStringLiteral("tempo dall'avvio (s)"), [](const P &p) { return secondsCell(p.stamp.seconds); },
         [](P &p, const QString &c) { p.stamp.seconds = c.toDouble(); }},
        {QStringLiteral("byte letto (0-255)"), [](const P &p) { return QString::number(p.byte); },
         [](P &p, const QString &c) { p.byte = c.toInt(); }},
        {QStringLiteral("portata (V)"), [](const P &p) { return cell(p.rangeScale); },
         [](P &p, const QString &c) { p.rangeScale = c.toDouble(); }},
        {QStringLiteral("lettura (V)"), [](const P &p) { return cell(p.volts); },
         [](P &p, const QString &c) { p.volts = c.toDouble(); }},
        {QStringLiteral("display (V)"), [](const P &p) { return pointDecimal(p.display); },
         [](P &p, const QString &c) { p.display = c; }},
    };
    return columns;
}

const QList<Key<VoltPass>> &voltKeys()
{
    using P = VoltPass;
    static const QList<Key<P>> keys = stampKeys<P>() + QList<Key<P>>{
        {{QStringLiteral("byte"), QString()}, [](const P &p) { return QJsonValue(double(p.byte)); },
         [](P &p, const QJsonValue &v) { p.byte = v.toInt(); }},
        {{QStringLiteral("range_v"), QStringLiteral("V")}, [](const P &p) { return written(cell(p.rangeScale)); },
         [](P &p, const QJsonValue &v) { p.rangeScale = v.toDouble(); }},
        {{QStringLiteral("volts"), QStringLiteral("V")}, [](const P &p) { return written(cell(p.volts)); },
         [](P &p, const QJsonValue &v) { p.volts = v.toDouble(); }},
        {{QStringLiteral("display"), QStringLiteral("V")}, [](const P &p) { return written(pointDecimal(p.display)); },
         [](P &p, const QJsonValue &v) {
             // The display writes no 0 before the point.
             p.display = textOf(v);
             if (p.display.startsWith(QLatin1String("0.")))
                 p.display.remove(0, 1);
         }},
    };
    return keys;
}

} // namespace

namespace records {

QStringList rowOf(const VoltPass &pass)
{
    return rowOf(voltColumns(), pass);
}

ChartPoint pointOf(const VoltPass &pass)
{
    // A range seldom changes from one pass to the next: its text is written when it does.
    thread_local std::pair<double, QString> range{std::numeric_limits<double>::quiet_NaN(), QString()};
    if (range.first != pass.rangeScale)
        range = {pass.rangeScale, cell(pass.rangeScale) + QStringLiteral(" V")};
    ChartPoint point;
    point.value = pass.volts;
    point.range = range.second;
    return point;
}

MessageFields fieldsOf(const VoltPass &pass)
{
    return fieldsOf(voltKeys(), pass);
}

QString tileOf(const VoltPass &pass)
{
    return QStringLiteral("%1 V (portata %2 V)").arg(decimal(pass.display.toDouble()), decimal(pass.rangeScale));
}

} // namespace records

RecordLayout voltLayout()
{
    return RecordLayout{headersOf(voltColumns()), QStringLiteral("tensione (V)")};
}

QList<MessageKey> voltMessageKeys()
{
    return namesOf(voltKeys());
}

VoltPass voltPassOf(const QJsonObject &message)
{
    return passOfMessage(voltKeys(), message);
}

VoltPass voltPassOfRow(const QStringList &row)
{
    return passOfRow(voltColumns(), row);
}

ChartPoint voltPointOfRow(const QStringList &row)
{
    return pointOf(voltPassOfRow(row));
}

} // namespace station
