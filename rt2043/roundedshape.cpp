/*
 * Paints an unfilled rounded border that fits inside the widget and lets mouse clicks through to
 * whatever lies beneath.
 */
#include "roundedshape.h"

#include <QPainter>

#include <algorithm>

namespace station {

RoundedShape::RoundedShape(const QColor &borderColour, int borderWidth, QWidget *parent)
    : QWidget(parent), m_borderColour(borderColour), m_borderWidth(borderWidth)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RoundedShape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_borderColour, m_borderWidth));
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its path, so a width of 2 needs an inset of 1 to avoid clipping.
    const qreal inset = m_borderWidth / 2.0;
    const QRectF frame = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    const qreal radius = std::min(frame.width(), frame.height()) / 6.0;
    painter.drawRoundedRect(frame, radius, radius);
}

} // namespace station
