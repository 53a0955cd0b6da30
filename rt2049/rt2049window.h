#pragma once

#include "rt2049panel.h"
#include "panelview.h"

#include <memory>

namespace station {

// The window of the power supply program.
class Rt2049Window : public PanelView
{
    Q_OBJECT

public:
    explicit Rt2049Window(Seams seams, QWidget *parent = nullptr);

    Rt2049Panel &panel() { return *m_panel; }

private:
    std::unique_ptr<Rt2049Panel> m_panel;
};

} // namespace station
