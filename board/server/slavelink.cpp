/*
 * Places a symbolic link to a slave at a fixed path without taking the path from a live owner.
 * place() first locks the board's own slave, then looks at the path: a free one gets the link
 * directly, and an existing link goes to replace(), which asks holderOf() whether the old slave is
 * in use. The lock is the sign boards read from each other, so m_claim stays open for the life of
 * the object.
 */
#include "slavelink.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace station::board {

namespace {

QString systemError(const QString &path)
{
    return QStringLiteral("link %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
}

// The target of the symbolic link at path, or an empty string.
QString linkTarget(const QByteArray &path)
{
    char target[4096];
    const ssize_t length = ::readlink(path.constData(), target, sizeof target);
    return length > 0 ? QFile::decodeName(QByteArray(target, static_cast<qsizetype>(length))) : QString();
}

// O_NOCTTY keeps the slave from becoming the controlling terminal of the process.
int openSlave(const QString &slave)
{
    return ::open(QFile::encodeName(slave).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

} // namespace

SlaveLink::SlaveLink(QString path, QString target) : m_path(std::move(path)), m_target(std::move(target))
{
}

SlaveLink::~SlaveLink()
{
    const QByteArray path = QFile::encodeName(m_path);
    // The link goes while the lock is still held, so until then holderOf() in another board
    // reports this slave as taken. A link that now leads elsewhere stays.
    if (m_placed && linkTarget(path) == m_target)
        ::unlink(path.constData());
    if (m_claim >= 0)
        ::close(m_claim);
}

SlaveLink::Placement SlaveLink::place(QString *error)
{
    // Locked before the link appears, so that another board cannot find the link while its slave
    // still looks abandoned.
    if (!claimTarget(error))
        return Placement::Failed;
    const QByteArray path = QFile::encodeName(m_path);
    struct stat status = {};
    // lstat() looks at the link itself. With stat(), a link whose slave is gone would give ENOENT
    // and pass for a free path.
    if (::lstat(path.constData(), &status) != 0) {
        if (errno != ENOENT) {
            *error = systemError(m_path);
            return Placement::Failed;
        }
        // symlink() never overwrites: if something has appeared at the path since the look above,
        // it fails with EEXIST.
        if (::symlink(QFile::encodeName(m_target).constData(), path.constData()) != 0) {
            *error = systemError(m_path);
            return Placement::Failed;
        }
        m_placed = true;
        return Placement::Placed;
    }
    if (!S_ISLNK(status.st_mode)) {
        *error = QStringLiteral("link %1: something that is not a symbolic link stands there; it is left as it is").arg(m_path);
        return Placement::Refused;
    }
    return replace(linkTarget(path), error);
}

bool SlaveLink::claimTarget(QString *error)
{
    m_claim = openSlave(m_target);
    // LOCK_NB makes a slave locked by someone else an error at once instead of a wait. A
    // descriptor opened here stays in m_claim even when the lock fails, and the destructor closes
    // it.
    if (m_claim < 0 || ::flock(m_claim, LOCK_EX | LOCK_NB) != 0) {
        *error = QStringLiteral("%1: %2").arg(m_target, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}

SlaveLink::Placement SlaveLink::replace(const QString &old, QString *error)
{
    // This must come before holderOf(), which opens the slave anew and would take the lock in
    // m_claim for another board's.
    if (old == m_target) { // a killed board's pseudo-terminal, now ours
        m_placed = true;
        return Placement::Placed;
    }
    if (!old.startsWith(QLatin1String("/dev/pts/"))) {
        *error = QStringLiteral("link %1: it points to %2, not to a board's pseudo-terminal; it is left as it is").arg(m_path, old);
        return Placement::Refused;
    }
    switch (holderOf(old)) {
    case Holder::Board:
        *error = QStringLiteral("link %1: another station-board holds it (%2)").arg(m_path, old);
        return Placement::Refused;
    case Holder::Program:
        *error = QStringLiteral("link %1: a program holds %2 for itself; it is left as it is").arg(m_path, old);
        return Placement::Refused;
    case Holder::Nobody:
        break;
    }
    // A new link under a temporary name renamed over the old one replaces it in one step.
    const QByteArray path = QFile::encodeName(m_path);
    // The process number keeps boards apart: for path /tmp/board and process 1234 the name is
    // /tmp/board.new-1234. It lies in the same directory because rename() cannot cross file
    // systems.
    const QByteArray temporary = path + ".new-" + QByteArray::number(::getpid());
    ::unlink(temporary.constData());
    if (::symlink(QFile::encodeName(m_target).constData(), temporary.constData()) != 0
        || std::rename(temporary.constData(), path.constData()) != 0) {
        *error = systemError(m_path);
        ::unlink(temporary.constData());
        return Placement::Failed;
    }
    m_placed = true;
    return Placement::Placed;
}

SlaveLink::Holder SlaveLink::holderOf(const QString &slave)
{
    const int fd = openSlave(slave);
    if (fd < 0) {
        // Gone, or another user's terminal: no board of ours. Held exclusively: someone's in it.
        return errno == EBUSY ? Holder::Program : Holder::Nobody;
    }
    // A shared lock is enough to collide with a board's exclusive one, and two boards asking at
    // the same moment do not take each other for the holder. Closing the descriptor gives the lock
    // back.
    const bool locked = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return locked ? Holder::Board : Holder::Nobody;
}

} // namespace station::board
