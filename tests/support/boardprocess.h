#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace station::test {

// A station-board process on a pseudo-terminal, for end-to-end tests.
class BoardProcess
{
public:
    BoardProcess() = default;
    BoardProcess(const BoardProcess &) = delete;
    BoardProcess &operator=(const BoardProcess &) = delete;
    ~BoardProcess();

    // Starts the board with the card and extra options; false when no pseudo-terminal was printed in time.
    bool start(const QString &program, const QString &card, const QStringList &options = {});
    // The path a program opens: a link to the board's pseudo-terminal that goes with the board, so that
    // a program reopening it after the board ended never reaches a recycled terminal of another test.
    QString devicePath() const { return m_devicePath; }
    // Lines the board printed after its pseudo-terminal, up to now.
    QStringList output();
    // Bytes the board took from the line, from its --trace log.
    QList<int> receivedBytes();
    // The byte lines of its --trace log ("    1204.167 rx   4  WRITE_A"), up to now.
    QStringList traceLines();
    // A command on the board's standard input.
    void command(const QString &line);
    // Ends the board: its side of the line closes.
    void stop();

private:
    QProcess m_process;
    QTemporaryDir m_linkDir;
    QString m_devicePath;
    QStringList m_lines;
    QByteArray m_partial;
    QByteArray m_trace;
};

} // namespace station::test
