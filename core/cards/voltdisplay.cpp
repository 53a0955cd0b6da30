#include "voltdisplay.h"

#include "numbertext.h"

#include <QLocale>

namespace station {

QString voltDisplayText(double voltAverage)
{
    // The display always writes a point, whatever the user's number settings say.
    QString digits = numberText(voltAverage);
    digits.replace(QLocale().decimalPoint(), QStringLiteral("."));
    QChar sign = QLatin1Char(' ');
    if (digits.startsWith(QLatin1Char('-'))) {
        sign = QLatin1Char('-');
        digits.remove(0, 1);
    }
    if (digits.startsWith(QLatin1String("0.")))
        digits.remove(0, 1);
    const QString written = sign + digits;
    const qsizetype point = written.indexOf(QLatin1Char('.'));
    return point < 0 ? written : written.left(point + 4);
}

} // namespace station
