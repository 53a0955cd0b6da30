// The class's messages under load: stations publishing readings at a pass rate through one real
// mosquitto to the teacher's client. Says the messages lost, the time from a reading's stamp to
// its arrival, what a pass pays to hand its message over, and the process's CPU per message.
#include "brokerclient.h"
#include "classboard.h"
#include "classtopics.h"
#include "readinglog.h"
#include "stationpublisher.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <ctime>
#include <memory>
#include <sys/resource.h>

using namespace station;

namespace {

double threadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e9 + double(now.tv_nsec);
}

double processCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

int freePort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

// Handles events until done() holds or ms have passed, sleeping between them.
void waitUntil(const std::function<bool()> &done, int ms)
{
    QElapsedTimer waited;
    waited.start();
    QTimer wake;
    wake.start(20);
    while (!done() && waited.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(std::min(values.size() - 1, size_t(fraction * double(values.size()))));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption stationsOption("stations", "Stations publishing (default 30).", "n", "30");
    const QCommandLineOption rateOption("rate", "Passes a second of each station (default 40).", "hz", "40");
    const QCommandLineOption secondsOption("seconds", "How long the stations publish (default 20).", "s", "20");
    parser.addOptions({stationsOption, rateOption, secondsOption});
    parser.process(application);
    const int stations = parser.value(stationsOption).toInt();
    const int rate = parser.value(rateOption).toInt();
    const int seconds = parser.value(secondsOption).toInt();

    QTemporaryDir dir;
    const int port = freePort();
    QFile config(dir.filePath("mosquitto.conf"));
    config.open(QIODevice::WriteOnly);
    config.write("listener " + QByteArray::number(port) + " 127.0.0.1\nallow_anonymous true\nmax_queued_messages 100000\n");
    config.close();
    QProcess broker;
    broker.setProcessChannelMode(QProcess::ForwardedChannels);
    broker.start("mosquitto", {"-c", config.fileName()});
    for (int tries = 0; tries < 100; ++tries) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, quint16(port));
        if (probe.waitForConnected(100))
            break;
    }
    BrokerSettings settings;
    QString why;
    settings.address = *parseBrokerUrl(QStringLiteral("mqtt://127.0.0.1:%1").arg(port), why);

    ClassBoard board;
    std::vector<double> latencies;
    qint64 received = 0;
    BrokerClient teacher(settings, "bench-teacher");
    teacher.addSubscription(ClassTopicPattern);
    QObject::connect(&teacher, &BrokerClient::messageArrived, [&](const QByteArray &topic, const QByteArray &payload, Retain retained) {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        const TileState *tile = board.take(topic, payload, now, retained);
        if (!tile || !topic.endsWith("/reading"))
            return;
        ++received;
        const QDateTime stamp = QDateTime::fromString(tile->latest.value("time").toString(), Qt::ISODateWithMs);
        latencies.push_back(double(now - stamp.toMSecsSinceEpoch()));
    });
    bool teacherReady = false;
    QObject::connect(&teacher, &BrokerClient::connected, [&] { teacherReady = true; });
    teacher.start();
    waitUntil([&] { return teacherReady; }, 10000);

    std::vector<std::unique_ptr<StationPublisher>> publishers;
    for (int i = 0; i < stations; ++i) {
        publishers.push_back(std::make_unique<StationPublisher>(
            settings, StationIdentity{QStringLiteral("banco-%1").arg(i + 1), "rt2047", "bench", localTimeField()}));
        publishers.back()->start();
    }
    const double cpuBefore = processCpuMs();
    double handOverNs = 0;
    qint64 sent = 0;
    QTimer pace;
    pace.setTimerType(Qt::PreciseTimer);
    pace.setInterval(1000 / rate);
    QObject::connect(&pace, &QTimer::timeout, [&] {
        for (auto &publisher : publishers) {
            const MessageFields fields{{"time", localTimeField()}, {"seconds", 1.25}, {"byte", 123},
                                       {"range_v", 4}, {"volts", 1.92941176470588}, {"display", 1.929}};
            const double before = threadCpuNs();
            publisher->reading(fields);
            handOverNs += threadCpuNs() - before;
            ++sent;
        }
    });
    pace.start();
    waitUntil([] { return false; }, seconds * 1000);
    pace.stop();
    for (auto &publisher : publishers)
        publisher->finish();
    waitUntil([&] { return received >= sent; }, 10000);
    const double cpu = processCpuMs() - cpuBefore;
    qint64 lost = 0;
    for (const TileState *tile : board.tiles())
        lost += tile->lost;
    std::printf("stations %d at %d passes/s for %d s: %lld readings sent, %lld received, %lld lost (gaps in seq)\n",
                stations, rate, seconds, qlonglong(sent), qlonglong(received), qlonglong(lost));
    std::printf("stamp to arrival: median %.0f ms, p99 %.0f ms, max %.0f ms\n", percentile(latencies, 0.5),
                percentile(latencies, 0.99), percentile(latencies, 1.0));
    std::printf("a pass hands its message over in %.1f us of its thread's CPU\n", handOverNs / double(sent) / 1e3);
    std::printf("process CPU (stations' publishers and the teacher's client): %.1f us a message, %.1f%% of a core\n",
                cpu * 1e3 / double(sent), cpu / (seconds * 10.0));
    teacher.closeConnection();
    broker.terminate();
    broker.waitForFinished(3000);
    return lost == 0 && received >= sent ? 0 : 1;
}
