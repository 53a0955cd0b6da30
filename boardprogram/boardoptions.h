#pragma once

#include "boardserver.h"
#include "card.h"
#include "misbehaviour.h"

#include <QString>
#include <QStringList>

#include <memory>

class QCommandLineOption;
class QCommandLineParser;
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
    const Misbehaviour::Settings &misbehaviour() const { return m_misbehaviour; }
    // What the board is asked to do wrong, with the seed that repeats the run; empty when nothing.
    QString misbehaviourText() const;

private:
    std::optional<QString> parseMisbehaviour(const QCommandLineParser &parser, const QCommandLineOption &latency,
                                             const QCommandLineOption &lose, const QCommandLineOption &noise,
                                             const QCommandLineOption &seed);

    std::unique_ptr<Card> m_card;
    std::optional<QString> m_linkPath;
    Pacing m_pacing = Pacing::Immediate;
    Tracing m_tracing = Tracing::Off;
    Misbehaviour::Settings m_misbehaviour;
    enum class Misbehaving { No, Yes };
    Misbehaving m_misbehaving = Misbehaving::No;
};

} // namespace station::board
