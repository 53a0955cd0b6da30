#pragma once

#include <array>

namespace station {

enum class StopFlag { Clear, Raised };

// The window state of the lamp-and-display program, shared by the lamp bank, the display
// area and the light sequences. Unset values read as 0.
struct Rt2043State
{
    int currentValue = 0;  // value of the digit or sequence step being shown
    int segmentCode = 0;   // port-A byte of the digit chosen in the display area
    StopFlag stopFlag = StopFlag::Clear; // Raised asks a running light sequence to end
    std::array<int, 256> stepTable{};    // step values of the table-driven shows
};

} // namespace station
