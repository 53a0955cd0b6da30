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
#include <chrono>
#include <cstdio>
#include <thread>
#include <string>
#include <vector>

using namespace station::bench;

namespace {

constexpr int Runs = 5;
constexpr int TripsPerRun = 200;
constexpr int WarmUpTrips = 20;
constexpr int SleepsPerRun = 60;
constexpr int MaxFailedRuns = 3; // of a pairing, before the bench gives up
constexpr double LineTripUs = 2 * ByteTimeNs / 1e3;

enum class Responder { Minimal, Spinning, Board };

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
    {"5 minimal client, spinning responder", Client::Minimal, Responder::Spinning},
};
constexpr int PairingCount = 5;

// Per run, in us: the median, mean and shortest of its round trips and (minimal responders only)
// the medians of their parts.
struct Figures
{
    std::vector<double> trip;
    std::vector<double> mean;
    std::vector<double> shortest;
    int belowLine = 0;            // round trips shorter than the line allows
    int failedRuns = 0;           // runs that lost a reply, done again
    std::vector<double> command;  // client's stamp before the write to the responder's read returning
    std::vector<double> late;     // responder's wake after the reply's moment
    std::vector<double> reply;    // responder's wake to the client's stamp after its read
    std::vector<double> allCommand;  // every trip, for the percentiles of the hand-offs
    std::vector<double> allReply;
};

double average(const std::vector<double> &values)
{
    double sum = 0.0;
    for (double value : values)
        sum += value;
    return values.empty() ? 0.0 : sum / double(values.size());
}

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
bool runPairing(const Pairing &pairing, MinimalResponder &straight, MinimalResponder &spinning,
                const std::string &boardPath, Figures &figures)
{
    const bool ownResponder = pairing.responder != Responder::Board;
    MinimalResponder &minimal = pairing.responder == Responder::Spinning ? spinning : straight;
    const std::string &device = ownResponder ? minimal.slavePath() : boardPath;
    const Trips result = roundTrips(pairing.client, device, WarmUpTrips, TripsPerRun, [&] {
        if (ownResponder)
            minimal.stamps().answered.store(0);
    });
    if (result.failedAt >= 0) {
        std::fprintf(stderr, "station_floor_bench: %s: no reply within %d ms to round trip %d (%d warm-up)\n",
                     pairing.name, ReplyTimeoutMs, result.failedAt + 1, WarmUpTrips);
        return false;
    }
    const std::vector<Trip> &trips = result.trips;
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
    figures.mean.push_back(average(trip));
    figures.shortest.push_back(*std::min_element(trip.begin(), trip.end()));
    figures.belowLine += int(std::count_if(trip.begin(), trip.end(), [](double us) { return us < LineTripUs; }));
    if (ownResponder) {
        figures.command.push_back(median(command));
        figures.late.push_back(median(late));
        figures.reply.push_back(median(reply));
        figures.allCommand.insert(figures.allCommand.end(), command.begin(), command.end());
        figures.allReply.insert(figures.allReply.end(), reply.begin(), reply.end());
    }
    return true;
}

double lowest(const std::vector<double> &values)
{
    return *std::min_element(values.begin(), values.end());
}

double highest(const std::vector<double> &values)
{
    return *std::max_element(values.begin(), values.end());
}

void printTable(const Figures (&figures)[PairingCount])
{
    std::printf("\n%-40s %9s %17s %9s %8s %9s %9s %6s\n", "pairing", "median us", "spread of runs", "excess us",
                "of limit", "mean us", "shortest", "below");
    for (int p = 0; p < PairingCount; ++p) {
        const Figures &f = figures[p];
        const double at = median(f.trip);
        std::printf("%-40s %9.1f %8.1f-%-8.1f %9.1f %8.4f %9.1f %9.1f %6d\n", Pairings[p].name, at, lowest(f.trip),
                    highest(f.trip), at - LineTripUs, LineTripUs / at, median(f.mean), lowest(f.shortest),
                    f.belowLine);
    }
    std::printf("(median and mean: medians over the runs; shortest: of all trips; below: trips shorter than the\n"
                " two byte times)\n");
    std::printf("\nthe excess by the minimal responders' stamps (medians of the runs' medians, us; medians of\n"
                "parts need not add up to the median of their sum):\n");
    std::printf("%-40s %9s %11s %15s %9s\n", "pairing", "command", "wakes late", "reply and wake", "sum");
    for (int p : {0, 1, 4}) {
        const Figures &f = figures[p];
        std::printf("%-40s %9.1f %11.1f %15.1f %9.1f\n", Pairings[p].name, median(f.command), median(f.late),
                    median(f.reply), median(f.command) + median(f.late) + median(f.reply));
    }
}

