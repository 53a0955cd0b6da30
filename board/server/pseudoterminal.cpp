/*
 * Opens a pseudo-terminal pair, makes the slave raw at 2400 baud and the master non-blocking, and
 * counts closings of the slave through inotify. open() stops at the first step that fails and
 * leaves the descriptors it already has in the members, where the destructor finds and closes
 * them. takeClosings() and discardUnread() work on those same descriptors, so they have an effect
 * only after open() has got that far.
 */
#include "pseudoterminal.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/inotify.h>
#endif

namespace station::board {

namespace {
// Reads errno, so it has to be called straight after the failed step, before another call can
// change it.
QString failure(const char *step)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(step), QString::fromLocal8Bit(std::strerror(errno)));
}
} // namespace

PseudoTerminal::~PseudoTerminal()
{
    if (m_closings >= 0)
        ::close(m_closings);
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
}

bool PseudoTerminal::open(QString *error)
{
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0) {
        *error = failure("posix_openpt");
        return false;
    }
    // The slave cannot be opened on Linux until the master has unlocked it, so this comes before
    // the open below.
    if (grantpt(m_master) != 0 || unlockpt(m_master) != 0) {
        *error = failure("grantpt/unlockpt");
        return false;
    }
    char name[128];
    if (ptsname_r(m_master, name, sizeof name) != 0) {
        *error = failure("ptsname_r");
        return false;
    }
    m_slavePath = QString::fromLocal8Bit(name);
    m_slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_slave < 0) {
        *error = failure("open of the slave");
        return false;
    }
    // Raw: no byte is translated, echoed or taken as a control character.
    termios settings = {};
    if (tcgetattr(m_slave, &settings) != 0) {
        *error = failure("tcgetattr");
        return false;
    }
    cfmakeraw(&settings);
    cfsetispeed(&settings, B2400);
    cfsetospeed(&settings, B2400);
    // CLOCAL ignores the modem control lines and CREAD lets the line receive.
    settings.c_cflag |= CLOCAL | CREAD;
    if (tcsetattr(m_slave, TCSANOW, &settings) != 0) {
        *error = failure("tcsetattr");
        return false;
    }
    // The flags already set are read back and kept; only O_NONBLOCK is added.
    if (fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK) != 0) {
        *error = failure("fcntl O_NONBLOCK");
        return false;
    }
#ifdef __linux__
    // Watched only after the board's own slave is open: its opening is no program's.
    m_closings = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_closings < 0 || inotify_add_watch(m_closings, name, IN_CLOSE_WRITE | IN_CLOSE_NOWRITE) < 0) {
        *error = failure("inotify on the slave");
        return false;
    }
#endif
    return true;
}

int PseudoTerminal::takeClosings()
{
    int count = 0;
#ifdef __linux__
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t length = ::read(m_closings, buffer, sizeof buffer);
        // The queue is read until it is empty, where the non-blocking read fails. With no watch
        // the read fails at once and the count is 0.
        if (length <= 0)
            break;
        for (ssize_t at = 0; at < length;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            if (event->mask & (IN_CLOSE_WRITE | IN_CLOSE_NOWRITE))
                ++count;
            // Records vary in length: a header, then len bytes of name. Stepping by the header
            // alone would misread the next record whenever a name is present.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
#endif
    return count;
}

void PseudoTerminal::discardUnread()
{
    // What the master writes is the slave's input, hence the input queue.
    tcflush(m_slave, TCIFLUSH);
}

} // namespace station::board
