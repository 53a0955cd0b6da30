#include "artworkicons.h"

#include "artworklamps.h"
#include "artworkleds.h"
#include "artworksegments.h"
#include "artworkthermometer.h"
#include "cardregistry.h"

#include <QPainter>
#include <QPainterPath>

namespace station::artwork {

namespace {

const QRectF tile(2, 2, 60, 60);
const QColor panel(24, 24, 26);

// Window pictures (lamp, thermometer) bring their white window background: the tile shows it
// as a rounded panel.
enum class Frame { None, Panel };

// Draws a picture made on grid into the target, keeping its proportions.
template <typename Draw>
void fitInto(QPainter &painter, const QRectF &target, QSize grid, Frame frame, Draw draw)
{
    const qreal scale = std::min(target.width() / grid.width(), target.height() / grid.height());
    const QSizeF fitted = QSizeF(grid) * scale;
    const QRectF area(target.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
    painter.save();
    QPainterPath panel;
    panel.addRoundedRect(area, 4, 4);
    if (frame == Frame::Panel)
        painter.setClipPath(panel);
    painter.translate(area.topLeft());
    painter.scale(scale, scale);
    draw();
    painter.restore();
    if (frame == Frame::Panel) {
        painter.setPen(QPen(colours::boardEdge, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(panel);
    }
}

void paintTile(QPainter &painter)
{
    painter.setPen(QPen(colours::boardEdge, 2));
    painter.setBrush(colours::board);
    painter.drawRoundedRect(tile, 10, 10);
    // A copper track across the tile, as on the cards.
    painter.setPen(QPen(colours::copper, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF({QPointF(8, 54), QPointF(20, 54), QPointF(26, 48), QPointF(56, 48)}));
}

// A black display panel with the digits lit, the way the measuring cards show a value.
void paintDisplay(QPainter &painter, const QColor &glow, Segments left, Segments right)
{
    const QRectF area(8, 14, 48, 30);
    painter.setPen(QPen(QColor(90, 90, 96), 1.5));
    painter.setBrush(panel);
    painter.drawRoundedRect(area, 4, 4);
    fitInto(painter, QRectF(11, 16, 20, 26), cellGrid, Frame::None, [&] { paintSegmentCell(painter, left, CellLook::Plain); });
    fitInto(painter, QRectF(33, 16, 20, 26), cellGrid, Frame::None, [&] { paintSegmentCell(painter, right, CellLook::Plain); });
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(QPointF(49, 10), 3, 3);
}

void paintBolt(QPainter &painter)
{
    QPainterPath bolt;
    bolt.addPolygon(QPolygonF({QPointF(36, 6), QPointF(20, 34), QPointF(31, 34), QPointF(26, 58),
                               QPointF(45, 26), QPointF(34, 26), QPointF(40, 6)}));
    bolt.closeSubpath();
    painter.setPen(QPen(QColor(120, 80, 0), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(QColor(255, 200, 40));
    painter.drawPath(bolt);
}

} // namespace

QString iconKey(Program program)
{
    return QStringLiteral("icon-") + cardName(program);
}

void paintProgramIcon(QPainter &painter, Program program)
{
    paintTile(painter);
    switch (program) {
    case Program::RT2041:
        paintLed(painter, QRectF(12, 8, 40, 40), colours::ledRed, Light::Lit, LedMount::OnCard);
        break;
    case Program::RT2043:
        fitInto(painter, QRectF(10, 6, 44, 40), lampGrid, Frame::Panel, [&] { paintLamp(painter, Light::Lit, std::nullopt); });
        break;
    case Program::RT2045:
        fitInto(painter, QRectF(10, 6, 44, 42), thermometerGrid, Frame::Panel, [&] { paintThermometer(painter); });
        break;
    case Program::RT2047:
        paintDisplay(painter, colours::ledGreen, digitSegments(1) | Segment::Point, digitSegments(5));
        break;
    case Program::RT2049:
        paintBolt(painter);
        break;
    }
}

} // namespace station::artwork
