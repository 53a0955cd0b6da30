#include "clirun.h"

#include "clireport.h"
#include "digitalio.h"
#include "lineerror.h"
#include "powersupply.h"

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <thread>

namespace station::cli {

namespace {

volatile std::sig_atomic_t stopSignal = 0;

// Leaves a reply wait or a pause that a stop signal came in.
struct StopAsked
{
};

void askToStop(int signal)
{
    stopSignal = signal;
}

// The status a shell gives a process that a signal ended; a reader gone away counts as SIGPIPE.
constexpr int SignalStatusBase = 128;
constexpr int OutputGoneStatus = SignalStatusBase + 13;

// A stop asked for by a signal ends the run between readings, so that the line is closed (and its
// settings given back) rather than left as it was.
void catchStopSignals()
{
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif
    std::signal(SIGINT, askToStop);
    std::signal(SIGTERM, askToStop);
#ifdef SIGHUP
    std::signal(SIGHUP, askToStop);
#endif
}

// Waits until the deadline or a stop signal, looking for the signal at least every 50 ms.
void waitUntil(std::chrono::steady_clock::time_point deadline)
{
    constexpr auto Slice = std::chrono::milliseconds(50);
    while (!stopSignal) {
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero())
            return;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(left, Slice));
    }
}

// Nothing when the text went out, else the run's status: a reader gone away ends it as SIGPIPE
// would, silently; any other failure (a full disk, /dev/full) is told.
int print(const QByteArray &text)
{
    if (text.isEmpty())
        return 0;
    errno = 0;
    const size_t written = std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
    if (written == static_cast<size_t>(text.size()) && std::fflush(stdout) == 0)
        return 0;
    const int error = errno ? errno : EIO;
    if (error == EPIPE)
        return OutputGoneStatus;
    std::fprintf(stderr, "station-cli: cannot write the readings: %s\n", std::strerror(error));
    return 1;
}

// The readings of request, repeated as --every and --count ask.
int readRepeatedly(const Request &request, CardSession &session)
{
    const Report report(request.format);
    DigitalIO digital(session);
    Thermometer thermometer(session);
    Voltmeter voltmeter(session);
    if (const int failed = print(report.header(request.action)))
        return failed;
    PassClock clock;
    clock.start();
    const auto interval = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(request.everySeconds.value_or(0)));
    auto next = std::chrono::steady_clock::now();
    for (long long taken = 0; !request.count || taken < *request.count; ++taken) {
        if (taken > 0) {
            // Readings start an interval apart; one that took longer is followed at once.
            next = std::max(next + interval, std::chrono::steady_clock::now());
            waitUntil(next);
        }
        if (stopSignal)
            break;
        QByteArray line;
        const PassStamp stamp = clock.taken();
        switch (request.action) {
        case Action::DigitalRead:
            line = report.switches(stamp, digital.read());
            break;
        case Action::Temperature:
            line = report.temperature(stamp, thermometer.read(request.samples));
            break;
        case Action::Volts:
            line = report.volts(stamp, request.rangeScale ? voltmeter.read(*request.rangeScale) : voltmeter.read());
            break;
        default:
            break;
        }
        if (const int failed = print(line))
            return failed;
    }
    return stopSignal ? SignalStatusBase + stopSignal : 0;
}

void writeOnce(const Request &request, CardSession &session)
{
    switch (request.action) {
    case Action::DigitalWrite:
        DigitalIO(session).write(request.value);
        break;
    case Action::Lamps:
        Lamps(session).lamps(request.value);
        break;
    case Action::Digit:
        Lamps(session).digit(request.value, request.point);
        break;
    case Action::Show:
        Lamps(session).show(request.value);
        break;
    case Action::Relay:
        Thermometer(session).relay(request.value == 1 ? RelaySwitch::On : RelaySwitch::Off);
        break;
    case Action::Supply:
        PowerSupply(session).set(request.value);
        break;
    default:
        break;
    }
}

} // namespace

int run(const Request &request)
{
    catchStopSignals();
    try {
        CardSession session(request.line, request.replyTimeout);
        session.setInterruption([] {
            if (stopSignal)
                throw StopAsked();
        });
        if (!isRead(request.action)) {
            writeOnce(request, session);
            return 0;
        }
        return readRepeatedly(request, session);
    } catch (const LineError &error) {
        std::fprintf(stderr, "station-cli: %s\n", error.what());
        return LineFaultStatus;
    } catch (const StopAsked &) {
        return SignalStatusBase + stopSignal;
    }
}

} // namespace station::cli
