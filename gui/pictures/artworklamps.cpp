#include "artworklamps.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace station::artwork {

namespace {

constexpr qreal glassRadius = 16;
constexpr qreal neckBottom = 44;
constexpr qreal baseBottom = 60;

QPainterPath glassOutline()
{
    const QPointF c = lampGlassCentre();
    QPainterPath glass;
    glass.addEllipse(c, glassRadius, glassRadius);
    QPainterPath neck;
    neck.moveTo(c.x() - glassRadius * 0.8, c.y() + glassRadius * 0.55);
    neck.cubicTo(c.x() - 7, neckBottom - 7, c.x() - 7, neckBottom - 3, c.x() - 7.5, neckBottom);
    neck.lineTo(c.x() + 7.5, neckBottom);
    neck.cubicTo(c.x() + 7, neckBottom - 3, c.x() + 7, neckBottom - 7, c.x() + glassRadius * 0.8,
                 c.y() + glassRadius * 0.55);
    neck.closeSubpath();
    return glass.united(neck);
}

void paintGlass(QPainter &painter, Light light)
{
    const QPointF c = lampGlassCentre();
    if (light == Light::Lit) {
        QRadialGradient glow(c, c.x());
        glow.setColorAt(0, QColor(255, 230, 110, 200));
        glow.setColorAt(1, QColor(255, 230, 110, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(glow);
        painter.drawEllipse(c, c.x(), c.x());
    }
    QRadialGradient fill(c - QPointF(3, 4), glassRadius * 1.3);
    if (light == Light::Lit) {
        fill.setColorAt(0, QColor(255, 255, 240));
        fill.setColorAt(0.55, QColor(255, 240, 150));
        fill.setColorAt(1, QColor(250, 196, 64));
        painter.setPen(QPen(QColor(190, 130, 30), 1));
    } else {
        fill.setColorAt(0, QColor(214, 218, 224));
        fill.setColorAt(1, QColor(150, 158, 170));
        painter.setPen(QPen(QColor(118, 124, 132), 1));
    }
    painter.setBrush(fill);
    painter.drawPath(glassOutline());
}

void paintFilament(QPainter &painter, Light light)
{
    const QPointF c = lampGlassCentre();
    const qreal coilY = c.y() - 7;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(95, 95, 100), 0.9));
    // The supports stand wide apart so that the number between them stays legible.
    painter.drawLine(QPointF(c.x() - 5, neckBottom), QPointF(c.x() - 8, coilY));
    painter.drawLine(QPointF(c.x() + 5, neckBottom), QPointF(c.x() + 8, coilY));
    QPolygonF coil;
    for (int i = 0; i <= 8; ++i)
        coil << QPointF(c.x() - 8 + i * 2, coilY + (i % 2 ? -1.6 : 1.6));
    if (light == Light::Lit) {
        painter.setPen(QPen(QColor(255, 255, 255, 170), 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(coil);
        painter.setPen(QPen(QColor(255, 250, 200), 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    } else {
        painter.setPen(QPen(QColor(80, 80, 84), 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    painter.drawPolyline(coil);
}

void paintBase(QPainter &painter)
{
    const qreal cx = lampGlassCentre().x();
    const QRectF screw(cx - 8, neckBottom, 16, baseBottom - neckBottom);
    QLinearGradient metal(screw.topLeft(), screw.topRight());
    metal.setColorAt(0, QColor(120, 120, 126));
    metal.setColorAt(0.4, QColor(232, 232, 236));
    metal.setColorAt(1, QColor(110, 110, 116));
    painter.setPen(QPen(QColor(90, 90, 96), 0.8));
    painter.setBrush(metal);
    painter.drawRoundedRect(screw, 1.5, 1.5);
    painter.setPen(QPen(QColor(96, 96, 102), 1.1));
    for (qreal y = screw.top() + 3.5; y < screw.bottom() - 1; y += 3.5)
        painter.drawLine(QPointF(screw.left() + 0.5, y + 1), QPointF(screw.right() - 0.5, y - 1));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(40, 40, 42));
    painter.drawRect(QRectF(cx - 5, baseBottom, 10, 3.5));
    painter.setBrush(QColor(200, 160, 70));
    painter.drawRoundedRect(QRectF(cx - 2.8, baseBottom + 3.5, 5.6, 3.5), 1.2, 1.2);
}

void paintNumber(QPainter &painter, Light light, int number)
{
    const QPointF c = lampGlassCentre();
    painter.setFont(artFont(15, QFont::Bold));
    painter.setPen(light == Light::Lit ? QColor(130, 62, 0) : QColor(70, 76, 84));
    painter.drawText(QRectF(c.x() - 10, c.y() - 3, 20, 17), Qt::AlignCenter, QString::number(number));
}

} // namespace

QPointF lampGlassCentre()
{
    return QPointF(lampGrid.width() / 2.0, 21);
}

void paintLamp(QPainter &painter, Light light, std::optional<int> number)
{
    painter.fillRect(QRectF(QPointF(0, 0), QSizeF(lampGrid)), colours::window);
    paintGlass(painter, light);
    paintFilament(painter, light);
    paintBase(painter);
    if (number)
        paintNumber(painter, light, *number);
}

} // namespace station::artwork
