#pragma once

#include <QString>

#include <optional>

namespace station {

// Plain decimal text of a number: at most 15 significant digits, no trailing zeros,
// no exponent, a minus sign when negative, and the decimal separator of the default locale
// (the user's, unless set otherwise).
QString numberText(double value);
// The same with the decimal separator given: a record's cells take the point whatever the locale.
QString numberText(double value, QStringView point);

// The number a typed text begins with, or nothing when it does not begin with one: blanks, tabs
// and line feeds are ignored, the point is the decimal separator, and reading stops at the first
// character that cannot continue the number. A number beyond the range of a double reads as
// plus or minus infinity, one too small to tell from 0 as 0.
std::optional<double> leadingNumber(const QString &text);

// Rounds to the nearest whole number, a half going to the even neighbour; the value must lie
// within the range of long long.
long long roundHalfEven(double value);

} // namespace station
