// station_board_window_bench: the board's window against the line.
//  (a) pacing with the window open: READ_A round trips over a board paced at 2400 baud, with and
//      without --window (offscreen), beyond their two byte times;
//  (b) how soon the window answers a click while a program floods the line, paced and unpaced.

#include "benchboard.h"

#include "boardmodel.h"
#include "boardserver.h"
#include "boardwindow.h"
#include "pseudoterminal.h"
#include "stopsignals.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace station;

namespace {

constexpr int RoundTrips = 480;
constexpr double TwoByteTimesUs = 8333.3;

// Mean microseconds of a READ_A and its reply, one after the other, over a raw descriptor.
double roundTripUs(const QString &device)
{
    const int fd = ::open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    if (fd < 0)
        return -1;
    QElapsedTimer clock;
    char reply;
    const char read = 2;
    for (int i = -20; i < RoundTrips; ++i) {
        if (i == 0)
            clock.start();
        if (::write(fd, &read, 1) != 1 || ::read(fd, &reply, 1) != 1) {
            ::close(fd);
            return -1;
        }
    }
    const double us = clock.nsecsElapsed() / 1e3 / RoundTrips;
    ::close(fd);
    return us;
}

void pacing()
{
    for (const bool window : {false, true}) {
        QStringList arguments = {QStringLiteral("--card"), QStringLiteral("rt2045"), QStringLiteral("--pace")};
        if (window)
            arguments << QStringLiteral("--window");
        bench::BenchBoard board(arguments);
        const double us = roundTripUs(board.slavePath());
        std::fprintf(stderr, "(a) paced round trip%-16s %8.1f us = 2 byte times + %6.1f us  (%.4f of the line limit)\n",
                    window ? ", with --window" : ", console only", us, us - TwoByteTimesUs, TwoByteTimesUs / us);
    }
}

// A program that sends READ_A as fast as the line takes it and reads every reply.
void flood(const QString &device, const std::atomic<bool> &running)
{
    const int fd = ::open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    const std::vector<char> reads(256, 2);
    char replies[4096];
    while (running) {
        pollfd line = {fd, POLLIN | POLLOUT, 0};
        ::poll(&line, 1, 50);
        if (line.revents & POLLOUT && ::write(fd, reads.data(), reads.size()) < 0) {
        }
        if (line.revents & POLLIN && ::read(fd, replies, sizeof replies) < 0) {
        }
    }
    ::close(fd);
}

void clickResponse(board::Pacing pacing, const char *what)
{
    const board::StopSignals stops;
    board::PseudoTerminal terminal;
    QString error;
    if (!terminal.open(&error))
        return;
    board::BoardModel model(board::makeCard(QStringLiteral("rt2041")));
    board::BoardServer server(model, terminal, stops, pacing, board::Tracing::Off);
    server.start();
    boardwindow::BoardWindow window(server.feed(), terminal.slavePath());
    window.show();
    QAbstractButton *button = nullptr;
    for (auto *candidate : window.findChildren<QAbstractButton *>()) {
        if (candidate->accessibleName() == QLatin1String("Interruttore 1"))
            button = candidate;
    }

    std::atomic<bool> running = true;
    std::thread program(flood, terminal.slavePath(), std::cref(running));
    std::vector<double> delays;
    QElapsedTimer posted;
    QObject::connect(button, &QAbstractButton::clicked, [&] { delays.push_back(posted.nsecsElapsed() / 1e6); });
    QTimer clicks;
    QObject::connect(&clicks, &QTimer::timeout, [&] {
        const QPointF at(button->width() / 2.0, button->height() / 2.0);
        const QPointF global = button->mapToGlobal(at);
        posted.start();
        QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, {}));
        QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, {}, {}));
        if (delays.size() >= 50)
            QCoreApplication::quit();
    });
    clicks.start(100);
    QApplication::exec();
    running = false;
    program.join();
    std::sort(delays.begin(), delays.end());
    std::fprintf(stderr, "(b) click answered under a flood, %-9s median %6.2f ms, worst %6.2f ms of %zu clicks (goal < 100 ms)\n",
                what, delays[delays.size() / 2], delays.back(), delays.size());
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    pacing();
    clickResponse(board::Pacing::LineRate, "paced:");
    clickResponse(board::Pacing::Immediate, "unpaced:");
    return 0;
}
