#pragma once

#include "rt2043state.h"

namespace station {

class LampBank;
class StationShell;
struct LightShow;

// Runs the light shows F1 to F10. A show handles window events at every step; a show started
// there runs inside that step until it is stopped, and the interrupted one then ends too.
class LightSequences
{
public:
    LightSequences(StationShell &shell, Rt2043State &state, LampBank &lamps);

    // Runs show until stopFlag is raised, then writes 0.
    void run(const LightShow &show);
    // One step: handles pending events, then shows and writes currentValue.
    void sequenceStep(int v);

private:
    StationShell &m_shell;
    Rt2043State &m_state;
    LampBank &m_lamps;
};

} // namespace station
