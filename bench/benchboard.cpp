#include "benchboard.h"

#include <QDir>
#include <QFile>

#include <sys/resource.h>
#include <unistd.h>

namespace station::bench {

namespace {
constexpr int StartWait = 10000; // ms
const QString Prefix = QStringLiteral("station-board: ");
} // namespace

BenchBoard::BenchBoard(const QStringList &arguments)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(STATION_BOARD_PROGRAM), arguments);
    if (m_process.waitForStarted(StartWait) && (m_process.canReadLine() || m_process.waitForReadyRead(StartWait))) {
        const QString first = QString::fromLocal8Bit(m_process.readLine()).trimmed();
        if (first.startsWith(Prefix))
            m_slavePath = first.mid(Prefix.size());
    }
}

BenchBoard::~BenchBoard()
{
    m_process.terminate();
    if (!m_process.waitForFinished(StartWait))
        m_process.kill();
}

double BenchBoard::cpuSeconds() const
{
    // The scheduler's nanoseconds on a processor, of every thread (the first field of each
    // /proc/PID/task/TID/schedstat): the clock ticks of /proc/PID/stat are too coarse for a pass.
    const QString tasks = QStringLiteral("/proc/%1/task").arg(m_process.processId());
    double seconds = 0.0;
    for (const QString &task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks + QLatin1Char('/') + task + QStringLiteral("/schedstat"));
        if (stat.open(QIODevice::ReadOnly))
            seconds += stat.readAll().split(' ').value(0).toDouble() / 1e9;
    }
    return seconds;
}

long BenchBoard::residentKiB() const
{
    return statusKiB(m_process.processId(), "VmRSS");
}

long statusKiB(qint64 pid, const char *field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

double ownCpuSeconds()
{
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

} // namespace station::bench
