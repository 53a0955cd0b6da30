#include "numbertext.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace station {

namespace {

// The significant digits of d.ddde±x into digits; gives their count and sets the exponent.
int scientificDigits(const char *text, const char *end, char *digits, int &exponent)
{
    const char *const ePos = std::find(text, end, 'e');
    int count = 0;
    for (const char *c = text; c != ePos; ++c) {
        if (*c != '.')
            digits[count++] = *c;
    }
    std::from_chars(ePos + (ePos[1] == '+' ? 2 : 1), end, exponent);
    return count;
}

// Whether a positive value lies exactly halfway between two numbers of fifteen significant digits:
// then its shortest form has sixteen digits, the last a 5, and its exact expansion no more.
bool exactHalf(double magnitude)
{
    char text[32];
    char digits[32];
    int exponent = 0;
    const char *end = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific).ptr;
    if (scientificDigits(text, end, digits, exponent) != 16 || digits[15] != '5')
        return false;
    char exact[800]; // more than the longest exact expansion of a double
    end = std::to_chars(exact, exact + sizeof exact, magnitude, std::chars_format::scientific, 780).ptr;
    const char *const ePos = std::find(static_cast<const char *>(exact), end, 'e');
    return std::all_of(static_cast<const char *>(exact) + 17, ePos, [](char c) { return c == '0'; });
}

// Fifteen significant digits of a positive finite value, rounded as Qt's own formatting rounds:
// to the nearest, an exact half up (std::to_chars takes the even neighbour). Gives their count
// without trailing zeros and sets the exponent.
int fifteenDigits(double magnitude, char *digits, int &exponent)
{
    char text[32];
    const char *const end = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 14).ptr;
    int count = scientificDigits(text, end, digits, exponent);
    double rounded = 0;
    std::from_chars(text, end, rounded);
    if (rounded < magnitude && exactHalf(magnitude)) {
        // Rounded down to the even neighbour: one up, carrying.
        int at = count - 1;
        while (at >= 0 && digits[at] == '9')
            digits[at--] = '0';
        if (at < 0) {
            digits[0] = '1';
            ++exponent;
        } else {
            ++digits[at];
        }
    }
    while (count > 1 && digits[count - 1] == '0')
        --count;
    return count;
}

} // namespace

QString numberText(double value)
{
    return numberText(value, QLocale().decimalPoint());
}

QString numberText(double value, QStringView point)
{
    if (value == 0 || !std::isfinite(value))
        return QStringLiteral("0");
    char digits[16];
    int exponent = 0;
    const int count = fifteenDigits(std::fabs(value), digits, exponent);

    QString text;
    text.reserve(1 + std::max(exponent + 1, 1) + point.size() + std::max(count, -exponent - 1 + count));
    if (value < 0)
        text += QLatin1Char('-');
    const QLatin1StringView written(digits, count);
    if (exponent < 0) {
        text += QLatin1Char('0');
        text += point;
        text.resize(text.size() - exponent - 1, QLatin1Char('0'));
        text += written;
    } else if (exponent + 1 >= count) {
        text += written;
        text.resize(text.size() + exponent + 1 - count, QLatin1Char('0'));
    } else {
        text += written.first(exponent + 1);
        text += point;
        text += written.sliced(exponent + 1);
    }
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
