#pragma once

#include "rt2043state.h"

namespace station {

class LampBank;
class StationShell;
struct LightShow;

// Runs the light shows F1 to F10. A show handles window events at every step; a show started
// there runs inside that step until it is stopped, and the interrupted one then ends too.
// Up to MaxNesting shows run inside each other; a show started in the innermost of those takes
// its place instead, so that the stack stays bounded and a stop unwinds at most MaxNesting shows.
class LightSequences
{
public:
    static constexpr int MaxNesting = 8;

    LightSequences(StationShell &shell, Rt2043State &state, LampBank &lamps);

    // Runs show until stopFlag is raised, then writes 0.
    void run(const LightShow &show);
    // Shows running now, each inside the one before.
    int nesting() const { return m_nesting; }
    // One step: handles pending events, then shows and writes currentValue.
    void sequenceStep(int v);

private:
    // The start of every run: the show's table positions, then a clear stopFlag.
    void start(const LightShow &show);

    StationShell &m_shell;
    Rt2043State &m_state;
    LampBank &m_lamps;
    int m_nesting = 0;
    const LightShow *m_replacement = nullptr; // started at the bound: the innermost run switches to it
};

} // namespace station
