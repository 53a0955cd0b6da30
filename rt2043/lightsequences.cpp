#include "lightsequences.h"

#include "lampbank.h"
#include "lightshows.h"
#include "operationabandoned.h"
#include "stationshell.h"

#include <utility>

namespace station {

LightSequences::LightSequences(StationShell &shell, Rt2043State &state, LampBank &lamps)
    : m_shell(shell), m_state(state), m_lamps(lamps)
{
}

void LightSequences::start(const LightShow &show)
{
    for (size_t position = 0; position < show.tableFill.size(); ++position)
        m_state.stepTable.at(position + 1) = show.tableFill[position];
    m_state.stopFlag = StopFlag::Clear;
}

void LightSequences::run(const LightShow &show)
{
    start(show);
    m_shell.tellOperation({{QStringLiteral("show"), show.caption}});
    if (m_nesting == MaxNesting) {
        m_replacement = &show;
        return;
    }
    struct Level
    {
        LightSequences &sequences;
        explicit Level(LightSequences &owner) : sequences(owner) { ++sequences.m_nesting; }
        ~Level()
        {
            --sequences.m_nesting;
            sequences.m_replacement = nullptr;
        }
    } level(*this);
    // Only a step handles events, so testing stopFlag before every step stops a show exactly
    // where a test after the step or at the end of its cycle would.
    const LightShow *current = &show;
    for (;;) {
        for (const int entry : current->cycle) {
            if (m_state.stopFlag == StopFlag::Raised) {
                m_lamps.attivagiochi(0);
                return;
            }
            sequenceStep(current->source == StepSource::StepTable ? m_state.stepTable.at(static_cast<size_t>(entry))
                                                                  : entry);
            if (m_replacement)
                break;
        }
        if (m_replacement)
            current = std::exchange(m_replacement, nullptr);
    }
}

void LightSequences::sequenceStep(int v)
{
    m_state.currentValue = v;
    const bool linkWasOpen = m_shell.link().PortOpen();
    m_shell.pumpEvents();
    // The link lost meanwhile (here or in a show run inside this step) ends the show, rather
    // than reopening the port behind the user's back.
    if (linkWasOpen && !m_shell.link().PortOpen())
        throw OperationAbandoned(OperationAbandoned::Reason::LinkLost);
    m_lamps.lampade(m_state.currentValue);
    m_lamps.attivagiochi(m_state.currentValue);
}

} // namespace station
