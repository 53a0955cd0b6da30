#pragma once

#include <QString>

namespace station::board {

// A pseudo-terminal in raw mode: the board holds the master, the programs open the slave.
// The board also keeps a slave descriptor of its own, so that the line stays up and the
// master never reports a hang-up while no program has the slave open; a program's closing of
// the slave is seen through a watch on its path instead (Linux; elsewhere it is not seen).
class PseudoTerminal
{
public:
    PseudoTerminal() = default;
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    // False with *error telling why.
    bool open(QString *error);
    int masterFd() const { return m_master; }
    const QString &slavePath() const { return m_slavePath; }
    // Readable when a program has closed the slave since the last takeClosings(); -1 when not watched.
    int closingsFd() const { return m_closings; }
    // How many times the slave was closed since the last call.
    int takeClosings();
    // Drops what the board wrote that no program has read.
    void discardUnread();

private:
    int m_master = -1;
    int m_slave = -1;
    int m_closings = -1;
    QString m_slavePath;
};

} // namespace station::board
