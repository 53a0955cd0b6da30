#pragma once

namespace station {

// The thermometer card's byte is 128 + 2 x degrees Celsius: a sample counts half degrees.
inline constexpr int SampleZero = 128;

constexpr int sampleOfByte(int byte)
{
    return byte - SampleZero;
}

constexpr double celsiusOfSample(double halfDegrees)
{
    return halfDegrees / 2;
}

constexpr double fahrenheitOf(double celsius)
{
    return celsius * 1.8 + 32;
}

constexpr double kelvinOf(double celsius)
{
    return celsius + 273;
}

} // namespace station
