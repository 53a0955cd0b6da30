#pragma once

#include <QString>

namespace station {

// Plain decimal text of a number: at most 15 significant digits, no trailing zeros,
// no exponent, a minus sign when negative, and the decimal separator of the user's locale.
QString numberText(double value);

// The number a typed text begins with: blanks, tabs and line feeds are ignored, the point is
// the decimal separator, reading stops at the first character that cannot continue the number,
// and a text that does not begin with a number gives 0.
double leadingNumber(const QString &text);

// Rounds to the nearest whole number, a half going to the even neighbour.
long long roundHalfEven(double value);

} // namespace station
