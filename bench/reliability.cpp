// station_reliability_bench: memory and stack under floods and endless clicks.
//  (e) peak memory of a program whose line streams bytes at full speed for 20 s while it handles events;
//  (f) memory of station-board under a client that writes READ_A without end and never reads, unpaced and paced;
//  (g) stack and nesting of rt2043 after 10,000 clicks on the show buttons during shows, and its stop.

#include "benchboard.h"
#include "floods.h"
#include "showclicks.h"

#include <QApplication>

#include <cstdio>

using namespace station::bench;
using namespace std::chrono_literals;

namespace {

constexpr long FlatKiB = 5 * 1024;
constexpr int ShowClicks = 10000;

void reportFlood(const char *what, const FloodFigures &figures)
{
    if (!figures.started) {
        std::printf("%-58s did not start\n", what);
        return;
    }
    const long growth = figures.peakKiB - figures.startKiB;
    std::printf("%-54s RSS %6.1f -> peak %6.1f MiB (+%.1f), took %.0f KiB   goal +5 MiB   %s\n", what,
                figures.startKiB / 1024.0, figures.peakKiB / 1024.0, growth / 1024.0,
                double(figures.bytesTaken) / 1024.0, growth <= FlatKiB ? "met" : "NOT MET");
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    reportFlood("(e) program, its line streaming at full speed, 20 s", programUnderFlood(20s));
    reportFlood("(f) station-board, client never reads, 10 s", boardUnderSilentClient({"--card", "rt2045"}, 10s));
    reportFlood("    the same with --pace", boardUnderSilentClient({"--card", "rt2045", "--pace"}, 10s));

    BenchBoard lamps({QStringLiteral("--card"), QStringLiteral("rt2043")});
    if (lamps.slavePath().isEmpty()) {
        std::fprintf(stderr, "station_reliability_bench: station-board did not start (%s)\n", STATION_BOARD_PROGRAM);
        return 1;
    }
    const ShowClickFigures shows = clickShows(ShowClicks, lamps.slavePath());
    std::printf("(g) rt2043, %d clicks on F1..F10 during shows: %s; deepest nesting %d, stack %.1f KiB;\n"
                "    Accendi Lampade ended every show in %.2f s   goal bounded, no crash   %s\n",
                shows.clicks, shows.completed ? "all handled" : "NOT all handled", shows.deepestNesting,
                shows.deepestStackBytes / 1024.0, shows.stopSeconds, shows.completed ? "met" : "NOT MET");
    return 0;
}
