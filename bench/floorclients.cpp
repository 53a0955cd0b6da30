#include "floorclients.h"

#include "benchlink.h"
#include "floorresponder.h"

#include "link/operationabandoned.h"

#include <cerrno>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace station::bench {

namespace {

template<typename RoundTrip>
std::vector<Trip> measure(RoundTrip roundTrip, int warmUp, int count, const std::function<void()> &afterWarmUp)
{
    for (int i = 0; i < warmUp; ++i)
        roundTrip();
    afterWarmUp();
    std::vector<Trip> trips;
    trips.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        Trip trip;
        trip.sent = monotonicNs();
        roundTrip();
        trip.replied = monotonicNs();
        trips.push_back(trip);
    }
    return trips;
}

// A plain client: raw termios, a write of one byte, a blocking read of one byte.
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
        settings.c_cc[VMIN] = 1;
        settings.c_cc[VTIME] = 0;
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
    // False when the line failed.
    bool roundTrip()
    {
        const std::uint8_t command = READ_A;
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

std::vector<Trip> minimalTrips(const std::string &device, int warmUp, int count,
                               const std::function<void()> &afterWarmUp)
{
    MinimalLine line(device);
    if (!line.ready())
        return {};
    bool failed = false;
    auto trips = measure([&] { failed = !line.roundTrip() || failed; }, warmUp, count, afterWarmUp);
    return failed ? std::vector<Trip>() : trips;
}

std::vector<Trip> linkTrips(const std::string &device, int warmUp, int count, const std::function<void()> &afterWarmUp)
{
    try {
        Link link(QString::fromStdString(device));
        return measure(
            [&link] {
                link.board.sendByte(READ_A);
                link.board.readReply();
            },
            warmUp, count, afterWarmUp);
    } catch (const OperationAbandoned &) {
        return {};
    }
}

} // namespace

std::vector<Trip> roundTrips(Client client, const std::string &device, int warmUp, int count,
                             const std::function<void()> &afterWarmUp)
{
    return client == Client::Minimal ? minimalTrips(device, warmUp, count, afterWarmUp)
                                     : linkTrips(device, warmUp, count, afterWarmUp);
}

} // namespace station::bench
