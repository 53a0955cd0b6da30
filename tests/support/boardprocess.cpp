/*
 * Runs the board program as a child process and turns its two output channels into lines and bytes
 * for the tests. start() must succeed first; after it, command() writes to the board, output()
 * collects standard output, and receivedBytes() and traceLines() both parse the trace from
 * standard error. Everything read is kept until the next start(), so each call returns the full
 * history and not just the news.
 */
#include "boardprocess.h"

#include <QDeadlineTimer>
#include <QFileInfo>

namespace station::test {

BoardProcess::~BoardProcess()
{
    // The process must end here, before the members go: the folder that holds its link is
    // destroyed ahead of the process object.
    stop();
}

bool BoardProcess::start(const QString &program, const QString &card, const QStringList &options)
{
    // A board started again (one per test function) replaces the last one and must not report its line or bytes.
    stop();
    m_devicePath.clear();
    m_lines.clear();
    m_partial.clear();
    m_trace.clear();
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    const QString link = m_linkDir.filePath(QStringLiteral("com"));
    m_process.start(program, QStringList{QStringLiteral("--card"), card, QStringLiteral("--link"), link} + options);
    if (!m_process.waitForStarted(5000))
        return false;
    const QDeadlineTimer deadline(10000);
    // The first line names the pseudo-terminal once the link to it is in place.
    while (m_devicePath.isEmpty() && !deadline.hasExpired()) {
        m_process.waitForReadyRead(100);
        if (!output().isEmpty() && QFileInfo(link).isSymLink())
            m_devicePath = link;
    }
    // Drops what was printed up to now, so output() begins after the line about the
    // pseudo-terminal.
    m_lines.clear();
    return !m_devicePath.isEmpty();
}

QStringList BoardProcess::output()
{
    m_partial += m_process.readAllStandardOutput();
    qsizetype newline = 0;
    // Only whole lines are taken. The rest waits in m_partial for the next call, as one read may
    // end in the middle of a line.
    while ((newline = m_partial.indexOf('\n')) >= 0) {
        m_lines << QString::fromUtf8(m_partial.left(newline)).trimmed();
        m_partial.remove(0, newline + 1);
    }
    return m_lines;
}

QList<int> BoardProcess::receivedBytes()
{
    m_trace += m_process.readAllStandardError();
    QList<int> bytes;
    for (const QByteArray &line : m_trace.split('\n')) {
        // Runs of spaces shrink to one, so the fields can be counted: time, direction, byte. For
        // "1204.167 rx 4 WRITE_A" the byte is 4.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 3 && fields.at(1) == "rx")
            bytes << fields.at(2).toInt();
    }
    return bytes;
}

QStringList BoardProcess::traceLines()
{
    // Adds to the same buffer as receivedBytes(), so neither method takes trace text away from the
    // other.
    m_trace += m_process.readAllStandardError();
    QStringList lines;
    for (const QByteArray &line : m_trace.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 3 && (fields.at(1) == "rx" || fields.at(1) == "tx"))
            lines << QString::fromUtf8(line);
    }
    return lines;
}

void BoardProcess::command(const QString &line)
{
    m_process.write((line + QLatin1Char('\n')).toUtf8());
    m_process.waitForBytesWritten(1000);
}

void BoardProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    // A board that ignores the polite request for five seconds is killed, so a test cannot hang on
    // it.
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

} // namespace station::test
