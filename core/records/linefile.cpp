#include "linefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <io.h>
#endif

namespace station {

namespace {

#ifdef Q_OS_UNIX
// The cause of a failed write, as the window tells it.
QString writeFailureText(int error)
{
    switch (error) {
    case ENOSPC:
        return QStringLiteral("disco pieno");
#ifdef EDQUOT
    case EDQUOT:
        return QStringLiteral("quota del disco esaurita");
#endif
    case EPIPE:
        return QStringLiteral("nessuno legge più l'uscita");
    case EAGAIN:
        return QStringLiteral("chi legge l'uscita non tiene il passo");
    case EFBIG:
        return QStringLiteral("file troppo grande");
    default:
        return qt_error_string(error);
    }
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the program was handed this file as its own standard output or error (/dev/stdout).
bool isStandardStream(const struct stat &file)
{
    for (const int stream : {STDOUT_FILENO, STDERR_FILENO}) {
        struct stat info {};
        if (::fstat(stream, &info) == 0 && sameFile(info, file))
            return true;
    }
    return false;
}

bool leadsThroughLink(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return !canonical.isEmpty() && canonical != QDir::cleanPath(info.absoluteFilePath());
}
#endif

} // namespace

LineFile::LineFile(QString path, QObject *parent)
    : QIODevice(parent), m_path(std::move(path)), m_encodedPath(QFile::encodeName(m_path))
{
}

LineFile::~LineFile()
{
    close();
}

LineFile::Opening LineFile::open(Start start)
{
    close();
    const QByteArray &name = m_encodedPath;
#ifdef Q_OS_UNIX
    // Without blocking: a FIFO with no reader fails at once instead of waiting for one, and a
    // reader that stops reading costs lines, never the program's time. Appending always: two
    // programs share one file, and a file emptied under the program gets no hole.
    const int descriptor = ::open(name.constData(),
                                  O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC
                                      | (m_links == Links::None ? O_NOFOLLOW : 0),
                                  0666);
    if (descriptor < 0) {
        if (errno == ELOOP && m_links == Links::None)
            return refuse(QStringLiteral("it is a link, and no link is followed here"));
        if (errno == ENXIO)
            return refuse(QStringLiteral("nobody reads the FIFO; start its reader first"));
        setErrorString(qt_error_string(errno));
        return Opening::Unwritable;
    }
    struct stat info {};
    ::fstat(descriptor, &info);
    // Checked on what was opened, before anything is written to it.
    if (S_ISREG(info.st_mode) && info.st_uid != ::geteuid() && leadsThroughLink(m_path) && !isStandardStream(info)) {
        ::close(descriptor);
        return refuse(QStringLiteral("it is a link to a file of another user; name the file itself"));
    }
    if (start == Start::Empty && S_ISREG(info.st_mode) && ::ftruncate(descriptor, 0) != 0) {
        const int error = errno;
        ::close(descriptor);
        setErrorString(qt_error_string(error));
        return Opening::Unwritable;
    }
    m_regular = S_ISREG(info.st_mode);
    m_device = quint64(info.st_dev);
    m_inode = quint64(info.st_ino);
#else
    const int descriptor = ::_open(name.constData(), _O_WRONLY | _O_CREAT | _O_BINARY
                                                         | (start == Start::Empty ? _O_TRUNC : _O_APPEND),
                                   _S_IREAD | _S_IWRITE);
    if (descriptor < 0) {
        setErrorString(qt_error_string(errno));
        return Opening::Unwritable;
    }
    m_regular = true;
#endif
    m_descriptor = descriptor;
    m_cut = false;
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    return Opening::Opened;
}

LineFile::Opening LineFile::refuse(const QString &why)
{
    setErrorString(why);
    return Opening::Refused;
}

void LineFile::close()
{
    if (m_descriptor >= 0) {
#ifdef Q_OS_UNIX
        ::close(m_descriptor);
#else
        ::_close(m_descriptor);
#endif
    }
    m_descriptor = -1;
    QIODevice::close();
}

LineFile::OnDisk LineFile::onDisk() const
{
#ifdef Q_OS_UNIX
    if (m_descriptor < 0 || !m_regular)
        return OnDisk::Same;
    struct stat atPath {};
    if (::stat(m_encodedPath.constData(), &atPath) != 0)
        return errno == ENOENT ? OnDisk::Gone : OnDisk::Same;
    // Held open, the file keeps its inode, which no other file can then take: the file at the
    // path is the one opened while device and inode agree, and its size is that file's.
    if (quint64(atPath.st_dev) != m_device || quint64(atPath.st_ino) != m_inode)
        return OnDisk::Replaced;
    return atPath.st_size == 0 ? OnDisk::Emptied : OnDisk::Same;
#else
    return OnDisk::Same;
#endif
}

qint64 LineFile::writeData(const char *data, qint64 length)
{
#ifdef Q_OS_UNIX
    // Copied only to put the line break after a cut before it.
    const QByteArray line = m_cut ? QByteArray(1, '\n') + QByteArray(data, length) : QByteArray::fromRawData(data, length);
    qint64 written = 0;
    int error = 0;
    while (written < line.size()) {
        const ssize_t step = ::write(m_descriptor, line.constData() + written, size_t(line.size() - written));
        if (step > 0) {
            written += step;
        } else if (step < 0 && errno == EINTR) {
            continue;
        } else {
            error = step < 0 ? errno : ENOSPC; // a write that takes nothing: no room left
            break;
        }
    }
    if (written == line.size()) {
        m_cut = false;
        return length;
    }
    // Take back the part of the line that went, so that the next line is not glued to it.
    if (written > 0) {
        struct stat info {};
        const off_t end = ::lseek(m_descriptor, 0, SEEK_CUR);
        if (m_regular && end >= written && ::fstat(m_descriptor, &info) == 0 && info.st_size == end)
            m_cut = ::ftruncate(m_descriptor, end - written) != 0;
        else
            m_cut = true;
    }
    setErrorString(writeFailureText(error));
    return -1;
#else
    const int written = ::_write(m_descriptor, data, unsigned(length));
    if (written == length)
        return length;
    if (written > 0)
        ::_chsize_s(m_descriptor, ::_lseeki64(m_descriptor, 0, SEEK_CUR) - written);
    setErrorString(written >= 0 ? QStringLiteral("disco pieno") : qt_error_string(errno));
    return -1;
#endif
}

} // namespace station
