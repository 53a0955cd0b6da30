#pragma once

#include "bytedecoder.h"

#include <QString>

#include <chrono>
#include <cstdint>

namespace station::wire {

// Seen from the end that writes the trace.
enum class Direction { Received, Sent };

// Lines of a byte trace, stamped in milliseconds with microsecond precision:
// "    1204.167 rx   4  WRITE_A", "    1212.500 tx 165  risposta", "       0.000 --  porta aperta".
QString commandTraceLine(std::chrono::nanoseconds since, Direction direction, std::uint8_t byte,
                         ByteMeaning meaning);
QString replyTraceLine(std::chrono::nanoseconds since, Direction direction, std::uint8_t byte);
// A byte that answers nothing, which the board sent on purpose.
QString strayTraceLine(std::chrono::nanoseconds since, Direction direction, std::uint8_t byte);
QString eventTraceLine(std::chrono::nanoseconds since, const QString &event);

} // namespace station::wire
