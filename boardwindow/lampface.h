#pragma once

#include "cardface.h"

#include <array>

namespace station::boardwindow {

class DigitCells;
class Indicator;

// rt2043: eight lamps and the seven-segment digit with its point, all driven by port A
// (bit 0 = lamp 1 = segment a, bit 7 = lamp 8 = the point).
class LampFace final : public CardFace
{
    Q_OBJECT

public:
    explicit LampFace(board::BoardFeed &feed, QWidget *parent = nullptr);

protected:
    void refresh() override;

private:
    std::array<Indicator *, 8> m_lamps{};
    std::array<Indicator *, 8> m_segments{};
    DigitCells *m_digit = nullptr;
};

} // namespace station::boardwindow
