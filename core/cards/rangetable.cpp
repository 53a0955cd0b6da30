#include "rangetable.h"

#include <array>

namespace station {

std::optional<VoltRange> rangeRow(int rangeIndex)
{
    // In each code exactly one of the low four bits is 0: weight 8 for 1 volt down to weight 1 for 1000.
    static const std::array<VoltRange, TopRangeIndex> rows{{
        {OneVoltCode, QStringLiteral("1 volt"), 1},
        {11, QStringLiteral("10 volt"), 10},
        {13, QStringLiteral("100 volt"), 100},
        {TopRangeCode, QStringLiteral("1000 volt"), 1000},
    }};
    if (rangeIndex < 1 || rangeIndex > TopRangeIndex)
        return std::nullopt;
    return rows[static_cast<size_t>(rangeIndex - 1)];
}

} // namespace station
