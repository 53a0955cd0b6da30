#pragma once

#include "cardface.h"

class QLabel;

namespace station::boardwindow {

class DigitCells;

// rt2049: the output voltage as a bench meter shows it (0.0 to 25.5 V) and the byte written.
class PowerSupplyFace final : public CardFace
{
    Q_OBJECT

public:
    explicit PowerSupplyFace(board::BoardFeed &feed, QWidget *parent = nullptr);

protected:
    void refresh() override;

private:
    DigitCells *m_meter = nullptr;
    QLabel *m_byte = nullptr;
};

} // namespace station::boardwindow
