#include "numbertext.h"

#include <QLocale>

#include <cmath>

namespace station {

QString numberText(double value)
{
    if (value == 0 || !std::isfinite(value))
        return QStringLiteral("0");
    // Fifteen significant digits as d.dddddddddddddde±x, then written out without the exponent.
    const QString scientific = QString::number(std::fabs(value), 'e', 14);
    const qsizetype ePos = scientific.indexOf(QLatin1Char('e'));
    QString digits = scientific.left(ePos);
    digits.remove(QLatin1Char('.'));
    const int exponent = scientific.mid(ePos + 1).toInt();
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);

    QString integerPart;
    QString fraction;
    if (exponent < 0) {
        integerPart = QStringLiteral("0");
        fraction = QString(-exponent - 1, QLatin1Char('0')) + digits;
    } else if (exponent + 1 >= digits.size()) {
        integerPart = digits + QString(exponent + 1 - digits.size(), QLatin1Char('0'));
    } else {
        integerPart = digits.left(exponent + 1);
        fraction = digits.mid(exponent + 1);
    }
    QString text = value < 0 ? QStringLiteral("-") : QString();
    text += integerPart;
    if (!fraction.isEmpty())
        text += QLocale().decimalPoint() + fraction;
    return text;
}

namespace {

bool isIgnored(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n');
}

} // namespace

std::optional<double> leadingNumber(const QString &text)
{
    QString compact;
    for (QChar c : text) {
        if (!isIgnored(c))
            compact += c;
    }
    qsizetype i = 0;
    const auto digitAt = [&compact](qsizetype at) { return at < compact.size() && compact.at(at).isDigit() && compact.at(at).unicode() < 128; };
    QString number;
    if (i < compact.size() && (compact.at(i) == QLatin1Char('-') || compact.at(i) == QLatin1Char('+')))
        number += compact.at(i++);
    bool anyDigit = false;
    while (digitAt(i)) {
        number += compact.at(i++);
        anyDigit = true;
    }
    if (i < compact.size() && compact.at(i) == QLatin1Char('.')) {
        number += compact.at(i++);
        while (digitAt(i)) {
            number += compact.at(i++);
            anyDigit = true;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    if (i < compact.size() && (compact.at(i).toUpper() == QLatin1Char('E') || compact.at(i).toUpper() == QLatin1Char('D'))) {
        qsizetype j = i + 1;
        QString exponent = QStringLiteral("e");
        if (j < compact.size() && (compact.at(j) == QLatin1Char('-') || compact.at(j) == QLatin1Char('+')))
            exponent += compact.at(j++);
        if (digitAt(j)) {
            while (digitAt(j))
                exponent += compact.at(j++);
            number += exponent;
        }
    }
    // Qt gives an infinity with !ok for a number beyond the range of a double, and 0 for one too
    // small: both are the readings wanted.
    bool ok = false;
    return number.toDouble(&ok);
}

long long roundHalfEven(double value)
{
    return static_cast<long long>(std::nearbyint(value));
}

} // namespace station
