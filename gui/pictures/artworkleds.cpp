#include "artworkleds.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>

namespace station::artwork {

namespace {

qreal lensRadius(const QRectF &rect, LedMount mount)
{
    if (mount == LedMount::Loose)
        return std::min(rect.width() * 0.31, rect.height() * 0.15);
    return std::min(rect.width(), rect.height()) * 0.3;
}

void paintGlow(QPainter &painter, QPointF centre, qreal radius, const QColor &colour)
{
    QRadialGradient glow(centre, radius);
    QColor halo = colour;
    halo.setAlpha(150);
    glow.setColorAt(0, halo);
    halo.setAlpha(0);
    glow.setColorAt(1, halo);
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(centre, radius, radius);
}

// A lit lens is white-hot in the middle; a dark one shows its tinted plastic.
QBrush lensBrush(QPointF centre, qreal radius, const QColor &colour, Light light)
{
    QRadialGradient shade(centre, radius * 1.25);
    if (light == Light::Lit) {
        shade.setColorAt(0, QColor(255, 250, 240));
        shade.setColorAt(0.35, colour.lighter(135));
        shade.setColorAt(1, colour);
    } else {
        shade.setFocalPoint(centre - QPointF(radius * 0.35, radius * 0.4));
        shade.setColorAt(0, colour.darker(230));
        shade.setColorAt(1, colour.darker(420));
    }
    return shade;
}

void paintHighlight(QPainter &painter, QPointF centre, qreal radius)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 150));
    painter.drawEllipse(QRectF(centre.x() - radius * 0.62, centre.y() - radius * 0.7, radius * 0.5, radius * 0.42));
}

void paintLoose(QPainter &painter, const QRectF &rect, const QColor &colour, Light light)
{
    const qreal r = lensRadius(rect, LedMount::Loose);
    const QPointF dome = ledCentre(rect, LedMount::Loose);
    const qreal cx = dome.x();
    const qreal flangeTop = rect.top() + rect.height() * 0.5;
    const qreal flangeBottom = flangeTop + std::max(2.0, rect.height() * 0.05);

    painter.setPen(QPen(QColor(150, 150, 155), std::max(1.2, r * 0.22), Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(cx - r * 0.45, flangeBottom), QPointF(cx - r * 0.45, rect.bottom() - 0.5));
    painter.drawLine(QPointF(cx + r * 0.45, flangeBottom), QPointF(cx + r * 0.45, rect.bottom() - rect.height() * 0.08));

    if (light == Light::Lit)
        paintGlow(painter, dome, std::min(rect.width() * 0.5, r * 2.2), colour);

    QPainterPath body;
    body.moveTo(cx - r, flangeTop);
    body.lineTo(cx - r, dome.y());
    body.arcTo(QRectF(cx - r, dome.y() - r, 2 * r, 2 * r), 180, -180);
    body.lineTo(cx + r, flangeTop);
    body.closeSubpath();
    const QColor edge = colour.darker(light == Light::Lit ? 160 : 480);
    painter.setPen(QPen(edge, 0.8));
    painter.setBrush(lensBrush(dome, r, colour, light));
    painter.drawPath(body);
    painter.setBrush(light == Light::Lit ? colour : colour.darker(380));
    painter.drawRect(QRectF(cx - r * 1.2, flangeTop, r * 2.4, flangeBottom - flangeTop));
    paintHighlight(painter, dome, r);
}

void paintOnCard(QPainter &painter, const QRectF &rect, const QColor &colour, Light light)
{
    const qreal r = lensRadius(rect, LedMount::OnCard);
    const QPointF centre = ledCentre(rect, LedMount::OnCard);
    // Silkscreen outline with the flat that marks the cathode.
    QPainterPath outline;
    outline.addEllipse(centre, r + 2.2, r + 2.2);
    QPainterPath flat;
    flat.addRect(QRectF(centre.x() + r + 1.2, centre.y() - r - 3, 2, 2 * r + 6));
    painter.setPen(QPen(colours::silk, 0.9));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline.subtracted(flat));
    if (light == Light::Lit)
        paintGlow(painter, centre, std::min(rect.width(), rect.height()) * 0.5, colour);
    painter.setPen(QPen(colour.darker(light == Light::Lit ? 150 : 450), 0.8));
    painter.setBrush(lensBrush(centre, r, colour, light));
    painter.drawEllipse(centre, r, r);
    paintHighlight(painter, centre, r);
}

} // namespace

QPointF ledCentre(const QRectF &rect, LedMount mount)
{
    if (mount == LedMount::Loose)
        return QPointF(rect.center().x(), rect.top() + lensRadius(rect, mount) + rect.height() * 0.12);
    return rect.center();
}

void paintLed(QPainter &painter, const QRectF &rect, const QColor &colour, Light light, LedMount mount)
{
    painter.save();
    painter.setClipRect(rect);
    painter.fillRect(rect, mount == LedMount::Loose ? colours::window : colours::board);
    if (mount == LedMount::Loose)
        paintLoose(painter, rect, colour, light);
    else
        paintOnCard(painter, rect, colour, light);
    painter.restore();
}

} // namespace station::artwork
