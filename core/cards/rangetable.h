#pragma once

#include <QString>

#include <optional>

namespace station {

// One row of the range table: the code written to port B selects the card's full scale.
struct VoltRange
{
    int rangeCode;
    QString label;     // shown in Text1
    double rangeScale; // volts that a reading of 255 stands for
};

inline constexpr int OneVoltCode = 7;
inline constexpr int FullScaleReading = 255;
inline constexpr int TopRangeCode = 14;
inline constexpr int TopRangeIndex = 4;

// The row of rangeIndex 1 to 4; none for any other index.
std::optional<VoltRange> rangeRow(int rangeIndex);

// Volts that a reading (a byte, or a mean of bytes) stands for on a range.
constexpr double voltsOfReading(double rangeScale, double reading)
{
    return rangeScale * reading / FullScaleReading;
}

} // namespace station
