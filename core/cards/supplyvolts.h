#pragma once

#include <cmath>
#include <optional>

namespace station {

// The power supply's output is port A's value / 10 volts: 0 to 25.5 V in steps of 0.1 V.
constexpr double supplyVolts(int value)
{
    return value / 10.0;
}

// The value that sets volts, or none when volts is outside 0 to 25.5 V or between two steps.
inline std::optional<int> supplyValue(double volts)
{
    const double tenths = volts * 10;
    const double nearest = std::round(tenths);
    // Steps reached by adding tenths in floating point (0.1 + 0.2) still count as steps.
    if (!(nearest >= 0 && nearest <= 255) || std::abs(tenths - nearest) > 1e-6)
        return std::nullopt;
    return static_cast<int>(nearest);
}

} // namespace station
