// station-board: the interface board with one card, on a pseudo-terminal.

#include "boardmodel.h"
#include "boardoptions.h"
#include "boardserver.h"
#include "consoleoutput.h"
#include "pseudoterminal.h"
#include "slavelink.h"
#include "startarguments.h"
#include "stopsignals.h"

#include "boardwindow.h"
#include "windowstart.h"

#include <QApplication>
#include <QCoreApplication>

#include <memory>
#include <optional>

using namespace station::board;

namespace {

constexpr int UsageError = 2;

int usageError(const QString &what)
{
    printError(QStringLiteral("station-board: %1\nTry 'station-board --help' for more information.").arg(what));
    return UsageError;
}

enum class Screen { Absent, Present };

// Whether the window can be shown at all; asked before Qt, which would only fail without one.
Screen display()
{
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        if (!qEnvironmentVariableIsEmpty(name))
            return Screen::Present;
    }
    return Screen::Absent;
}

// The application for the window. Qt cannot try again in a process whose display platform
// failed to start, so the board says why and starts over without the window, console alone.
std::unique_ptr<QCoreApplication> windowApplication(int &argc, char *argv[])
{
    const StartArguments arguments(argc, argv);
    return station::startWindowApplication(argc, argv, [&arguments](const QString &reason) {
        const QString what = QStringLiteral("station-board: no window: the display platform does not start: ") + reason;
        printError(what + QStringLiteral("; the board runs with the console alone"));
        printError(QStringLiteral("station-board: cannot start again without the window: ")
                   + arguments.restartWithoutWindow());
    });
}

} // namespace

int main(int argc, char *argv[])
{
    // First, so that a stop signal at any later moment still ends the board cleanly.
    const StopSignals stops;

    const bool windowAsked = BoardOptions::windowIn(argc, argv) == BoardOptions::Window::Asked;
    const bool windowShown = windowAsked && display() == Screen::Present;
    std::unique_ptr<QCoreApplication> owned = windowShown ? windowApplication(argc, argv)
                                                          : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication &application = *owned;
    QCoreApplication::setApplicationName(QStringLiteral("station-board"));
    QCoreApplication::setApplicationVersion(QStringLiteral(STATION_VERSION));

    BoardOptions options;
    if (const std::optional<QString> wrong = options.parse(QCoreApplication::arguments()))
        return usageError(*wrong);

    PseudoTerminal terminal;
    QString error;
    if (!terminal.open(&error)) {
        printError(QStringLiteral("station-board: ") + error);
        return 1;
    }
    std::optional<SlaveLink> link;
    if (options.linkPath()) {
        link.emplace(*options.linkPath(), terminal.slavePath());
        const SlaveLink::Placement placement = link->place(&error);
        if (placement != SlaveLink::Placement::Placed) {
            printError(QStringLiteral("station-board: ") + error);
            return placement == SlaveLink::Placement::Refused ? UsageError : 1;
        }
    }
    printLine(QStringLiteral("station-board: ") + terminal.slavePath());

    BoardModel model(options.takeCard());
    BoardServer server(model, terminal, stops, options.pacing(), options.tracing());
    server.setMisbehaviour(options.misbehaviour());
    if (const QString misbehaviour = options.misbehaviourText(); !misbehaviour.isEmpty())
        printError(misbehaviour);
    std::optional<station::boardwindow::BoardWindow> window;
    if (windowShown) {
        window.emplace(server.feed(), options.linkPath().value_or(terminal.slavePath()));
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
