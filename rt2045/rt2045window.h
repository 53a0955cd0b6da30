#pragma once

#include "cardrecords.h"
#include "rt2045panel.h"
#include "panelview.h"

#include <memory>

namespace station {

// The window of the thermometer and thermostat program.
class Rt2045Window : public PanelView
{
    Q_OBJECT

public:
    explicit Rt2045Window(Seams seams, QWidget *parent = nullptr);

    Rt2045Panel &panel() { return *m_panel; }
    static RecordLayout recordLayout() { return temperatureLayout(); }

private:
    std::unique_ptr<Rt2045Panel> m_panel;
};

} // namespace station
