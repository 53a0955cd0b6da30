#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace station::bench {

// A station-board process that the bench starts and ends itself.
class BenchBoard
{
public:
    explicit BenchBoard(const QStringList &arguments);
    ~BenchBoard();
    BenchBoard(const BenchBoard &) = delete;
    BenchBoard &operator=(const BenchBoard &) = delete;

    // The pseudo-terminal the board printed; empty when it did not start.
    const QString &slavePath() const { return m_slavePath; }
    // Processor seconds the board has used so far (user and system).
    double cpuSeconds() const;
    // Resident memory of the board now, in KiB.
    long residentKiB() const;

private:
    QProcess m_process;
    QString m_slavePath;
};

// Processor seconds this process has used so far (user and system).
double ownCpuSeconds();
// A field of /proc/PID/status such as "VmRSS" or "VmHWM", in KiB; 0 when it cannot be read.
long statusKiB(qint64 pid, const char *field);

} // namespace station::bench
