// Stations that publish a voltmeter's readings to a broker at a pass rate, each of them varying as
// a real input does: a slow wave with the converter's steps and a little noise, and the display's
// average of each block of 24. The publishers are the programs' own; no board, no window.
#include "readinglog.h"
#include "stationpublisher.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>

using namespace station;

namespace {

constexpr int Block = 24;
constexpr double RangeVolts = 4;

struct Station
{
    std::unique_ptr<StationPublisher> publisher;
    double phase = 0;
    int pass = 0;
    double blockSum = 0;
    std::optional<double> display;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Stations publishing varying voltmeter readings, for bench/classlesson.py.");
    parser.addHelpOption();
    const QCommandLineOption brokerOption("broker", "The broker's mqtt:// address.", "url");
    const QCommandLineOption stationsOption("stations", "Stations publishing (default 30).", "n", "30");
    const QCommandLineOption rateOption("rate", "Passes a second of each station (default 58).", "hz", "58");
    const QCommandLineOption secondsOption("seconds", "How long they publish (default 600).", "s", "600");
    const QCommandLineOption steadyOption("steady", "Every reading the same, as a constant input gives.");
    parser.addOptions({brokerOption, stationsOption, rateOption, secondsOption, steadyOption});
    parser.process(application);
    BrokerSettings settings;
    QString why;
    const std::optional<BrokerAddress> address = parseBrokerUrl(parser.value(brokerOption), why);
    if (!address) {
        std::fprintf(stderr, "station_class_feed: %s\n", qPrintable(why));
        return 2;
    }
    settings.address = *address;
    const int rate = parser.value(rateOption).toInt();
    const bool steady = parser.isSet(steadyOption);

    std::vector<Station> stations(size_t(parser.value(stationsOption).toInt()));
    std::mt19937 noise(2045);
    std::uniform_int_distribution<int> jitter(-2, 2);
    for (size_t i = 0; i < stations.size(); ++i) {
        stations[i].publisher = std::make_unique<StationPublisher>(
            settings, StationIdentity{QStringLiteral("banco-%1").arg(i + 1, 2, 10, QLatin1Char('0')), "rt2047", "bench",
                                      localTimeField()});
        stations[i].publisher->start();
        stations[i].phase = double(i) / double(stations.size()) * 2 * M_PI;
    }
    qint64 sent = 0;
    QTimer pace;
    pace.setTimerType(Qt::PreciseTimer);
    pace.setInterval(1000 / rate);
    QObject::connect(&pace, &QTimer::timeout, [&] {
        for (Station &station : stations) {
            const double seconds = double(station.pass) / rate;
            // A wave of 40 s over most of the converter's steps.
            const int byte = steady ? 123
                                    : std::clamp(int(std::lround(128 + 100 * std::sin(seconds * 2 * M_PI / 40 + station.phase)))
                                                     + jitter(noise),
                                                 0, 254);
            const double volts = byte * RangeVolts / 255;
            station.blockSum += volts;
            if (++station.pass % Block == 0) {
                station.display = std::round(station.blockSum / Block * 1000) / 1000;
                station.blockSum = 0;
            }
            MessageFields fields{{"time", localTimeField()}, {"seconds", seconds}, {"byte", byte},
                                 {"range_v", RangeVolts}, {"volts", volts}};
            if (station.display)
                fields.append({"display", *station.display});
            station.publisher->reading(fields);
            ++sent;
        }
    });
    pace.start();
    QTimer::singleShot(parser.value(secondsOption).toInt() * 1000, &application, [&] {
        pace.stop();
        for (Station &station : stations)
            station.publisher->finish();
        std::printf("%lld readings sent\n", qlonglong(sent));
        std::fflush(stdout);
        application.quit();
    });
    return application.exec();
}
