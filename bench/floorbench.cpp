// station_floor_bench: what stands between READ_A round trips over a pseudo-terminal paced at
// 2400 baud and the line's limit. Four pairings, interleaved run by run: a minimal client or
// Station's link (QtSerialLine and BoardLink), against a minimal paced responder or the real
// station-board --pace. The minimal responder's stamps split each round trip's excess into the
// command's hand-off, its own wake-up lateness and the reply's hand-off with the client's wake-up.

#include "benchboard.h"
#include "floorclients.h"
#include "floorresponder.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace station::bench;

namespace {

constexpr int Runs = 5;
constexpr int TripsPerRun = 200;
constexpr int WarmUpTrips = 20;
constexpr int SleepsPerRun = 60;
constexpr double LineTripUs = 2 * ByteTimeNs / 1e3;

enum class Responder { Minimal, Board };

struct Pairing
{
    const char *name;
    Client client;
    Responder responder;
};

const Pairing Pairings[] = {
    {"1 minimal client, minimal responder", Client::Minimal, Responder::Minimal},
    {"2 Station link, minimal responder", Client::StationLink, Responder::Minimal},
    {"3 minimal client, station-board --pace", Client::Minimal, Responder::Board},
    {"4 Station link, station-board --pace", Client::StationLink, Responder::Board},
};
constexpr int PairingCount = 4;

// Per run, the median of its round trips and (minimal responder only) of their parts, in us.
struct Figures
{
    std::vector<double> trip;
    std::vector<double> command;  // client's stamp before the write to the responder's read returning
    std::vector<double> late;     // responder's wake after the reply's moment
    std::vector<double> reply;    // responder's wake to the client's stamp after its read
    std::vector<double> allCommand;  // every trip, for the percentiles of the hand-offs
    std::vector<double> allReply;
};

double quantile(std::vector<double> values, double q)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(q * double(values.size() - 1) + 0.5)];
}

double median(const std::vector<double> &values)
{
    return quantile(values, 0.5);
}

std::string loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return "unknown";
    return file.readAll().trimmed().toStdString();
}

// One run of a pairing; false when its line failed.
bool runPairing(const Pairing &pairing, MinimalResponder &minimal, const std::string &boardPath, Figures &figures)
{
    const bool ownResponder = pairing.responder == Responder::Minimal;
    const std::string &device = ownResponder ? minimal.slavePath() : boardPath;
    const auto trips = roundTrips(pairing.client, device, WarmUpTrips, TripsPerRun, [&] {
        if (ownResponder)
            minimal.stamps().answered.store(0);
    });
    if (trips.size() != TripsPerRun)
        return false;
    std::vector<double> trip;
    std::vector<double> command;
    std::vector<double> late;
    std::vector<double> reply;
    const ResponderStamps &stamps = minimal.stamps();
    if (ownResponder && stamps.answered.load() != TripsPerRun)
        return false;
    for (int i = 0; i < TripsPerRun; ++i) {
        trip.push_back(double(trips[i].replied - trips[i].sent) / 1e3);
        if (!ownResponder)
            continue;
        command.push_back(double(stamps.arrival[i] - trips[i].sent) / 1e3);
        late.push_back(double(stamps.woke[i] - stamps.due[i]) / 1e3);
        reply.push_back(double(trips[i].replied - stamps.woke[i]) / 1e3);
    }
    figures.trip.push_back(median(trip));
    if (ownResponder) {
        figures.command.push_back(median(command));
        figures.late.push_back(median(late));
        figures.reply.push_back(median(reply));
        figures.allCommand.insert(figures.allCommand.end(), command.begin(), command.end());
        figures.allReply.insert(figures.allReply.end(), reply.begin(), reply.end());
    }
    return true;
}

void printTable(const Figures (&figures)[PairingCount])
{
    std::printf("\n%-40s %12s %19s %10s %9s\n", "pairing", "trip us", "spread of runs us", "excess us",
                "of limit");
    for (int p = 0; p < PairingCount; ++p) {
        const auto &trip = figures[p].trip;
        const double at = median(trip);
        std::printf("%-40s %12.1f %9.1f-%-9.1f %10.1f %9.4f\n", Pairings[p].name, at,
                    *std::min_element(trip.begin(), trip.end()), *std::max_element(trip.begin(), trip.end()),
                    at - LineTripUs, LineTripUs / at);
    }
    std::printf("\nthe excess by the minimal responder's stamps (medians of run medians, us):\n");
    std::printf("%-40s %12s %12s %16s %8s\n", "pairing", "command", "wakes late", "reply and wake", "sum");
    for (int p : {0, 1}) {
        const Figures &f = figures[p];
        std::printf("%-40s %12.1f %12.1f %16.1f %8.1f\n", Pairings[p].name, median(f.command), median(f.late),
                    median(f.reply), median(f.command) + median(f.late) + median(f.reply));
    }
}

