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

private:
    QProcess m_process;
    QString m_slavePath;
};

// Processor seconds this process has used so far (user and system).
double ownCpuSeconds();

} // namespace station::bench
