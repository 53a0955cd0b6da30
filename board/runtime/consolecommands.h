#pragma once

#include "boardmodel.h"

#include <QString>

namespace station::board {

// The lines typed on the board's standard input: the card's own commands and the board's
// help, ports and quit.
class ConsoleCommands
{
public:
    enum class Next { Continue, Quit };
    struct Outcome
    {
        Next next = Next::Continue;
        QString reply; // empty: nothing to print
    };

    explicit ConsoleCommands(BoardModel &model) : m_model(model) {}

    Outcome handle(const QString &line);
    QString help() const;

private:
    QString portsText() const;

    BoardModel &m_model;
};

} // namespace station::board