void printAccount(const Figures (&figures)[PairingCount])
{
    const auto over = [&](int p) { return median(figures[p].trip) - median(figures[0].trip); };
    const auto part = [&](int p, std::vector<double> Figures::*which) {
        return median(figures[p].*which) - median(figures[0].*which);
    };
    const auto &base = figures[0].trip;
    const double low = *std::min_element(base.begin(), base.end());
    const double high = *std::max_element(base.begin(), base.end());
    std::printf("\nover pairing 1 (its runs spread %.1f us):\n", high - low);
    std::printf("2 adds %+.1f us: the command's hand-off %+.1f (the link's write), the responder's wake %+.1f,\n"
                "  the reply's hand-off and the client's wake-up %+.1f (the link's event loop and read)\n",
                over(1), part(1, &Figures::command), part(1, &Figures::late), part(1, &Figures::reply));
    std::printf("3 adds %+.1f us: the board's own stamping of the arrival and its wake to the reply's moment\n",
                over(2));
    std::printf("4 adds %+.1f us: link and board together (2 and 3 added: %+.1f)\n", over(3), over(1) + over(2));
    const double station = median(figures[3].trip);
    if (station >= low && station <= high)
        std::printf("pairing 4 is within the spread of pairing 1: the gap is the pseudo-terminal and the kernel\n");
    else
        std::printf("pairing 4 is %.1f us outside the spread of pairing 1: Station adds that much\n",
                    station > high ? station - high : station - low);
}

} // namespace

int main(int argc, char *argv[])
{
    // Forked before Qt starts: the responder is a plain process of its own.
    MinimalResponder minimal;
    QCoreApplication application(argc, argv);
    BenchBoard board({QStringLiteral("--card"), QStringLiteral("rt2045"), QStringLiteral("--pace")});
    if (minimal.slavePath().empty() || board.slavePath().isEmpty()) {
        std::fprintf(stderr, "station_floor_bench: a responder did not start (%s)\n", STATION_BOARD_PROGRAM);
        return 1;
    }
    const std::string boardPath = board.slavePath().toStdString();
    const std::string loadBefore = loadAverage();

    Figures figures[PairingCount];
    std::vector<double> lateness;
    for (int run = 0; run < Runs; ++run) {
        for (int k = 0; k < PairingCount; ++k) {
            const int p = (run + k) % PairingCount; // each pairing goes first in some run
            if (!runPairing(Pairings[p], minimal, boardPath, figures[p])) {
                std::fprintf(stderr, "station_floor_bench: the line of \"%s\" failed\n", Pairings[p].name);
                return 1;
            }
        }
        for (double late : sleepLateness(SleepsPerRun))
            lateness.push_back(late / 1e3);
    }

    std::printf("station_floor_bench: READ_A round trips over a pseudo-terminal paced at 2400 baud 8N1\n");
    std::printf("(two byte times %.1f us); %d runs of %d round trips, interleaved, %d warm-up trips each\n",
                LineTripUs, Runs, TripsPerRun, WarmUpTrips);
    std::printf("load average before: %s; after: %s\n", loadBefore.c_str(), loadAverage().c_str());
    printTable(figures);
    std::printf("\npseudo-terminal one-way hand-off, both sides waiting (pairing 1, %zu trips):\n",
                figures[0].allCommand.size());
    std::printf("  command, client's write to the responder's read: median %.1f us, 90th percentile %.1f us\n",
                median(figures[0].allCommand), quantile(figures[0].allCommand, 0.9));
    std::printf("  reply, responder's wake to the client's read: median %.1f us, 90th percentile %.1f us\n",
                median(figures[0].allReply), quantile(figures[0].allReply, 0.9));
    std::printf("clock_nanosleep to a moment %.1f us ahead, timer slack 1 ns, %zu sleeps: late by median %.1f us,"
                " 90th percentile %.1f us\n",
                LineTripUs, lateness.size(), median(lateness), quantile(lateness, 0.9));
    printAccount(figures);
    return 0;
}
