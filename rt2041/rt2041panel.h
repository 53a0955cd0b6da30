#pragma once

#include <array>
#include <optional>

class QLineEdit;
class QScrollBar;

namespace station {

class PictureBox;
class StationShell;

// Eight LED pictures, the one of flag 1 (least significant bit) first.
using LedRow = std::array<PictureBox *, 8>;

// The controls the digital I/O logic reads and writes.
struct Rt2041Controls
{
    QScrollBar *HScroll1;
    QLineEdit *Text1; // switches read, binary
    QLineEdit *Text2; // switches read, decimal
    QLineEdit *Text3; // value the output test writes, decimal; the user may type it
    QLineEdit *Text4; // preview, binary
    LedRow previewRow; // Image13 to Image20
    LedRow cardRow;    // Image5 to Image12, over the card's LEDs
};

// The digital I/O card: port A lights eight LEDs, port B reads eight DIP switches.
class Rt2041Panel
{
public:
    Rt2041Panel(StationShell &shell, Rt2041Controls controls);

    void changeHScroll1();
    void gestbinled();
    void ledb(int numero);
    void lampade(int numero);
    // The output test, the Click of DialButton.
    void outputTest();
    // The input test, the Click of dialbottone.
    void inOutTest();

private:
    // Asks until the user gives a value from 0 to 255; empty when the user gives up.
    std::optional<double> askForValidValue();

    StationShell &m_shell;
    Rt2041Controls m_controls;
};

} // namespace station
