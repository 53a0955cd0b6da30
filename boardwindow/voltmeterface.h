#pragma once

#include "cardface.h"

class QDoubleSpinBox;
class QLabel;
class QSlider;

namespace station::boardwindow {

class Indicator;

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
    QDoubleSpinBox *m_voltage = nullptr;
    QSlider *m_slider = nullptr;
    QLabel *m_range = nullptr;
    QLabel *m_byte = nullptr;
    Indicator *m_overrange = nullptr;
};

} // namespace station::boardwindow
