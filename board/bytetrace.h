#pragma once

#include "boardmodel.h"

#include <QString>

#include <chrono>
#include <cstdint>

namespace station::board {

// Lines of the byte trace, stamped with the seconds since the board started:
// "    1.204167 rx   4  WRITE_A", "    1.212500 tx 165  risposta".
QString receivedTraceLine(std::chrono::nanoseconds sinceStart, std::uint8_t byte, ByteMeaning meaning);
QString sentTraceLine(std::chrono::nanoseconds sinceStart, std::uint8_t byte);

} // namespace station::board
