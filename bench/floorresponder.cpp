/*
 * Plays a paced board for READ_A in a forked child, and measures how late plain sleeps wake. The
 * constructor maps the stamps, opens the pseudo-terminal pair and forks, in that order, so that
 * both processes share the mapping. The child then stays in respond() until its read ends, its
 * write fails or SIGTERM arrives; the parent keeps the slave path and the pid. The child fills the
 * stamps, and the atomic count tells the parent how far they reach.
 */
#include "floorresponder.h"

#include "protocol.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <new>
#include <optional>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace station::bench {

std::int64_t monotonicNs()
{
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

void sleepUntil(std::int64_t moment)
{
    const timespec at = {static_cast<time_t>(moment / 1000000000), static_cast<long>(moment % 1000000000)};
    // The moment is absolute, so sleeping again after a signal keeps the same end and adds no
    // delay.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
}

namespace {

// Well above this machine's usual lateness of a sleep; the spin costs this much processor time.
constexpr std::int64_t SpinLeadNs = 500000;

void wakeAt(std::int64_t moment, Wake wake)
{
    if (wake == Wake::Straight) {
        sleepUntil(moment);
        return;
    }
    // A moment less than SpinLeadNs away makes this sleep return at once, and the spin covers all
    // that is left.
    sleepUntil(moment - SpinLeadNs);
    while (monotonicNs() < moment) {
    }
}

[[noreturn]] void respond(int master, Wake wake, ResponderStamps &stamps)
{
    // The child holds the slave open itself, so its read would not end with the parent; this
    // signal keeps it from outliving a parent that dies without running the destructor.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    prctl(PR_SET_TIMERSLACK, 1UL);
    std::int64_t receiveFree = 0; // each direction of the line carries one byte at a time
    std::int64_t sendFree = 0;
    bool argumentNext = false;
    for (;;) {
        std::uint8_t byte = 0;
        const ssize_t length = ::read(master, &byte, 1);
        const std::int64_t arrival = monotonicNs();
        if (length < 0 && errno == EINTR)
            continue;
        if (length != 1)
            _exit(0);
        // Bytes read back to back queue on the line: a non-read command, its argument and a READ_A
        // all read at 0 are received after 1, 2 and 3 byte times, and the reply is due after 4.
        receiveFree = std::max(receiveFree, arrival) + ByteTimeNs;
        const bool command = !argumentNext;
        const std::optional<wire::Command> read = wire::commandOf(byte);
        // The byte after a command with an argument is data, so one that happens to equal READ_A
        // gets no reply.
        argumentNext = command && read && wire::takesArgument(*read);
        if (!command || !read || !wire::isRead(*read))
            continue;
        sendFree = std::max(sendFree, receiveFree) + ByteTimeNs;
        wakeAt(sendFree, wake);
        const std::int64_t woke = monotonicNs();
        const int index = stamps.answered.load();
        if (index < ResponderStamps::Capacity) {
            stamps.arrival[index] = arrival;
            stamps.due[index] = sendFree;
            stamps.woke[index] = woke;
        }
        // Stored after the entry is filled and before the reply goes out, so a client that has its
        // reply finds the stamps complete. The count goes on past Capacity while the entries stop
        // there.
        stamps.answered.store(index + 1);
        const std::uint8_t reply = 0;
        if (::write(master, &reply, 1) != 1)
            _exit(1);
    }
}

// A raw pseudo-terminal pair at 2400 baud; false (and nothing left open) when a step fails.
bool openRawPair(int &master, int &slave, std::string &slavePath)
{
    master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char name[128];
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 || ptsname_r(master, name, sizeof name) != 0) {
        if (master >= 0)
            ::close(master);
        return false;
    }
    slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios settings = {};
    if (slave >= 0 && tcgetattr(slave, &settings) == 0) {
        cfmakeraw(&settings);
        cfsetispeed(&settings, B2400);
        cfsetospeed(&settings, B2400);
        settings.c_cflag |= CLOCAL | CREAD;
        if (tcsetattr(slave, TCSANOW, &settings) == 0) {
            slavePath = name;
            return true;
        }
    }
    if (slave >= 0)
        ::close(slave);
    ::close(master);
    return false;
}

} // namespace

MinimalResponder::MinimalResponder(Wake wake)
{
    void *shared = mmap(nullptr, sizeof(ResponderStamps), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED)
        return;
    m_stamps = new (shared) ResponderStamps;
    int master = -1;
    int slave = -1; // the responder holds it, so that a client's closing never ends its reads
    std::string path;
    if (!openRawPair(master, slave, path))
        return;
    m_pid = fork();
    if (m_pid == 0)
        respond(master, wake, *m_stamps);
    ::close(master);
    ::close(slave);
    // Set only once the fork succeeded, so a non-empty path also means that m_stamps is mapped.
    if (m_pid > 0)
        m_slavePath = path;
}

MinimalResponder::~MinimalResponder()
{
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    if (m_stamps)
        munmap(m_stamps, sizeof(ResponderStamps));
}

std::vector<double> sleepLateness(int count)
{
    prctl(PR_SET_TIMERSLACK, 1UL);
    std::vector<double> lateness;
    for (int i = 0; i < count; ++i) {
        const std::int64_t moment = monotonicNs() + 2 * ByteTimeNs;
        sleepUntil(moment);
        lateness.push_back(double(monotonicNs() - moment));
    }
    prctl(PR_SET_TIMERSLACK, 0UL); // 0: the thread's default again
    return lateness;
}

} // namespace station::bench
