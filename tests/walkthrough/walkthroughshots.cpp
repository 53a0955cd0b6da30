// station_walkthrough_shots: the five windows at work against station-board, as the README's
// walkthrough shows them. Not a test: run it by hand to paint docs/walkthrough-PROGRAM.png again,
//   QT_QPA_PLATFORM=offscreen build/bin/station_walkthrough_shots docs
// Each scene opens the real window on the real serial line to a board on a pseudo-terminal, answers
// the port question with Sì and 2 as a student would, works the window, and paints it.

#include "livebench.h"
#include "rt2041window.h"
#include "rt2043window.h"
#include "rt2045window.h"
#include "rt2047window.h"
#include "rt2049window.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>

using namespace station;
using namespace station::test;

namespace {

QString g_folder;

template <typename Window>
Window &open(LiveBench &live, const QString &card, std::unique_ptr<Window> &window)
{
    if (!live.start(card, {})) {
        std::fprintf(stderr, "station_walkthrough_shots: the board for %s did not start\n", qPrintable(card));
        std::exit(1);
    }
    window = std::make_unique<Window>(live.seams());
    window->show();
    return *window;
}

void paint(QWidget &window, const QString &card)
{
    const QString path = QDir(g_folder).filePath(QStringLiteral("walkthrough-%1.png").arg(card));
    if (!window.grab().save(path)) {
        std::fprintf(stderr, "station_walkthrough_shots: cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    std::printf("%s\n", qPrintable(path));
}

template <typename Control>
Control *control(QWidget &window, const char *name)
{
    auto *found = window.findChild<Control *>(QLatin1String(name));
    if (!found) {
        std::fprintf(stderr, "station_walkthrough_shots: no control %s\n", name);
        std::exit(1);
    }
    return found;
}

// A measuring loop never returns: the picture is taken from inside its waits, after a while, and
// the process ends there.
[[noreturn]] void paintLater(QWidget &window, const QString &card, LiveBench &live, int milliseconds,
                             const std::function<void()> &startMeasuring)
{
    QTimer::singleShot(milliseconds, [&window, card, &live] {
        paint(window, card);
        live.board.stop();
        std::fflush(stdout);
        std::_Exit(0);
    });
    startMeasuring();
    std::abort();
}

void digitalIo()
{
    LiveBench live;
    std::unique_ptr<Rt2041Window> window;
    Rt2041Window &w = open(live, QStringLiteral("rt2041"), window);
    control<QScrollBar>(w, "HScroll1")->setValue(165);
    control<QPushButton>(w, "DialButton")->click();
    live.board.command(QStringLiteral("switches 90"));
    control<QPushButton>(w, "dialbottone")->click();
    paint(w, QStringLiteral("rt2041"));
}

void lamps()
{
    LiveBench live;
    std::unique_ptr<Rt2043Window> window;
    Rt2043Window &w = open(live, QStringLiteral("rt2043"), window);
    control<QScrollBar>(w, "HScroll1")->setValue(0b01010101);
    control<QPushButton>(w, "Command1")->click();
    w.panel().clickDigit(7);
    control<QPushButton>(w, "Command2")->click();
    paint(w, QStringLiteral("rt2043"));
}

void powerSupply()
{
    LiveBench live;
    std::unique_ptr<Rt2049Window> window;
    Rt2049Window &w = open(live, QStringLiteral("rt2049"), window);
    control<QScrollBar>(w, "HScroll1")->setValue(123);
    control<QPushButton>(w, "Command1")->click();
    paint(w, QStringLiteral("rt2049"));
}

void thermometer(LiveBench &live, std::unique_ptr<Rt2045Window> &window)
{
    Rt2045Window &w = open(live, QStringLiteral("rt2045"), window);
    live.board.command(QStringLiteral("temp 23.5"));
    paintLater(w, QStringLiteral("rt2045"), live, 3000, [&w] { w.panel().clickTermo(); });
}

void voltmeter(LiveBench &live, std::unique_ptr<Rt2047Window> &window)
{
    Rt2047Window &w = open(live, QStringLiteral("rt2047"), window);
    live.board.command(QStringLiteral("volt 0.62"));
    paintLater(w, QStringLiteral("rt2047"), live, 3000, [&w] { w.panel().clickAtrange(); });
}

// One scene a process: the measuring scenes end theirs.
int runScene(const QString &scene)
{
    if (scene == QLatin1String("rt2041"))
        digitalIo();
    else if (scene == QLatin1String("rt2043"))
        lamps();
    else if (scene == QLatin1String("rt2049"))
        powerSupply();
    else if (scene == QLatin1String("rt2045")) {
        LiveBench live;
        std::unique_ptr<Rt2045Window> window;
        thermometer(live, window);
    } else if (scene == QLatin1String("rt2047")) {
        LiveBench live;
        std::unique_ptr<Rt2047Window> window;
        voltmeter(live, window);
    } else {
        std::fprintf(stderr, "station_walkthrough_shots: unknown scene %s\n", qPrintable(scene));
        return 2;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: station_walkthrough_shots FOLDER [SCENE]\n");
        return 2;
    }
    g_folder = arguments.at(1);
    if (arguments.size() > 2)
        return runScene(arguments.at(2));
    // Every scene in a process of its own.
    for (const char *scene : {"rt2041", "rt2043", "rt2045", "rt2047", "rt2049"}) {
        const int status = std::system(qPrintable(QStringLiteral("\"%1\" \"%2\" %3")
                                                      .arg(QCoreApplication::applicationFilePath(), g_folder,
                                                           QString::fromLatin1(scene))));
        if (status != 0)
            return 1;
    }
    return 0;
}
