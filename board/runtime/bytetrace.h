#pragma once

#include "boardmodel.h"

#include <QString>

#include <chrono>
#include <cstdint>

namespace station::board {

// Lines of the byte trace, stamped with the milliseconds since the board started:
// "    1204.167 rx   4  WRITE_A", "    1212.500 tx 165  risposta".
QString receivedTraceLine(std::chrono::nanoseconds sinceStart, std::uint8_t byte, ByteMeaning meaning);
QString sentTraceLine(std::chrono::nanoseconds sinceStart, std::uint8_t byte);
// What the board did wrong on purpose: "    1212.500 tx  85  disturbo (apposta)",
// "    1212.500 --  risposta 165 persa (apposta)".
QString strayTraceLine(std::chrono::nanoseconds sinceStart, std::uint8_t byte);
QString lostTraceLine(std::chrono::nanoseconds sinceStart, std::uint8_t byte);

} // namespace station::board
