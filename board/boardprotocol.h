#pragma once

#include "bytedecoder.h"

#include <cstdint>

namespace station::board {

// Command bytes of the interface board. The two reads are answered with one byte;
// the other four take one argument byte and are not answered.
inline constexpr std::uint8_t DIR_A = 0;
inline constexpr std::uint8_t DIR_B = 1;
inline constexpr std::uint8_t READ_A = 2;
inline constexpr std::uint8_t READ_B = 3;
inline constexpr std::uint8_t WRITE_A = 4;
inline constexpr std::uint8_t WRITE_B = 5;

using wire::commandName;

} // namespace station::board
