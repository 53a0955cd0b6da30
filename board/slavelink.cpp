/*
 * Puts a symbolic link at a path by renaming a temporary one over it, and takes it away on
 * destruction. m_placed is set only once the rename has succeeded, so an object whose place()
 * failed or was not called removes nothing.
 */
#include "slavelink.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace station::board {

SlaveLink::SlaveLink(QString path, QString target) : m_path(std::move(path)), m_target(std::move(target))
{
}

SlaveLink::~SlaveLink()
{
    // symLinkTarget() returns an absolute path, so the comparison needs m_target to be absolute
    // too.
    if (m_placed && QFile::symLinkTarget(m_path) == m_target)
        ::unlink(QFile::encodeName(m_path).constData());
}

bool SlaveLink::place(QString *error)
{
    // A link under a temporary name renamed over the path replaces an old one in one step.
    const QByteArray path = QFile::encodeName(m_path);
    const QByteArray temporary = path + ".new-" + QByteArray::number(::getpid());
    ::unlink(temporary.constData());
    // rename() replaces an old link itself, not what it points to; a directory at the path makes
    // it fail.
    if (::symlink(QFile::encodeName(m_target).constData(), temporary.constData()) != 0
        || std::rename(temporary.constData(), path.constData()) != 0) {
        *error = QStringLiteral("link %1: %2").arg(m_path, QString::fromLocal8Bit(std::strerror(errno)));
        ::unlink(temporary.constData());
        return false;
    }
    m_placed = true;
    return true;
}

} // namespace station::board
