#pragma once

#include "displayarea.h"
#include "lampbank.h"
#include "lightsequences.h"
#include "rt2043state.h"

namespace station {

class StationShell;

// The controls of the two areas; the display area writes its code in the lamp area's Text1.
struct Rt2043Controls
{
    LampControls lamps;
    DisplayControls display;
};

// The logic of the lamp-and-display card: its window state and the handlers of its controls.
class Rt2043Panel
{
public:
    Rt2043Panel(StationShell &shell, Rt2043Controls controls);
    Rt2043Panel(const Rt2043Panel &) = delete;
    Rt2043Panel &operator=(const Rt2043Panel &) = delete;

    const Rt2043State &state() const { return m_state; }
    LampBank &lampBank() { return m_lampBank; }
    // Light shows running now, each inside the one before.
    int showNesting() const { return m_sequences.nesting(); }

    void changeHScroll1() { m_lampBank.changeHScroll1(); }
    void clickCommand1() { m_lampBank.clickCommand1(); }
    void clickCommand2() { m_displayArea.clickCommand2(); }
    void clickDigit(int number) { m_displayArea.clickDigit(number); }
    void clickImage14() { m_displayArea.clickImage14(); }
    // Click of the button of show index (0 = F1 ... 9 = F10).
    void clickShow(int index);

private:
    Rt2043State m_state;
    LampBank m_lampBank;
    DisplayArea m_displayArea;
    LightSequences m_sequences;
};

} // namespace station
