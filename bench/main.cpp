// station_bench: what the board link costs and achieves against a real station-board.
//  (a) processor time of a program that waits in readReply for a reply that never comes;
//  (b) READ_A round trips a second over a board paced at 2400 baud, against the line's limit;
//  (c) processor time of the board itself while no program has its line open;
//  (d) the same round trips with the wire trace on, against (b);
//  (e) a voltmeter pass over a paced board: the board's processor time and how far each pass
//      lasts beyond its four byte times.

#include "benchboard.h"
#include "benchlink.h"

#include "operationabandoned.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

using namespace station;
using station::bench::Link;
using station::bench::Tracing;

namespace {

constexpr int IdleWaitMs = 3000;
constexpr int RoundTrips = 600;      // five seconds at the line's limit
constexpr double LineLimit = 120.0;  // round trips a second: 2 bytes of 10 bits at 2400 baud

// CPU seconds per wall-clock second while readReply waits for a byte that never comes.
double idleWaitLoad(const QString &device)
{
    Link link(device);
    QTimer::singleShot(IdleWaitMs, [&link] { link.board.takeOverWaits(); });
    QElapsedTimer wall;
    wall.start();
    const double before = bench::ownCpuSeconds();
    try {
        link.board.readReply();
    } catch (const OperationAbandoned &abandoned) {
        if (abandoned.reason() != OperationAbandoned::Reason::WaitTakenOver)
            throw;
    }
    return (bench::ownCpuSeconds() - before) / (double(wall.nsecsElapsed()) / 1e9);
}

// Seconds a READ_A and its reply take, on average, sent one after the other.
double roundTripSeconds(const QString &device, Tracing tracing = Tracing::Off)
{
    Link link(device, tracing);
    const auto roundTrip = [&link] {
        link.board.sendByte(wire::byteOf(wire::Command::READ_A));
        link.board.readReply();
    };
    for (int i = 0; i < 10; ++i) // the line settles
        roundTrip();
    QElapsedTimer wall;
    wall.start();
    for (int i = 0; i < RoundTrips; ++i)
        roundTrip();
    return double(wall.nsecsElapsed()) / 1e9 / RoundTrips;
}

constexpr int VoltmeterPasses = 300;  // five seconds
constexpr double FourByteTimesUs = 4 * 4166.667;

struct PassFigures
{
    double boardCpuUs = 0;      // board processor time per pass
    double boardShare = 0;      // of a core, over the passes
    double medianExcessUs = 0;  // beyond the four byte times
    double worstExcessUs = 0;
};

// rt2047's pass: DIR_A 0 READ_A and the reply, one pass after the other.
PassFigures voltmeterPasses(const bench::BenchBoard &board)
{
    Link link(board.slavePath());
    const auto pass = [&link] {
        link.board.sendByte(wire::byteOf(wire::Command::DIR_A));
        link.board.sendByte(0);
        link.board.sendByte(wire::byteOf(wire::Command::READ_A));
        link.board.readReply();
    };
    for (int i = 0; i < 10; ++i) // the line settles
        pass();
    std::vector<double> excess;
    QElapsedTimer wall;
    wall.start();
    const double before = board.cpuSeconds();
    for (int i = 0; i < VoltmeterPasses; ++i) {
        const qint64 start = wall.nsecsElapsed();
        pass();
        excess.push_back(double(wall.nsecsElapsed() - start) / 1e3 - FourByteTimesUs);
    }
    const double cpu = board.cpuSeconds() - before;
    std::sort(excess.begin(), excess.end());
    return {cpu / VoltmeterPasses * 1e6, cpu / (double(wall.nsecsElapsed()) / 1e9), excess[excess.size() / 2],
            excess.back()};
}

void report(const char *what, double value, const char *goal, bool met)
{
    std::printf("%-66s %8.4f   goal %s   %s\n", what, value, goal, met ? "met" : "NOT MET");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    bench::BenchBoard paced({QStringLiteral("--card"), QStringLiteral("rt2045"), QStringLiteral("--pace")});
    bench::BenchBoard unpaced({QStringLiteral("--card"), QStringLiteral("rt2045")});
    bench::BenchBoard voltmeter({QStringLiteral("--card"), QStringLiteral("rt2047"), QStringLiteral("--pace")});
    if (paced.slavePath().isEmpty() || unpaced.slavePath().isEmpty() || voltmeter.slavePath().isEmpty()) {
        std::fprintf(stderr, "station_bench: station-board did not start (%s)\n", STATION_BOARD_PROGRAM);
        return 1;
    }

    double load = 0.0;
    double pacedTrip = 0.0;
    double unpacedTrip = 0.0;
    double pacedTraced = 0.0;
    double unpacedTraced = 0.0;
    PassFigures passes;
    try {
        load = idleWaitLoad(paced.slavePath());
        pacedTrip = roundTripSeconds(paced.slavePath());
        unpacedTrip = roundTripSeconds(unpaced.slavePath());
        pacedTraced = roundTripSeconds(paced.slavePath(), Tracing::On);
        unpacedTraced = roundTripSeconds(unpaced.slavePath(), Tracing::On);
        passes = voltmeterPasses(voltmeter);
    } catch (const OperationAbandoned &) {
        std::fprintf(stderr, "station_bench: the link to a board failed\n");
        return 1;
    }
    const double boardBefore = paced.cpuSeconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(IdleWaitMs));
    const double boardLoad = (paced.cpuSeconds() - boardBefore) / (IdleWaitMs / 1000.0);

    const double lineTrip = 1.0 / LineLimit;
    const double fraction = 1.0 / pacedTrip / LineLimit;
    std::printf("station_bench: station-board --card rt2045, 2400 baud 8N1\n");
    report("(a) CPU s per s, program waiting in readReply for no reply", load, "<= 0.005", load <= 0.005);
    std::printf("(b) READ_A round trips per second over --pace: %.2f (line limit %.0f)\n", 1.0 / pacedTrip, LineLimit);
    report("    as a fraction of the line limit", fraction, ">= 0.99 ", fraction >= 0.99);
    std::printf("    round trip %.1f us = 2 byte times %.1f us + %.1f us\n", pacedTrip * 1e6, lineTrip * 1e6,
                (pacedTrip - lineTrip) * 1e6);
    std::printf("    of which program and pseudo-terminal (unpaced board's round trip): %.1f us\n", unpacedTrip * 1e6);
    report("(c) CPU s per s, board with no program on its line (10 ms ticks)", boardLoad, "<= 0.005", boardLoad <= 0.005);
    std::printf("(d) with --trace: round trip over --pace %.1f us (%+.1f us), unpaced %.1f us (%+.1f us)\n",
                pacedTraced * 1e6, (pacedTraced - pacedTrip) * 1e6, unpacedTraced * 1e6,
                (unpacedTraced - unpacedTrip) * 1e6);
    std::printf("(e) station-board --card rt2047 --pace, %d voltmeter passes (DIR_A 0 READ_A, reply):\n",
                VoltmeterPasses);
    std::printf("    board CPU per pass %.1f us\n", passes.boardCpuUs);
    report("    board CPU s per s", passes.boardShare, "<  0.01 ", passes.boardShare < 0.01);
    std::printf("    a pass beyond its four byte times: median %.1f us, worst %.1f us\n", passes.medianExcessUs,
                passes.worstExcessUs);
    return 0;
}
