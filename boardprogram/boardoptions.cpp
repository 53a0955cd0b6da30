#include "boardoptions.h"

#include "cardregistry.h"

#include <QCommandLineParser>

#include <cstring>
#include <random>
#include <utility>

namespace station::board {

namespace {
const QString DefaultCard = cardName(Program::RT2049);

std::optional<int> perThousand(const QString &text)
{
    bool ok = false;
    const int rate = text.toInt(&ok);
    return ok && rate >= 0 && rate <= 1000 ? std::optional(rate) : std::nullopt;
}

std::optional<Misbehaviour::Duration> milliseconds(const QString &text)
{
    bool ok = false;
    const double ms = text.toDouble(&ok);
    if (!ok || !(ms >= 0) || ms > 60000)
        return std::nullopt;
    return std::chrono::duration_cast<Misbehaviour::Duration>(std::chrono::duration<double, std::milli>(ms));
}

QString millisecondsText(Misbehaviour::Duration duration)
{
    return QString::number(std::chrono::duration<double, std::milli>(duration).count());
}
} // namespace

BoardOptions::Window BoardOptions::windowIn(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--window") == 0)
            return Window::Asked;
    }
    return Window::NotAsked;
}

std::optional<QString> BoardOptions::parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("The virtual interface board on a pseudo-terminal. The first line of standard output is\n"
                       "\"station-board: <slave path>\"; then every change of what the card shows.\n"
                       "Commands on standard input: the card's (help lists them) and quit.\n"
                       "The byte trace (--trace) goes to standard error. Usage errors end with status 2."));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    const QCommandLineOption cardOption(
        QStringLiteral("card"),
        QStringLiteral("The plug-in card: %1 (default: %2).").arg(cardNames().join(QStringLiteral(", ")), DefaultCard),
        QStringLiteral("name"), DefaultCard);
    const QCommandLineOption linkOption(
        QStringLiteral("link"),
        QStringLiteral("Place a symbolic link to the slave at path (removed at exit). Only a link left by a "
                       "board that has ended is replaced, nothing else."),
        QStringLiteral("path"));
    const QCommandLineOption traceOption(QStringLiteral("trace"),
                                         QStringLiteral("Log every byte received and sent, with a time stamp, to standard error."));
    const QCommandLineOption paceOption(QStringLiteral("pace"),
                                        QStringLiteral("Take and send bytes at the line rate of 2400 baud, 8N1 (4.17 ms a byte)."));
    const QCommandLineOption windowOption(QStringLiteral("window"),
                                          QStringLiteral("Also show the card and a byte monitor in a window (when there is a display)."));
    const QCommandLineOption latencyOption(
        QStringLiteral("latency"),
        QStringLiteral("Send each reply MS milliseconds late, and up to JITTER more, as a USB adapter does."),
        QStringLiteral("MS[:JITTER]"));
    const QCommandLineOption loseOption(QStringLiteral("lose"),
                                        QStringLiteral("Lose RATE replies in a thousand."), QStringLiteral("RATE"));
    const QCommandLineOption noiseOption(QStringLiteral("noise"),
                                         QStringLiteral("Send a stray byte before RATE replies in a thousand."),
                                         QStringLiteral("RATE"));
    const QCommandLineOption seedOption(
        QStringLiteral("seed"),
        QStringLiteral("Draw the lost replies, stray bytes and jitter from seed N, for a run that repeats "
                       "(default: a new seed, told on standard error)."),
        QStringLiteral("N"));
    parser.addOptions({cardOption, linkOption, traceOption, paceOption, windowOption, latencyOption, loseOption,
                       noiseOption, seedOption});
    if (!parser.parse(arguments))
        return parser.errorText();
    if (parser.isSet(helpOption))
        parser.showHelp(0);
    if (parser.isSet(versionOption))
        parser.showVersion();
    if (!parser.positionalArguments().isEmpty())
        return QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().constFirst());

    m_card = makeCard(parser.value(cardOption));
    if (!m_card) {
        return QStringLiteral("unknown card \"%1\"; known cards: %2")
            .arg(parser.value(cardOption), cardNames().join(QStringLiteral(", ")));
    }
    if (parser.isSet(linkOption))
        m_linkPath = parser.value(linkOption);
    m_pacing = parser.isSet(paceOption) ? Pacing::LineRate : Pacing::Immediate;
    m_tracing = parser.isSet(traceOption) ? Tracing::On : Tracing::Off;
    return parseMisbehaviour(parser, latencyOption, loseOption, noiseOption, seedOption);
}

std::optional<QString> BoardOptions::parseMisbehaviour(const QCommandLineParser &parser,
                                                       const QCommandLineOption &latency, const QCommandLineOption &lose,
                                                       const QCommandLineOption &noise, const QCommandLineOption &seed)
{
    if (parser.isSet(latency)) {
        const QStringList parts = parser.value(latency).split(QLatin1Char(':'));
        const std::optional<Misbehaviour::Duration> late = milliseconds(parts.at(0));
        const std::optional<Misbehaviour::Duration> jitter =
            parts.size() == 2 ? milliseconds(parts.at(1)) : Misbehaviour::Duration::zero();
        if (parts.size() > 2 || !late || !jitter)
            return QStringLiteral("--latency takes MS or MS:JITTER, milliseconds from 0 to 60000, not \"%1\"")
                .arg(parser.value(latency));
        m_misbehaviour.latency = *late;
        m_misbehaviour.jitter = *jitter;
    }
    for (const auto &[option, rate] : {std::pair{&lose, &m_misbehaviour.losePerThousand},
                                       std::pair{&noise, &m_misbehaviour.noisePerThousand}}) {
        if (!parser.isSet(*option))
            continue;
        const std::optional<int> value = perThousand(parser.value(*option));
        if (!value)
            return QStringLiteral("--%1 takes a rate per thousand from 0 to 1000, not \"%2\"")
                .arg(option->names().constFirst(), parser.value(*option));
        *rate = *value;
    }
    if (parser.isSet(seed)) {
        bool ok = false;
        m_misbehaviour.seed = parser.value(seed).toUInt(&ok);
        if (!ok)
            return QStringLiteral("--seed takes a whole number from 0 to 4294967295, not \"%1\"").arg(parser.value(seed));
    } else {
        m_misbehaviour.seed = std::random_device{}();
    }
    const bool misbehaving = parser.isSet(latency) || parser.isSet(lose) || parser.isSet(noise);
    m_misbehaving = misbehaving ? Misbehaving::Yes : Misbehaving::No;
    return std::nullopt;
}

QString BoardOptions::misbehaviourText() const
{
    if (m_misbehaving == Misbehaving::No)
        return {};
    QStringList parts;
    if (m_misbehaviour.latency > Misbehaviour::Duration::zero() || m_misbehaviour.jitter > Misbehaviour::Duration::zero())
        parts << QStringLiteral("replies %1 ms late and up to %2 ms more")
                     .arg(millisecondsText(m_misbehaviour.latency), millisecondsText(m_misbehaviour.jitter));
    if (m_misbehaviour.losePerThousand > 0)
        parts << QStringLiteral("%1 in 1000 replies lost").arg(m_misbehaviour.losePerThousand);
    if (m_misbehaviour.noisePerThousand > 0)
        parts << QStringLiteral("%1 in 1000 replies led by a stray byte").arg(m_misbehaviour.noisePerThousand);
    return QStringLiteral("station-board: on purpose: %1; --seed %2 repeats the run")
        .arg(parts.join(QStringLiteral(", ")))
        .arg(m_misbehaviour.seed);
}

} // namespace station::board
