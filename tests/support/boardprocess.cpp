#include "boardprocess.h"

#include <QDeadlineTimer>

namespace station::test {

BoardProcess::~BoardProcess()
{
    stop();
}

bool BoardProcess::start(const QString &program, const QString &card, const QStringList &options)
{
    // A board started again (one per test function) replaces the last one and must not report its line or bytes.
    stop();
    m_ptyPath.clear();
    m_lines.clear();
    m_partial.clear();
    m_trace.clear();
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(program, QStringList{QStringLiteral("--card"), card} + options);
    if (!m_process.waitForStarted(5000))
        return false;
    const QDeadlineTimer deadline(10000);
    while (m_ptyPath.isEmpty() && !deadline.hasExpired()) {
        m_process.waitForReadyRead(100);
        for (const QString &line : output()) {
            const qsizetype at = line.indexOf(QLatin1String("/dev/"));
            if (m_ptyPath.isEmpty() && at >= 0)
                m_ptyPath = line.mid(at).section(QLatin1Char(' '), 0, 0);
        }
    }
    m_lines.clear();
    return !m_ptyPath.isEmpty();
}

QStringList BoardProcess::output()
{
    m_partial += m_process.readAllStandardOutput();
    qsizetype newline = 0;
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
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 3 && fields.at(1) == "rx")
            bytes << fields.at(2).toInt();
    }
    return bytes;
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
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

} // namespace station::test
