#pragma once

#include "cardface.h"

class QDoubleSpinBox;
class QLabel;

namespace station::boardwindow {

class Indicator;
class RelayContacts;
class SetPoint;

// rt2045: the sensor's temperature (slider and spin box in 0.5 °C steps over the sensor's
// range), its drift, the byte the card answers, and the relay with its contacts.
class ThermometerFace final : public CardFace
{
    Q_OBJECT

public:
    explicit ThermometerFace(board::BoardFeed &feed, QWidget *parent = nullptr);

protected:
    void refresh() override;

private:
    SetPoint *m_temperature = nullptr;
    QDoubleSpinBox *m_drift = nullptr;
    QLabel *m_byte = nullptr;
    Indicator *m_relay = nullptr;
    RelayContacts *m_contacts = nullptr;
};

} // namespace station::boardwindow
