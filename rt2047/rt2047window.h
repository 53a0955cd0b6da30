#pragma once

#include "cardrecords.h"
#include "rt2047panel.h"
#include "panelview.h"

#include <memory>

namespace station {

// The window of the voltmeter program.
class Rt2047Window : public PanelView
{
    Q_OBJECT

public:
    explicit Rt2047Window(Seams seams, QWidget *parent = nullptr);

    Rt2047Panel &panel() { return *m_panel; }
    static RecordLayout recordLayout() { return voltLayout(); }

private:
    std::unique_ptr<Rt2047Panel> m_panel;
};

} // namespace station
