#pragma once

#include "cardface.h"

class QLabel;

namespace station::boardwindow {

class Indicator;
class SetPoint;

// rt2047: the input voltage (slider and spin box), the range port B selected, the byte the
// converter answers and the overrange lamp, lit when it answers 255.
class VoltmeterFace final : public CardFace
{
    Q_OBJECT

public:
    explicit VoltmeterFace(board::BoardFeed &feed, QWidget *parent = nullptr);

protected:
    void refresh() override;

private:
    SetPoint *m_voltage = nullptr;
    QLabel *m_range = nullptr;
    QLabel *m_byte = nullptr;
    Indicator *m_overrange = nullptr;
};

} // namespace station::boardwindow
