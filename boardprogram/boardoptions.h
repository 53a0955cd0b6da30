#pragma once

#include "boardserver.h"
#include "card.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace station::board {

// station-board's command line: the card, the link to the slave, pacing, trace and window.
class BoardOptions
{
public:
    enum class Window { NotAsked, Asked };

    // Read from the raw arguments: the application object, made before the rest is parsed,
    // must know whether it is one for widgets.
    static Window windowIn(int argc, char *argv[]);

    // Nothing when the arguments are good, else what is wrong with them. --help and --version
    // are answered here and end the process.
    std::optional<QString> parse(const QStringList &arguments);

    // The card named, for the board to own.
    std::unique_ptr<Card> takeCard() { return std::move(m_card); }
    // Where to place a symbolic link to the slave, when asked for.
    const std::optional<QString> &linkPath() const { return m_linkPath; }
    Pacing pacing() const { return m_pacing; }
    Tracing tracing() const { return m_tracing; }

private:
    std::unique_ptr<Card> m_card;
    std::optional<QString> m_linkPath;
    Pacing m_pacing = Pacing::Immediate;
    Tracing m_tracing = Tracing::Off;
};

} // namespace station::board
