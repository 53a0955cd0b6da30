#pragma once

#include "rt2043panel.h"
#include "panelview.h"

#include <memory>

namespace station {

// The window of the lamp-and-display program: the display area on the left, the lamp area in
// the middle and on the right, and the framed row of buttons along the bottom.
class Rt2043Window : public PanelView
{
    Q_OBJECT

public:
    explicit Rt2043Window(Seams seams, QWidget *parent = nullptr);

    Rt2043Panel &panel() { return *m_panel; }

private:
    DisplayControls buildDisplayArea();
    LampControls buildLampArea();
    void buildButtonRow();
    QLabel *addNumberLabel(const QString &name, const QString &caption, int left, int top);
    PictureBox *addDigitPicture(const QString &name, const QRect &twips, const QString &builtIn,
                                const QString &accessibleName);

    std::unique_ptr<Rt2043Panel> m_panel;
};

} // namespace station
