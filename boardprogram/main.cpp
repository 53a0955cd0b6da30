// station-board: the interface board with one card, on a pseudo-terminal.

#include "boardmodel.h"
#include "boardserver.h"
#include "card.h"
#include "consoleoutput.h"
#include "pseudoterminal.h"
#include "slavelink.h"
#include "stopsignals.h"

#include "boardwindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstring>
#include <memory>
#include <optional>

using namespace station::board;

namespace {

constexpr int UsageError = 2;
const QString DefaultCard = QStringLiteral("rt2049");

int usageError(const QString &what)
{
    printError(QStringLiteral("station-board: %1\nTry 'station-board --help' for more information.").arg(what));
    return UsageError;
}

enum class Screen { Absent, Present };

// Whether the window can be shown at all; asked before Qt, which ends the process without one.
Screen display()
{
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        if (!qEnvironmentVariableIsEmpty(name))
            return Screen::Present;
    }
    return Screen::Absent;
}

bool asksForWindow(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--window") == 0)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    // First, so that a stop signal at any later moment still ends the board cleanly.
    const StopSignals stops;

    const bool windowAsked = asksForWindow(argc, argv);
    const bool windowShown = windowAsked && display() == Screen::Present;
    std::unique_ptr<QCoreApplication> owned = windowShown ? std::make_unique<QApplication>(argc, argv)
                                                          : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication &application = *owned;
    QCoreApplication::setApplicationName(QStringLiteral("station-board"));
    QCoreApplication::setApplicationVersion(QStringLiteral(STATION_VERSION));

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
    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser.errorText());
    if (parser.isSet(helpOption))
        parser.showHelp(0);
    if (parser.isSet(versionOption))
        parser.showVersion();
    if (!parser.positionalArguments().isEmpty())
        return usageError(QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().constFirst()));

    std::unique_ptr<Card> card = makeCard(parser.value(cardOption));
    if (!card) {
        return usageError(QStringLiteral("unknown card \"%1\"; known cards: %2")
                              .arg(parser.value(cardOption), cardNames().join(QStringLiteral(", "))));
    }

    PseudoTerminal terminal;
    QString error;
    if (!terminal.open(&error)) {
        printError(QStringLiteral("station-board: ") + error);
        return 1;
    }
    std::optional<SlaveLink> link;
    if (parser.isSet(linkOption)) {
        link.emplace(parser.value(linkOption), terminal.slavePath());
        const SlaveLink::Placement placement = link->place(&error);
        if (placement != SlaveLink::Placement::Placed) {
            printError(QStringLiteral("station-board: ") + error);
            return placement == SlaveLink::Placement::Refused ? UsageError : 1;
        }
    }
    printLine(QStringLiteral("station-board: ") + terminal.slavePath());

    BoardModel model(std::move(card));
    BoardServer server(model, terminal, stops,
                       parser.isSet(paceOption) ? Pacing::LineRate : Pacing::Immediate,
                       parser.isSet(traceOption) ? Tracing::On : Tracing::Off);
    std::optional<station::boardwindow::BoardWindow> window;
    if (windowShown) {
        window.emplace(server.feed(), link ? parser.value(linkOption) : terminal.slavePath());
        window->show();
        // Closing the window ends the board, as quit does.
        QObject::connect(qApp, &QApplication::lastWindowClosed, &server, [&server] { server.command(QStringLiteral("quit")); });
    } else if (windowAsked) {
        printError(QStringLiteral("station-board: no display for --window; the board runs with the console alone"));
    }
    QObject::connect(&server, &BoardServer::finished, &application, &QCoreApplication::exit, Qt::QueuedConnection);
    server.start();
    return application.exec();
}
