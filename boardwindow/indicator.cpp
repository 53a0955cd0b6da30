/*
 * Shows one light that is either lit or dark. The widget knows only its state; how it looks is
 * decided by the Painter function handed to the constructor, which paintEvent calls with the whole
 * widget as its rectangle. led and lamp make such functions.
 */
#include "indicator.h"

#include "artworklamps.h"
#include "artworkleds.h"

#include <QPainter>

namespace station::boardwindow {

namespace {
QString stateText(artwork::Light light)
{
    return light == artwork::Light::Lit ? QStringLiteral("acceso") : QStringLiteral("spento");
}

void paintLampIn(QPainter &painter, const QRectF &rect, artwork::Light light, std::optional<int> number)
{
    // The lamp is drawn on its own grid; scaled into the rectangle, its shape kept.
    const QSizeF grid = artwork::lampGrid;
    // The smaller ratio lets the whole lamp fit, and the translation centres it. A 20 by 40 grid
    // in a 30 by 50 rectangle scales by min(1.5, 1.25) = 1.25 to 25 by 50, starting 2.5 from the
    // left.
    const qreal scale = std::min(rect.width() / grid.width(), rect.height() / grid.height());
    painter.save();
    painter.translate(rect.center() - QPointF(grid.width(), grid.height()) * scale / 2);
    painter.scale(scale, scale);
    artwork::paintLamp(painter, light, number);
    painter.restore();
}
} // namespace

Indicator::Indicator(const QString &name, QSize size, Painter painter, QWidget *parent)
    : QWidget(parent), m_size(size), m_painter(std::move(painter))
{
    setAccessibleName(name);
    setAccessibleDescription(stateText(m_light));
    setToolTip(name);
    setMinimumSize(size);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Faces call this for every light at each refresh, so an unchanged state returns before any
// repaint or new description.
void Indicator::setLight(Light light)
{
    if (light == m_light)
        return;
    m_light = light;
    setAccessibleDescription(stateText(light));
    update();
}

void Indicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    m_painter(painter, QRectF(rect()), m_light);
}

Indicator::Painter Indicator::led()
{
    return [](QPainter &painter, const QRectF &rect, Light light) {
        artwork::paintLed(painter, rect, artwork::colours::ledRed, light, artwork::LedMount::OnCard);
    };
}

Indicator::Painter Indicator::lamp(int number)
{
    // number is captured by value because the function is kept and called long after lamp has
    // returned.
    return [number](QPainter &painter, const QRectF &rect, Light light) { paintLampIn(painter, rect, light, number); };
}

Indicator::Painter Indicator::lamp()
{
    return [](QPainter &painter, const QRectF &rect, Light light) { paintLampIn(painter, rect, light, std::nullopt); };
}

} // namespace station::boardwindow
