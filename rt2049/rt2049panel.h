#pragma once

class QLineEdit;
class QScrollBar;

namespace station {

class CentredLabel;
class StationShell;

// The controls the power supply's logic reads and writes.
struct Rt2049Controls
{
    QScrollBar *HScroll1;
    QLineEdit *Text1; // last value written, binary, most significant bit first
    QLineEdit *Text2; // scroll bar value, decimal
    CentredLabel *Label2; // output in volts
};

// The power supply card: port A's value / 10 is the output voltage.
class Rt2049Panel
{
public:
    Rt2049Panel(StationShell &shell, Rt2049Controls controls);

    void changeHScroll1();
    void clickCommand1();

private:
    StationShell &m_shell;
    Rt2049Controls m_controls;
};

} // namespace station
