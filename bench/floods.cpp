#include "floods.h"

#include "benchboard.h"
#include "benchlink.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace station::bench {

namespace {

constexpr int SampleMs = 50;
// A flood that grows its receiver beyond this is stopped early: the goal is missed by far already.
constexpr long CeilingKiB = 512 * 1024;

// Writes chunks of one byte value to fd for as long as it takes them, until stopped.
class Streamer
{
public:
    Streamer(int fd, char value) : m_thread([this, fd, value] { stream(fd, value); }) {}
    ~Streamer() { stop(); }
    // Ends the stream; returns the bytes written.
    long long stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_written;
    }

private:
    void stream(int fd, char value)
    {
        const QByteArray chunk(64 * 1024, value);
        while (!m_stop) {
            pollfd ready{fd, POLLOUT, 0};
            if (::poll(&ready, 1, 100) <= 0)
                continue;
            const ssize_t written = ::write(fd, chunk.constData(), static_cast<size_t>(chunk.size()));
            if (written > 0)
                m_written += written;
            else if (written < 0 && errno != EAGAIN)
                return;
        }
    }

    std::atomic<bool> m_stop = false;
    std::atomic<long long> m_written = 0;
    std::thread m_thread;
};

// Runs the event loop for duration, sampling resident memory; returns the peak.
long peakWhile(std::chrono::seconds duration, const std::function<long()> &resident)
{
    const long start = resident();
    long peak = start;
    QEventLoop loop;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, &loop, [&] {
        peak = std::max(peak, resident());
        if (peak - start > CeilingKiB)
            loop.quit();
    });
    sampler.start(SampleMs);
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec();
    return std::max(peak, resident());
}

long ownResidentKiB()
{
    return statusKiB(QCoreApplication::applicationPid(), "VmRSS");
}

} // namespace

FloodFigures programUnderFlood(std::chrono::seconds duration)
{
    FloodFigures figures;
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
        return figures;
    {
        Link link(QFile::decodeName(::ptsname(master)));
        figures.started = link.board.PortOpen();
        figures.startKiB = ownResidentKiB();
        Streamer streamer(master, char(0x55));
        figures.peakKiB = peakWhile(duration, ownResidentKiB);
        figures.bytesTaken = streamer.stop();
    }
    ::close(master);
    return figures;
}

FloodFigures boardUnderSilentClient(const QStringList &arguments, std::chrono::seconds duration)
{
    FloodFigures figures;
    BenchBoard board(arguments);
    if (board.slavePath().isEmpty())
        return figures;
    const int line = ::open(QFile::encodeName(board.slavePath()).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (line < 0)
        return figures;
    termios raw{};
    ::tcgetattr(line, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(line, TCSANOW, &raw);
    figures.started = true;
    figures.startKiB = board.residentKiB();
    {
        Streamer streamer(line, char(2)); // READ_A
        figures.peakKiB = peakWhile(duration, [&board] { return board.residentKiB(); });
        figures.bytesTaken = streamer.stop();
    }
    ::close(line);
    return figures;
}

} // namespace station::bench
