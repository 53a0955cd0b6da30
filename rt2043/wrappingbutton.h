#pragma once

#include <QPushButton>

namespace station {

// A button whose caption wraps onto a second line when it is too wide for one.
class WrappingButton : public QPushButton
{
    Q_OBJECT

public:
    WrappingButton(const QString &caption, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace station
