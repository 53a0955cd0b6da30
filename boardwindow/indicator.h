#pragma once

#include "artworkcanvas.h"

#include <QWidget>

#include <functional>

class QPainter;

namespace station::boardwindow {

// A light of the card (LED, lamp, segment, relay, overrange), painted by the artwork code.
// Its accessible name says which light it is, its description whether it is on.
class Indicator : public QWidget
{
    Q_OBJECT

public:
    using Light = artwork::Light;
    using Painter = std::function<void(QPainter &, const QRectF &, Light)>;

    Indicator(const QString &name, QSize size, Painter painter, QWidget *parent = nullptr);

    void setLight(Light light);
    Light light() const { return m_light; }

    // The look of each kind of light.
    static Painter led();
    static Painter lamp(int number);
    static Painter lamp();

protected:
    void paintEvent(QPaintEvent *event) override;
    QSize sizeHint() const override { return m_size; }

private:
    QSize m_size;
    Painter m_painter;
    Light m_light = Light::Dark;
};

} // namespace station::boardwindow
