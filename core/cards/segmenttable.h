#pragma once

#include <QString>

#include <array>

namespace station {

// One clickable picture of the display area: the digits 0 to 9 and the decimal point (10).
struct SegmentRow
{
    QString control;
    QString plainPicture;
    QString highlightedPicture;
    int segmentCode;     // bit 0 = a ... bit 6 = g, bit 7 = dp
    QString segmentText; // shown in Text4
};

inline constexpr int DecimalPoint = 10;
inline constexpr int SegmentRows = 11;

// Rows by number: 0 to 9, then the decimal point.
const std::array<SegmentRow, SegmentRows> &segmentTable();

} // namespace station
