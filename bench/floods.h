#pragma once

#include <QString>
#include <QStringList>

#include <chrono>

namespace station::bench {

// Resident memory over a flood, and how much of the flood the receiving side took.
struct FloodFigures
{
    long startKiB = 0;
    long peakKiB = 0;
    long long bytesTaken = 0;
    bool started = false;
};

// Each flood ends early when its receiver has grown by 512 MiB.
// A program's link held open on a line whose other end streams bytes as fast as it takes them,
// while the program only handles events (as it does while it shows a box).
FloodFigures programUnderFlood(std::chrono::seconds duration);
// A station-board started with arguments, and a client that writes READ_A without end and never reads.
FloodFigures boardUnderSilentClient(const QStringList &arguments, std::chrono::seconds duration);

} // namespace station::bench
