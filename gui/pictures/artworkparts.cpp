#include "artworkparts.h"

#include "artworkcanvas.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace station::artwork {

void paintBoard(QPainter &painter, const QRectF &rect)
{
    painter.save();
    painter.setPen(QPen(colours::boardEdge, 2));
    painter.setBrush(colours::board);
    painter.drawRoundedRect(rect.adjusted(1, 1, -1, -1), 6, 6);
    const qreal inset = 9;
    const QPointF corners[] = {rect.topLeft() + QPointF(inset, inset), rect.topRight() + QPointF(-inset, inset),
                               rect.bottomLeft() + QPointF(inset, -inset),
                               rect.bottomRight() + QPointF(-inset, -inset)};
    for (const QPointF &centre : corners) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colours::copper.lighter(115));
        painter.drawEllipse(centre, 4.5, 4.5);
        painter.setBrush(colours::window);
        painter.drawEllipse(centre, 2.6, 2.6);
    }
    painter.restore();
}

void paintTrace(QPainter &painter, const QPolygonF &points)
{
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colours::copper.darker(120), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(points);
    painter.restore();
}

void paintChip(QPainter &painter, const QRectF &body, int pinsPerSide, const QString &label)
{
    painter.save();
    const bool upright = body.height() > body.width();
    const qreal length = upright ? body.height() : body.width();
    const qreal pitch = length / pinsPerSide;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 200, 205));
    for (int i = 0; i < pinsPerSide; ++i) {
        const qreal along = (i + 0.5) * pitch;
        if (upright) {
            painter.drawRect(QRectF(body.left() - 3, body.top() + along - 1.2, 3, 2.4));
            painter.drawRect(QRectF(body.right(), body.top() + along - 1.2, 3, 2.4));
        } else {
            painter.drawRect(QRectF(body.left() + along - 1.2, body.top() - 3, 2.4, 3));
            painter.drawRect(QRectF(body.left() + along - 1.2, body.bottom(), 2.4, 3));
        }
    }
    QLinearGradient shade(body.topLeft(), body.bottomLeft());
    shade.setColorAt(0, QColor(58, 58, 62));
    shade.setColorAt(1, QColor(28, 28, 30));
    painter.setBrush(shade);
    painter.setPen(QPen(QColor(12, 12, 12), 0.8));
    painter.drawRoundedRect(body, 1.5, 1.5);
    // The notch marks pin 1.
    painter.setBrush(QColor(18, 18, 20));
    const QPointF notch = upright ? QPointF(body.center().x(), body.top()) : QPointF(body.left(), body.center().y());
    painter.drawEllipse(notch, 2.5, 2.5);
    painter.setPen(QColor(190, 190, 190));
    painter.setFont(artFont(std::clamp(int(std::min(body.width(), body.height()) * 0.42), 6, 10)));
    if (upright) {
        painter.translate(body.center());
        painter.rotate(90);
        painter.drawText(QRectF(-body.height() / 2, -body.width() / 2, body.height(), body.width()), Qt::AlignCenter,
                         label);
    } else {
        painter.drawText(body, Qt::AlignCenter, label);
    }
    painter.restore();
}

void paintResistor(QPainter &painter, QPointF from, QPointF to)
{
    painter.save();
    painter.setPen(QPen(QColor(170, 170, 175), 1.2));
    painter.drawLine(from, to);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours::copper.lighter(110));
    painter.drawEllipse(from, 2.4, 2.4);
    painter.drawEllipse(to, 2.4, 2.4);

    const QLineF lead(from, to);
    painter.translate(lead.center());
    painter.rotate(-lead.angle());
    const qreal bodyLength = lead.length() * 0.55;
    const QRectF body(-bodyLength / 2, -2.8, bodyLength, 5.6);
    painter.setBrush(QColor(214, 190, 140));
    painter.setPen(QPen(QColor(150, 120, 80), 0.6));
    painter.drawRoundedRect(body, 2.5, 2.5);
    const QColor bands[] = {QColor(150, 80, 30), QColor(20, 20, 20), QColor(220, 60, 30), QColor(200, 160, 40)};
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
        painter.setBrush(bands[i]);
        const qreal x = body.left() + bodyLength * (0.18 + 0.19 * i) + (i == 3 ? bodyLength * 0.06 : 0);
        painter.drawRect(QRectF(x, body.top() + 0.3, bodyLength * 0.08, body.height() - 0.6));
    }
    painter.restore();
}

void paintHeader(QPainter &painter, QPointF firstPin, int columns, int rows, qreal pitch)
{
    painter.save();
    const QRectF housing(firstPin.x() - pitch / 2, firstPin.y() - pitch / 2, columns * pitch, rows * pitch);
    painter.setPen(QPen(QColor(10, 10, 10), 0.8));
    painter.setBrush(QColor(36, 36, 38));
    painter.drawRect(housing);
    painter.setPen(Qt::NoPen);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const QPointF centre = firstPin + QPointF(column * pitch, row * pitch);
            painter.setBrush(QColor(222, 190, 90));
            painter.drawRect(QRectF(centre.x() - pitch * 0.18, centre.y() - pitch * 0.18, pitch * 0.36, pitch * 0.36));
        }
    }
    painter.restore();
}

void paintScrewTerminal(QPainter &painter, const QRectF &pole, const QColor &housing)
{
    painter.save();
    QLinearGradient shade(pole.topLeft(), pole.topRight());
    shade.setColorAt(0, housing.lighter(125));
    shade.setColorAt(1, housing.darker(130));
    painter.setPen(QPen(housing.darker(180), 0.8));
    painter.setBrush(shade);
    painter.drawRect(pole);
    // Wire entry at the card's edge, the screw behind it.
    const qreal side = std::min(pole.width(), pole.height() * 0.5);
    const QRectF entry(pole.center().x() - side * 0.32, pole.top() + 1.5, side * 0.64, pole.height() * 0.26);
    painter.setBrush(QColor(30, 30, 30));
    painter.setPen(Qt::NoPen);
    painter.drawRect(entry);
    const QPointF screw(pole.center().x(), pole.bottom() - side * 0.5 - 1.5);
    const qreal radius = side * 0.38;
    QRadialGradient metal(screw - QPointF(radius * 0.3, radius * 0.3), radius * 1.3);
    metal.setColorAt(0, QColor(245, 245, 245));
    metal.setColorAt(1, QColor(140, 140, 145));
    painter.setBrush(metal);
    painter.setPen(QPen(QColor(90, 90, 95), 0.6));
    painter.drawEllipse(screw, radius, radius);
    painter.setPen(QPen(QColor(70, 70, 75), 1.0));
    painter.drawLine(screw + QPointF(-radius * 0.7, radius * 0.7), screw + QPointF(radius * 0.7, -radius * 0.7));
    painter.restore();
}

void paintSilk(QPainter &painter, const QRectF &rect, const QString &text, int pixelSize, Qt::Alignment alignment)
{
    painter.save();
    painter.setPen(colours::silk);
    painter.setFont(artFont(pixelSize, QFont::Bold));
    painter.drawText(rect, int(alignment), text);
    painter.restore();
}

void paintCable(QPainter &painter, const QPainterPath &path, const QColor &colour, qreal width)
{
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colour.darker(170), width + 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
    painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
    painter.setPen(QPen(colour.lighter(160), width * 0.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.translate(-width * 0.18, -width * 0.18);
    painter.drawPath(path);
    painter.restore();
}

} // namespace station::artwork
