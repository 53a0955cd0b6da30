#pragma once

#include "rt2043state.h"
#include "segmenttable.h"

#include <array>

class QLineEdit;

namespace station {

class LampBank;
class PictureBox;
class StationShell;

// The controls of the display area.
struct DisplayControls
{
    QLineEdit *Text1;
    QLineEdit *Text4; // segments of the chosen digit
    std::array<PictureBox *, SegmentRows> digits; // by row number: 0 to 9, then the decimal point
    PictureBox *Image14; // segment diagram
};

// The seven-segment digit: the eleven pictures that choose it and Accendi Display that sends it.
class DisplayArea
{
public:
    DisplayArea(StationShell &shell, Rt2043State &state, LampBank &lamps, DisplayControls controls);

    // Click of the picture of row number (0 to 9, or DecimalPoint).
    void clickDigit(int number);
    void clickImage14();
    void clickCommand2();

    // Puts the plain picture back on all eleven pictures.
    void resetdispl();
    // Shows the segments of row valore in Text4, Text1 and on the lamp row.
    void display(int valore);

private:
    StationShell &m_shell;
    Rt2043State &m_state;
    LampBank &m_lamps;
    DisplayControls m_controls;
};

} // namespace station
