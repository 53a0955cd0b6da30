#include "consoleoutput.h"

#include <QByteArray>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace station::board {

namespace {

// One of the console's streams, written without ever waiting for its reader: a paused terminal
// or a pipe nobody reads must not stop the line or the stop signals. A line that does not fit
// now is dropped and counted; the count is told when the stream takes lines again.
class ConsoleStream
{
public:
    explicit ConsoleStream(int stream) : m_fd(openWithoutWaiting(stream)) {}

    void write(const QString &line)
    {
        QByteArray text;
        if (m_cut)
            text += '\n';
        if (m_lost > 0)
            text += QStringLiteral("station-board: %1 lines of output lost: nobody read them").arg(m_lost).toLocal8Bit()
                + '\n';
        text += line.toLocal8Bit() + '\n';
        qsizetype written = 0;
        while (written < text.size()) {
            const ssize_t step = ::write(m_fd, text.constData() + written, size_t(text.size() - written));
            if (step > 0)
                written += step;
            else if (step < 0 && errno == EINTR)
                continue;
            else
                break;
        }
        if (written == text.size()) {
            m_lost = 0;
            m_cut = false;
            return;
        }
        ++m_lost;
        // A part went (a terminal takes what it has room for): what follows starts a line of its own.
        const qsizetype lineBreak = m_cut ? 1 : 0;
        if (written >= lineBreak)
            m_cut = written > lineBreak;
    }

private:
    // A description of the stream's own, so that not waiting is this board's alone and never that
    // of the shell or another program sharing the terminal or pipe; the stream itself where the
    // system offers none. A file keeps the stream: it never waits for a reader, and a description
    // of its own would write over what the shell writes to the file after the board.
    static int openWithoutWaiting(int stream)
    {
        struct stat status = {};
        if (::fstat(stream, &status) != 0 || !(S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode)))
            return stream;
        const QByteArray path = "/proc/self/fd/" + QByteArray::number(stream);
        const int own = ::open(path.constData(), O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        return own >= 0 ? own : stream;
    }

    int m_fd;
    qint64 m_lost = 0;
    bool m_cut = false;
};

ConsoleStream &standardOutput()
{
    static ConsoleStream stream(STDOUT_FILENO);
    return stream;
}

ConsoleStream &standardError()
{
    static ConsoleStream stream(STDERR_FILENO);
    return stream;
}

} // namespace

void printLine(const QString &line)
{
    standardOutput().write(line);
}

void printError(const QString &line)
{
    standardError().write(line);
}

} // namespace station::board
