/*
 * Builds the digital I/O window and owns the Rt2041Panel behind it; the constructor creates the
 * panel once the controls exist, so panel() is valid afterwards.
 */
#pragma once

#include "rt2041panel.h"
#include "panelview.h"

#include <memory>

namespace station {

// The window of the digital I/O program.
class Rt2041Window : public PanelView
{
    Q_OBJECT

public:
    explicit Rt2041Window(Seams seams, QWidget *parent = nullptr);

    Rt2041Panel &panel() { return *m_panel; }

private:
    LedRow addLedRow(int firstNumber, const std::array<int, 8> &lefts, const std::array<int, 8> &tops, QSize size);
    void pressWithEnter(QPushButton *defaultButton);

    std::unique_ptr<Rt2041Panel> m_panel;
};

} // namespace station
