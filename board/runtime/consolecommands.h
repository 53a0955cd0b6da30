#pragma once

#include "boardmodel.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace station::board {

// The lines typed on the board's standard input: the card's own commands and the board's
// help, ports and quit.
class ConsoleCommands
{
public:
    enum class Next { Continue, Quit };
    // What the board is to do wrong on the line now: lose the next reply, or send a stray byte.
    struct Mischief
    {
        enum class Kind { LoseNextReply, StrayByte };
        Kind kind;
        std::uint8_t byte = 0;
    };
    struct Outcome
    {
        Next next = Next::Continue;
        QString reply; // empty: nothing to print
        std::optional<Mischief> mischief;
    };

    explicit ConsoleCommands(BoardModel &model) : m_model(model) {}

    Outcome handle(const QString &line);
    QString help() const;

private:
    QString portsText() const;
    static Outcome mischief(const QString &keyword, const QString &line);

    BoardModel &m_model;
};

} // namespace station::board
