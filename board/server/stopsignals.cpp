#include "stopsignals.h"

#include <array>

namespace station::board {

namespace {
volatile sig_atomic_t stopSignal = 0;
constexpr std::array<int, 4> Stops = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::array<int, 3> Ignored = {SIGPIPE, SIGTTIN, SIGTTOU};

void noteStop(int signalNumber)
{
    stopSignal = signalNumber;
}
} // namespace

StopSignals::StopSignals()
{
    sigset_t stops;
    sigemptyset(&stops);
    for (int number : Stops) {
        sigaddset(&stops, number);
        struct sigaction action = {};
        action.sa_handler = &noteStop;
        sigemptyset(&action.sa_mask);
        sigaction(number, &action, nullptr);
    }
    // A reader of standard output that goes away must not kill the board, and a board run in
    // the background of a shell must not be stopped for touching the terminal: its read of
    // standard input then fails, which only ends the commands.
    for (int number : Ignored)
        signal(number, SIG_IGN);
    sigprocmask(SIG_BLOCK, &stops, &m_waitMask);
    for (int number : Stops)
        sigdelset(&m_waitMask, number);
}

bool StopSignals::stopRequested() const
{
    return stopSignal != 0;
}

} // namespace station::board
