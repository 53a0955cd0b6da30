#pragma once

#include <QString>

namespace station {

// The reading as Text5 shows it: the place of the sign (a blank), no 0 before the point,
// and at most three decimals, cut rather than rounded; a whole value is shown whole.
QString voltDisplayText(double voltAverage);

} // namespace station
