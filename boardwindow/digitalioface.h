#pragma once

#include "cardface.h"

#include <array>

class QGridLayout;
class QLabel;
class QPushButton;

namespace station::boardwindow {

class Indicator;

// rt2041: eight LEDs on port A's outputs, eight DIP switches on port B's inputs that a click
// toggles, and the switches' value in decimal and in binary, bit 0 first.
class DigitalIoFace final : public CardFace
{
    Q_OBJECT

public:
    explicit DigitalIoFace(board::BoardFeed &feed, QWidget *parent = nullptr);

protected:
    void refresh() override;

private:
    QGridLayout *switchesValue();
    void toggle(int bit);

    std::array<Indicator *, 8> m_leds{};
    std::array<QPushButton *, 8> m_switches{};
    QLabel *m_decimal = nullptr;
    QLabel *m_binary = nullptr;
};

} // namespace station::boardwindow
