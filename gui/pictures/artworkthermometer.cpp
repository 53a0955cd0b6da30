#include "artworkthermometer.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace station::artwork {

namespace {

// The program draws its column in window twips: x 6675 to 6715, 0 °C at y 4850, 20 twips a
// degree, over this picture placed at 6480, 2400. In the picture's pixels that is:
constexpr qreal px(int windowTwips, int pictureTwips) { return (windowTwips - pictureTwips) / 15.0; }
constexpr qreal columnLeft = px(6675, 6480);
constexpr qreal columnRight = px(6715, 6480);
constexpr qreal zeroLine = px(4850, 2400);
constexpr qreal pixelsPerDegree = 20 / 15.0;

constexpr qreal boreLeft = columnLeft - 1;
constexpr qreal boreRight = columnRight + 1.3;
constexpr qreal boreTop = zeroLine - 105 * pixelsPerDegree;
constexpr qreal axis = (boreLeft + boreRight) / 2;
constexpr qreal wall = 2.6;
// The bulb stays below the base line, so the bore is clear over the whole 0 to 100 °C span.
constexpr qreal bulbRadius = 5.5;
constexpr qreal bulbCentre = zeroLine + bulbRadius;

// The column's own fill, so that the bulb reads as where it comes from.
const QColor liquid(255, 128, 128);

void paintGlass(QPainter &painter)
{
    QPainterPath glass;
    const qreal half = (boreRight - boreLeft) / 2 + wall;
    glass.addRoundedRect(QRectF(axis - half, boreTop - 4, 2 * half, bulbCentre - boreTop + 4), half, half);
    glass.addEllipse(QPointF(axis, bulbCentre), bulbRadius + 1.4, bulbRadius + 1.4);
    glass = glass.simplified();
    QLinearGradient shine(axis - half, 0, axis + half, 0);
    shine.setColorAt(0, QColor(200, 214, 226));
    shine.setColorAt(0.3, QColor(240, 246, 250));
    shine.setColorAt(1, QColor(176, 190, 204));
    painter.setPen(QPen(QColor(96, 110, 126), 1));
    painter.setBrush(shine);
    painter.drawPath(glass);
}

void paintBoreAndBulb(QPainter &painter)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255));
    painter.drawRect(QRectF(boreLeft, boreTop, boreRight - boreLeft, zeroLine - boreTop));
    painter.setBrush(liquid);
    painter.drawRect(QRectF(boreLeft + 0.5, zeroLine, boreRight - boreLeft - 1, bulbCentre - zeroLine));
    QRadialGradient bulb(QPointF(axis - 2, bulbCentre - 2), bulbRadius * 1.4);
    bulb.setColorAt(0, liquid.lighter(120));
    bulb.setColorAt(1, liquid.darker(135));
    painter.setPen(QPen(liquid.darker(170), 0.8));
    painter.setBrush(bulb);
    painter.drawEllipse(QPointF(axis, bulbCentre), bulbRadius, bulbRadius);
}

void paintScale(QPainter &painter)
{
    const qreal tickStart = boreRight + wall + 1;
    painter.setFont(artFont(7));
    for (int degrees = 0; degrees <= 100; degrees += 5) {
        const qreal y = zeroLine - degrees * pixelsPerDegree;
        const bool major = degrees % 10 == 0;
        painter.setPen(QPen(QColor(40, 40, 40), major ? 1 : 0.7));
        painter.drawLine(QPointF(tickStart, y), QPointF(tickStart + (major ? 5 : 3), y));
        if (degrees % 20 == 0 && degrees > 0 && degrees < 100) {
            painter.setPen(QColor(40, 40, 40));
            painter.drawText(QRectF(0, y - 5, boreLeft - wall - 1.5, 10), Qt::AlignRight | Qt::AlignVCenter,
                             QString::number(degrees));
        }
    }
    painter.setFont(artFont(8, QFont::Bold));
    painter.drawText(QRectF(0, 1, thermometerGrid.width(), 10), Qt::AlignCenter, QStringLiteral("°C"));
}

} // namespace

void paintThermometer(QPainter &painter)
{
    painter.fillRect(QRectF(QPointF(0, 0), QSizeF(thermometerGrid)), colours::window);
    paintGlass(painter);
    paintBoreAndBulb(painter);
    paintScale(painter);
}

} // namespace station::artwork
