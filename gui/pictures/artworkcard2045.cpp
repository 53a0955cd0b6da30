#include "artworkcards.h"

#include "artworkparts.h"

#include <QLinearGradient>
#include <QPainter>

namespace station::artwork {

namespace {

const QRectF board(0, 0, 224, 220);

void paintRelay(QPainter &painter)
{
    const QRectF terminals(112, 14, 66, 24);
    const QString names[] = {QStringLiteral("NA"), QStringLiteral("C"), QStringLiteral("NC")};
    for (int i = 0; i < 3; ++i) {
        const QRectF pole(terminals.left() + i * 22, terminals.top(), 22, terminals.height());
        paintSilk(painter, QRectF(pole.left() - 4, 3, pole.width() + 8, 10), names[i], 8);
        paintTrace(painter, QPolygonF({QPointF(pole.center().x(), pole.bottom()), QPointF(pole.center().x(), 52)}));
        paintScrewTerminal(painter, pole, QColor(40, 150, 70));
    }
    const QRectF body(104, 50, 84, 50);
    QLinearGradient shade(body.topLeft(), body.bottomRight());
    shade.setColorAt(0, QColor(60, 110, 200));
    shade.setColorAt(1, QColor(26, 60, 140));
    painter.setPen(QPen(QColor(16, 36, 90), 1));
    painter.setBrush(shade);
    painter.drawRoundedRect(body, 2, 2);
    painter.setPen(QColor(230, 236, 250));
    painter.setFont(artFont(13, QFont::Bold));
    painter.drawText(body, Qt::AlignCenter, QStringLiteral("RELÈ"));
    paintSilk(painter, QRectF(190, 52, 34, 10), QStringLiteral("porta B"), 7, Qt::AlignLeft);
    paintResistor(painter, QPointF(110, 118), QPointF(140, 118));
    paintChip(painter, QRectF(150, 110, 26, 14), 3, QString());
}

void paintSensor(QPainter &painter)
{
    const QRectF terminal(200, 128, 22, 40);
    for (int i = 0; i < 2; ++i) {
        painter.save();
        const QRectF pole(terminal.left(), terminal.top() + i * 20, terminal.width(), 20);
        painter.translate(pole.center());
        painter.rotate(90);
        paintScrewTerminal(painter, QRectF(-10, -11, 20, 22), QColor(40, 150, 70));
        painter.restore();
    }
    paintSilk(painter, QRectF(150, 172, 72, 10), QStringLiteral("SENSORE"), 8, Qt::AlignRight);

    QPainterPath cable(QPointF(224, 148));
    cable.cubicTo(QPointF(262, 146), QPointF(282, 110), QPointF(270, 86));
    cable.cubicTo(QPointF(258, 64), QPointF(236, 78), QPointF(246, 104));
    cable.cubicTo(QPointF(254, 126), QPointF(262, 132), QPointF(262, 150));
    paintCable(painter, cable, QColor(70, 70, 74), 4.5);

    // Stainless probe with a shrink sleeve where the cable enters it.
    painter.setPen(QPen(QColor(20, 20, 20), 0.8));
    painter.setBrush(QColor(30, 30, 32));
    painter.drawRoundedRect(QRectF(256, 148, 12, 14), 2, 2);
    QLinearGradient steel(QPointF(257, 0), QPointF(267, 0));
    steel.setColorAt(0, QColor(150, 152, 156));
    steel.setColorAt(0.4, QColor(240, 242, 246));
    steel.setColorAt(1, QColor(120, 122, 126));
    painter.setPen(QPen(QColor(90, 92, 96), 0.8));
    painter.setBrush(steel);
    QPainterPath probe;
    probe.addRoundedRect(QRectF(257.5, 161, 9, 50), 4.5, 4.5);
    painter.drawPath(probe);
}

void paintAmplifier(QPainter &painter)
{
    paintChip(painter, QRectF(96, 142, 40, 16), 4, QStringLiteral("AMP"));
    paintChip(painter, QRectF(46, 92, 22, 76), 8, QStringLiteral("ADC"));
    paintTrace(painter, QPolygonF({QPointF(200, 138), QPointF(160, 138), QPointF(140, 150), QPointF(136, 150)}));
    paintTrace(painter, QPolygonF({QPointF(96, 150), QPointF(80, 150), QPointF(72, 140)}));
    paintHeader(painter, QPointF(18, 60), 2, 10, 8);
    for (int i = 0; i < 4; ++i) {
        const qreal y = 92 + (i + 1.5) * 9.5;
        paintTrace(painter, QPolygonF({QPointF(26, 92 + i * 8), QPointF(36, 92 + i * 8), QPointF(38, y), QPointF(43, y)}));
    }
    paintSilk(painter, QRectF(14, 40, 40, 10), QStringLiteral("A-B"), 8, Qt::AlignLeft);
}

} // namespace

void paintCard2045(QPainter &painter)
{
    const QRectF area(QPointF(0, 0), QSizeF(card2045Grid));
    painter.fillRect(area, colours::window);
    paintBoard(painter, board);
    paintAmplifier(painter);
    paintRelay(painter);
    paintSensor(painter);
    paintSilk(painter, QRectF(16, 186, 120, 22), QStringLiteral("RT2045"), 16, Qt::AlignLeft);
    paintSilk(painter, QRectF(110, 190, 100, 14), QStringLiteral("termostato"), 9, Qt::AlignRight);
}

} // namespace station::artwork
