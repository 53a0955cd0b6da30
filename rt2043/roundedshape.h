#pragma once

#include <QColor>
#include <QWidget>

namespace station {

// A rounded rectangle drawn around a group of controls; it takes no clicks and lies below them.
class RoundedShape : public QWidget
{
    Q_OBJECT

public:
    RoundedShape(const QColor &borderColour, int borderWidth, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_borderColour;
    int m_borderWidth = 1;
};

} // namespace station
