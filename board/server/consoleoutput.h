#pragma once

#include <QString>

namespace station::board {

// A line on standard output, flushed at once: programs and tests read the board line by line.
void printLine(const QString &line);
// A line on standard error (the byte trace and failures).
void printError(const QString &line);

} // namespace station::board
