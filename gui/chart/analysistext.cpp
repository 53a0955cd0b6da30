#include "analysistext.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace station {

namespace {

QLocale plainLocale()
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

} // namespace

QString unitOfTitle(const QString &valueTitle)
{
    static const QRegularExpression unit(QStringLiteral("\\(([^()]*)\\)\\s*$"));
    const QRegularExpressionMatch match = unit.match(valueTitle);
    return match.hasMatch() ? match.captured(1) : QString();
}

QString figureText(std::optional<double> value, int significant)
{
    if (!value || !std::isfinite(*value))
        return QString::fromUtf16(NoFigure);
    const QLocale locale = plainLocale();
    if (*value == 0)
        return locale.toString(0);
    const int decimals = std::clamp(significant - 1 - int(std::floor(std::log10(std::fabs(*value)))), 0, 12);
    QString text = locale.toString(*value, 'f', decimals);
    if (decimals > 0) {
        // Trailing zeros say nothing of the figure's digits.
        while (text.endsWith(locale.zeroDigit()))
            text.chop(1);
        if (text.endsWith(locale.decimalPoint()))
            text.chop(locale.decimalPoint().size());
    }
    // A figure that rounds to nothing is a zero, not a negative zero.
    if (text == locale.negativeSign() + locale.zeroDigit())
        text = locale.zeroDigit();
    return text;
}

QString quantityText(std::optional<double> value, const QString &unit)
{
    if (!value || unit.isEmpty())
        return figureText(value);
    return QStringLiteral("%1 %2").arg(figureText(value), unit);
}

QString clockText(qint64 msecsSinceEpoch)
{
    const QTime time = QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch).time();
    return time.toString(QStringLiteral("HH:mm:ss")) + QLocale().decimalPoint() + time.toString(QStringLiteral("zzz"));
}

QString secondsText(double seconds)
{
    return QStringLiteral("%1 s").arg(plainLocale().toString(seconds, 'f', 3));
}

QString slopeText(std::optional<double> perSecond, const QString &unit)
{
    if (!perSecond)
        return QString::fromUtf16(NoFigure);
    const QString of = unit.isEmpty() ? QString() : unit;
    return QStringLiteral("%1 %2/s (%3 %2/min)").arg(figureText(perSecond), of, figureText(*perSecond * 60));
}

} // namespace station
