#pragma once

namespace station {

// Command bytes of the interface board. READ_A and READ_B are answered with one byte;
// the others take one argument byte and are not answered.
inline constexpr int DIR_A = 0;
inline constexpr int DIR_B = 1;
inline constexpr int READ_A = 2;
inline constexpr int READ_B = 3;
inline constexpr int WRITE_A = 4;
inline constexpr int WRITE_B = 5;

} // namespace station
