#pragma once

#include <QString>

namespace station::bench {

// What rt2043 did under a long run of clicks on the show buttons during shows.
struct ShowClickFigures
{
    int clicks = 0;
    int deepestNesting = 0;
    long long deepestStackBytes = 0; // below the first click's handler
    double stopSeconds = 0.0;        // from the stopping click until every show had ended
    bool completed = false;
};

// The real rt2043 window on the line to device: F1, then every step of a show takes another
// click on F1..F10 as a real click event, up to clicks; then Accendi Lampade. Pauses are skipped
// until the stopping click and kept after it, so that the stop takes the time it takes.
ShowClickFigures clickShows(int clicks, const QString &device);

} // namespace station::bench
