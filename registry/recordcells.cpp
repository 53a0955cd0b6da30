#include "recordcells.h"

#include "numbertext.h"

#include <QLocale>

namespace station {

QString recordTimeColumn()
{
    return QStringLiteral("ora locale (ISO 8601)");
}

QString pointDecimal(const QString &shown)
{
    return QString(shown).replace(QLocale().decimalPoint(), QStringLiteral(".")).trimmed();
}

namespace records {

QString cell(double value)
{
    return numberText(value, u".");
}

QString optionalCell(const std::optional<double> &value)
{
    return value ? cell(*value) : QString();
}

QString secondsCell(double seconds)
{
    return QString::number(seconds, 'f', 3);
}

QJsonValue written(const QString &cellText)
{
    bool isNumber = false;
    const double value = cellText.toDouble(&isNumber);
    if (isNumber)
        return value;
    return cellText.isEmpty() ? QJsonValue() : QJsonValue(cellText);
}

QString textOf(const QJsonValue &value)
{
    return value.isDouble() ? QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest) : value.toString();
}

std::optional<double> optionalNumber(const QString &text)
{
    bool isNumber = false;
    const double value = text.toDouble(&isNumber);
    return isNumber ? std::optional<double>(value) : std::nullopt;
}

std::optional<double> optionalNumber(const QJsonValue &value)
{
    return value.isDouble() ? std::optional<double>(value.toDouble()) : std::nullopt;
}

QString decimal(double value)
{
    return QLocale().toString(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace records

} // namespace station
