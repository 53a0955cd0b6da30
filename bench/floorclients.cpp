#include "floorclients.h"

#include "benchlink.h"
#include "floorresponder.h"

#include "operationabandoned.h"

#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace station::bench {

namespace {

// roundTrip() is false when its reply did not come.
template<typename RoundTrip>
Trips measure(RoundTrip roundTrip, int warmUp, int count, const std::function<void()> &afterWarmUp)
{
    Trips result;
    for (int i = 0; i < warmUp; ++i) {
        if (!roundTrip()) {
            result.failedAt = i;
            return result;
        }
    }
    afterWarmUp();
    result.trips.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        Trip trip;
        trip.sent = monotonicNs();
        const bool replied = roundTrip();
        trip.replied = monotonicNs();
        if (!replied) {
            result.failedAt = warmUp + i;
            result.trips.clear();
            return result;
        }
        result.trips.push_back(trip);
    }
    return result;
}

// A plain client: raw termios, a write of one byte, a blocking read of one byte (which gives up
// after the reply timeout).
class MinimalLine
{
public:
    explicit MinimalLine(const std::string &device)
        : m_fd(::open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC))
    {
        termios settings = {};
        if (m_fd < 0 || tcgetattr(m_fd, &settings) != 0)
            return;
        cfmakeraw(&settings);
        cfsetispeed(&settings, B2400);
        cfsetospeed(&settings, B2400);
        settings.c_cflag |= CLOCAL | CREAD;
        settings.c_cc[VMIN] = 0;
        settings.c_cc[VTIME] = ReplyTimeoutMs / 100;
        m_ready = tcsetattr(m_fd, TCSANOW, &settings) == 0 && tcflush(m_fd, TCIFLUSH) == 0;
    }
    ~MinimalLine()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    MinimalLine(const MinimalLine &) = delete;
    MinimalLine &operator=(const MinimalLine &) = delete;

    bool ready() const { return m_ready; }
    // False when the line failed or the reply did not come.
    bool roundTrip()
    {
        const std::uint8_t command = wire::byteOf(wire::Command::READ_A);
        if (::write(m_fd, &command, 1) != 1)
            return false;
        std::uint8_t reply = 0;
        ssize_t length = 0;
        do
            length = ::read(m_fd, &reply, 1);
        while (length < 0 && errno == EINTR);
        return length == 1;
    }

private:
    int m_fd;
    bool m_ready = false;
};

Trips minimalTrips(const std::string &device, int warmUp, int count, const std::function<void()> &afterWarmUp)
{
    MinimalLine line(device);
    if (!line.ready())
        return {{}, warmUp};
    return measure([&line] { return line.roundTrip(); }, warmUp, count, afterWarmUp);
}

Trips linkTrips(const std::string &device, int warmUp, int count, const std::function<void()> &afterWarmUp)
{
    try {
        Link link(QString::fromStdString(device));
        // One timer for the whole run, so that a round trip is the same as a program's: a tick that
        // finds no reply since the last one ends the wait.
        int replies = 0;
        int seenAtTick = -1;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (replies == seenAtTick)
                link.board.takeOverWaits();
            seenAtTick = replies;
        });
        watch.start(ReplyTimeoutMs);
        return measure(
            [&] {
                try {
                    link.board.sendByte(wire::byteOf(wire::Command::READ_A));
                    link.board.readReply();
                    ++replies;
                    return true;
                } catch (const OperationAbandoned &) {
                    return false;
                }
            },
            warmUp, count, afterWarmUp);
    } catch (const OperationAbandoned &) {
        return {{}, warmUp};
    }
}

} // namespace

Trips roundTrips(Client client, const std::string &device, int warmUp, int count,
                 const std::function<void()> &afterWarmUp)
{
    return client == Client::Minimal ? minimalTrips(device, warmUp, count, afterWarmUp)
                                     : linkTrips(device, warmUp, count, afterWarmUp);
}

} // namespace station::bench
