#pragma once

#include <QString>

namespace station::board {

// A line on standard output, written at once: programs and tests read the board line by line.
// Neither stream ever waits for its reader: what it cannot take now is dropped, counted, and
// the count told when it takes lines again.
void printLine(const QString &line);
// A line on standard error (the byte trace and failures).
void printError(const QString &line);

} // namespace station::board
