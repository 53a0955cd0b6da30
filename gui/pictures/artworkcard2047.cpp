#include "artworkcards.h"

#include "artworkparts.h"

#include <QLinearGradient>
#include <QPainter>

namespace station::artwork {

namespace {

const QRectF board(0, 0, 226, 216);
const QPointF plusJack(206, 62);
const QPointF commonJack(206, 150);

void paintJack(QPainter &painter, QPointF centre, const QColor &colour, const QString &name)
{
    painter.setPen(QPen(colour.darker(170), 1));
    painter.setBrush(colour);
    painter.drawEllipse(centre, 10, 10);
    painter.setBrush(QColor(210, 190, 120));
    painter.drawEllipse(centre, 4, 4);
    painter.setBrush(QColor(40, 30, 10));
    painter.drawEllipse(centre, 1.8, 1.8);
    paintSilk(painter, QRectF(centre.x() - 30, centre.y() + 12, 44, 10), name, 8, Qt::AlignRight);
}

// A test lead's probe: handle, finger guard and steel tip, from its back end to its point.
void paintProbe(QPainter &painter, QPointF back, QPointF point, const QColor &colour)
{
    const QLineF axis(back, point);
    painter.save();
    painter.translate(back);
    painter.rotate(-axis.angle());
    const qreal length = axis.length();
    const qreal handle = length * 0.66;
    QLinearGradient shade(0, -5, 0, 5);
    shade.setColorAt(0, colour.lighter(150));
    shade.setColorAt(0.45, colour);
    shade.setColorAt(1, colour.darker(180));
    painter.setPen(QPen(colour.darker(220), 0.8));
    painter.setBrush(shade);
    painter.drawRoundedRect(QRectF(0, -4.5, handle, 9), 4, 4);
    painter.drawRoundedRect(QRectF(handle - 3, -7.5, 4, 15), 1.5, 1.5);
    QLinearGradient steel(0, -1.5, 0, 1.5);
    steel.setColorAt(0, QColor(245, 245, 248));
    steel.setColorAt(1, QColor(120, 120, 126));
    painter.setBrush(steel);
    painter.setPen(QPen(QColor(90, 90, 96), 0.5));
    QPolygonF tip({QPointF(handle + 1, -1.6), QPointF(length - 3, -1.2), QPointF(length, 0), QPointF(length - 3, 1.2),
                   QPointF(handle + 1, 1.6)});
    painter.drawPolygon(tip);
    painter.restore();
}

void paintLeads(QPainter &painter)
{
    const QColor red(210, 30, 30);
    const QColor black(44, 44, 48);
    QPainterPath plusLead(plusJack);
    plusLead.cubicTo(QPointF(250, 70), QPointF(232, 14), QPointF(252, 18));
    paintCable(painter, plusLead, red, 4);
    paintProbe(painter, QPointF(252, 18), QPointF(304, 98), red);

    QPainterPath commonLead(commonJack);
    commonLead.cubicTo(QPointF(246, 150), QPointF(232, 206), QPointF(250, 200));
    paintCable(painter, commonLead, black, 4);
    paintProbe(painter, QPointF(250, 200), QPointF(304, 120), black);
}

void paintRanges(QPainter &painter)
{
    const QString names[] = {QStringLiteral("1V"), QStringLiteral("10V"), QStringLiteral("100V"),
                             QStringLiteral("1000V")};
    for (int i = 0; i < 4; ++i) {
        const qreal x = 96 + i * 25;
        paintSilk(painter, QRectF(x - 13, 34, 26, 10), names[i], 7);
        paintResistor(painter, QPointF(x, 48), QPointF(x, 82));
        paintTrace(painter, QPolygonF({QPointF(x, 82), QPointF(x, 94), QPointF(112 + i * 14, 101)}));
    }
    paintTrace(painter, QPolygonF({plusJack, QPointF(190, 62), QPointF(176, 48), QPointF(96, 48)}));
    paintChip(painter, QRectF(100, 104, 70, 16), 7, QStringLiteral("MUX"));
    paintChip(painter, QRectF(96, 150, 80, 18), 8, QStringLiteral("ADC"));
    paintTrace(painter, QPolygonF({QPointF(135, 123), QPointF(135, 147)}));
    paintTrace(painter, QPolygonF({commonJack, QPointF(180, 150), QPointF(176, 160)}));
    paintSilk(painter, QRectF(90, 122, 30, 10), QStringLiteral("porta B"), 7, Qt::AlignLeft);
}

} // namespace

void paintCard2047(QPainter &painter)
{
    const QRectF area(QPointF(0, 0), QSizeF(card2047Grid));
    painter.fillRect(area, colours::window);
    paintBoard(painter, board);
    paintHeader(painter, QPointF(20, 50), 2, 10, 8);
    paintSilk(painter, QRectF(16, 30, 40, 10), QStringLiteral("A-B"), 8, Qt::AlignLeft);
    paintTrace(painter, QPolygonF({QPointF(36, 90), QPointF(70, 90), QPointF(90, 158), QPointF(93, 158)}));
    paintTrace(painter, QPolygonF({QPointF(36, 106), QPointF(60, 106), QPointF(78, 112), QPointF(97, 112)}));
    paintRanges(painter);
    paintJack(painter, plusJack, QColor(210, 30, 30), QStringLiteral("+V"));
    paintJack(painter, commonJack, QColor(44, 44, 48), QStringLiteral("COM"));
    paintLeads(painter);
    paintSilk(painter, QRectF(16, 184, 120, 22), QStringLiteral("RT2047"), 16, Qt::AlignLeft);
    paintSilk(painter, QRectF(100, 188, 84, 14), QStringLiteral("voltmetro"), 9, Qt::AlignRight);
}

} // namespace station::artwork
