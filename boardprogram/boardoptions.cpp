#include "boardoptions.h"

#include <QCommandLineParser>

#include <cstring>

namespace station::board {

namespace {
const QString DefaultCard = QStringLiteral("rt2049");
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
    parser.addOptions({cardOption, linkOption, traceOption, paceOption, windowOption});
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
    return std::nullopt;
}

} // namespace station::board
