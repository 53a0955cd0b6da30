#pragma once

#include "rt2043state.h"

#include <array>

class QLabel;
class QLineEdit;
class QScrollBar;

namespace station {

class PictureBox;
class StationShell;

// The controls of the lamp area.
struct LampControls
{
    QScrollBar *HScroll1;
    QLineEdit *Text1; // decimal text of the value
    QLineEdit *Text2; // binary text, least significant bit first
    QLabel *Label2;   // scale legend of the scroll bar
    std::array<PictureBox *, 8> lamps; // Image16 (flag 1) to Image23 (flag 8)
};

// The lamp row, the scroll bar, Accendi Lampade and the port-A write that every button uses.
class LampBank
{
public:
    LampBank(StationShell &shell, Rt2043State &state, LampControls controls);

    void changeHScroll1();
    void clickCommand1();

    // Shows the bits of numero on the lamp row and in Text2; sends nothing.
    void lampade(int numero);
    // Makes bit 7 of port B an output and writes codice to port B.
    void attivaoutput(int codice);
    // One port-A write of valore with its pause: the step sender of the light sequences.
    void attivagiochi(int valore);
    // The port-A write of a send button, which also shows the value in Text1.
    void sendShown(int value);
    void showLegend();

private:
    enum class DecimalEcho { Unchanged, InText1 };
    void writePortA(int value, DecimalEcho echo);

    StationShell &m_shell;
    Rt2043State &m_state;
    LampControls m_controls;
};

} // namespace station
