#pragma once

#include <signal.h>

namespace station::board {

// SIGINT, SIGTERM, SIGHUP and SIGQUIT end the board cleanly (its link removed). They stay
// blocked except inside the board's wait, so one that comes at any other moment is taken at
// the next wait.
class StopSignals
{
public:
    StopSignals();
    StopSignals(const StopSignals &) = delete;
    StopSignals &operator=(const StopSignals &) = delete;

    // The signal mask to wait with (ppoll): the stop signals let through.
    const sigset_t *waitMask() const { return &m_waitMask; }
    bool stopRequested() const;

private:
    sigset_t m_waitMask;
};

} // namespace station::board