// The run-by-run differences of pairing p's median round trip over pairing q's, as "median (low..high)".
std::string differences(const Figures (&figures)[PairingCount], int p, int q)
{
    std::vector<double> runs;
    for (std::size_t r = 0; r < figures[p].trip.size(); ++r)
        runs.push_back(figures[p].trip[r] - figures[q].trip[r]);
    char text[64];
    std::snprintf(text, sizeof text, "%+.1f us (runs %+.1f..%+.1f)", median(runs), lowest(runs), highest(runs));
    return text;
}

void printAccount(const Figures (&figures)[PairingCount])
{
    const auto part = [&](int p, std::vector<double> Figures::*which) {
        return median(figures[p].*which) - median(figures[0].*which);
    };
    const auto &base = figures[0].trip;
    std::printf("\nover pairing 1, median round trips run by run (pairing 1's runs spread %.1f us):\n",
                highest(base) - lowest(base));
    std::printf("2 adds %s: the command's hand-off %+.1f (the link's write),\n"
                "  the responder's wake %+.1f, the reply's hand-off and the client's wake-up %+.1f (the link's\n"
                "  event loop and read)\n",
                differences(figures, 1, 0).c_str(), part(1, &Figures::command), part(1, &Figures::late),
                part(1, &Figures::reply));
    std::printf("3 adds %s: the board's stamping of the arrival and its wake to the reply's moment\n",
                differences(figures, 2, 0).c_str());
    std::printf("5 adds %s: the minimal responder no longer wakes late\n", differences(figures, 4, 0).c_str());
    std::printf("4 adds %s; over pairing 3 (the link alone, on the real board) %s\n",
                differences(figures, 3, 0).c_str(), differences(figures, 3, 2).c_str());
    const double station = median(figures[3].trip);
    if (station >= lowest(base) && station <= highest(base))
        std::printf("pairing 4 is within the spread of pairing 1: the gap is the pseudo-terminal and the kernel\n");
    else if (station < lowest(base))
        std::printf("pairing 4 is %.1f us below pairing 1's fastest run\n", lowest(base) - station);
    else
        std::printf("pairing 4 is %.1f us above pairing 1's slowest run: Station adds that much\n",
                    station - highest(base));
    for (int p = 0; p < PairingCount; ++p) {
        if (figures[p].failedRuns > 0)
            std::printf("pairing %s: %d runs lost a reply and were done again\n", Pairings[p].name,
                        figures[p].failedRuns);
        if (figures[p].belowLine > 0)
            std::printf("pairing %s: %d of %zu replies came sooner than the line allows, by up to %.1f us\n",
                        Pairings[p].name, figures[p].belowLine, figures[p].trip.size() * TripsPerRun,
                        LineTripUs - lowest(figures[p].shortest));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    // Forked before Qt starts: the responder is a plain process of its own.
    MinimalResponder minimal(Wake::Straight);
    MinimalResponder spinning(Wake::Spinning);
    QCoreApplication application(argc, argv);
    BenchBoard board({QStringLiteral("--card"), QStringLiteral("rt2045"), QStringLiteral("--pace")});
    if (minimal.slavePath().empty() || spinning.slavePath().empty() || board.slavePath().isEmpty()) {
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
            // Between two programs the board takes the closing in; that is not what is measured here.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            while (!runPairing(Pairings[p], minimal, spinning, boardPath, figures[p])) {
                if (++figures[p].failedRuns == MaxFailedRuns)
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
