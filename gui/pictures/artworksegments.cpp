#include "artworksegments.h"

#include <QPainter>
#include <QPolygonF>

#include <array>

namespace station::artwork {

namespace {

// Standard figure: a, g, d across; f, b above the middle and e, c below it; the point at bottom right.
constexpr qreal left = 9;
constexpr qreal right = 26;
constexpr qreal top = 5;
constexpr qreal middle = 22;
constexpr qreal bottom = 39;
constexpr qreal thickness = 4;
constexpr qreal gap = 0.7;
constexpr qreal pointRadius = 2.5;
const QPointF pointCentre(right + 5, bottom);

struct CellColours
{
    QColor background;
    QColor frame;
    QColor lit;
    QColor faint;
    QColor outline;
};

CellColours coloursOf(CellLook look)
{
    switch (look) {
    case CellLook::Highlighted:
        return {QColor(8, 40, 18), QColor(150, 255, 120), QColor(110, 255, 120), QColor(24, 78, 36), Qt::transparent};
    case CellLook::Diagram:
        return {QColor(250, 250, 244), QColor(40, 60, 140), QColor(120, 170, 255), Qt::transparent,
                QColor(24, 44, 120)};
    case CellLook::Plain:
        break;
    }
    return {QColor(22, 22, 24), QColor(80, 80, 84), QColor(255, 48, 36), QColor(64, 24, 24), Qt::transparent};
}

QPolygonF across(qreal y)
{
    const qreal a = left + gap;
    const qreal b = right - gap;
    const qreal h = thickness / 2;
    return QPolygonF({QPointF(a, y), QPointF(a + h, y - h), QPointF(b - h, y - h), QPointF(b, y), QPointF(b - h, y + h),
                      QPointF(a + h, y + h)});
}

QPolygonF upright(qreal x, qreal from, qreal to)
{
    const qreal a = from + gap;
    const qreal b = to - gap;
    const qreal h = thickness / 2;
    return QPolygonF({QPointF(x, a), QPointF(x + h, a + h), QPointF(x + h, b - h), QPointF(x, b), QPointF(x - h, b - h),
                      QPointF(x - h, a + h)});
}

QPolygonF segmentShape(Segment segment)
{
    switch (segment) {
    case Segment::A: return across(top);
    case Segment::B: return upright(right, top, middle);
    case Segment::C: return upright(right, middle, bottom);
    case Segment::D: return across(bottom);
    case Segment::E: return upright(left, middle, bottom);
    case Segment::F: return upright(left, top, middle);
    case Segment::G: return across(middle);
    case Segment::Point: break;
    }
    return {};
}

constexpr std::array<Segment, 7> bars = {Segment::A, Segment::B, Segment::C, Segment::D,
                                         Segment::E, Segment::F, Segment::G};

Light lightOf(Segments lit, Segment segment)
{
    return lit.testFlag(segment) ? Light::Lit : Light::Dark;
}

void paintSegment(QPainter &painter, Segment segment, Light light, const CellColours &colours, CellLook look)
{
    const bool lit = light == Light::Lit;
    const QColor fill = lit ? colours.lit : colours.faint;
    if (look == CellLook::Diagram)
        painter.setPen(QPen(lit ? colours.outline : colours.frame.lighter(230), lit ? 0.8 : 0.6));
    else
        painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    if (segment == Segment::Point)
        painter.drawEllipse(pointCentre, pointRadius, pointRadius);
    else
        painter.drawPolygon(segmentShape(segment));
}

} // namespace

Segments digitSegments(int digit)
{
    using S = Segment;
    switch (digit) {
    case 0: return S::A | S::B | S::C | S::D | S::E | S::F;
    case 1: return S::B | S::C;
    case 2: return S::A | S::B | S::D | S::E | S::G;
    case 3: return S::A | S::B | S::C | S::D | S::G;
    case 4: return S::B | S::C | S::F | S::G;
    case 5: return S::A | S::C | S::D | S::F | S::G;
    case 6: return S::A | S::C | S::D | S::E | S::F | S::G;
    case 7: return S::A | S::B | S::C;
    case 8: return S::A | S::B | S::C | S::D | S::E | S::F | S::G;
    case 9: return S::A | S::B | S::C | S::D | S::F | S::G;
    default: return {};
    }
}

QPointF segmentCentre(Segment segment)
{
    if (segment == Segment::Point)
        return pointCentre;
    return segmentShape(segment).boundingRect().center();
}

void paintSegmentCell(QPainter &painter, Segments lit, CellLook look)
{
    const CellColours colours = coloursOf(look);
    const QRectF cell(QPointF(0, 0), QSizeF(cellGrid));
    painter.fillRect(cell, colours.background);
    const qreal frameWidth = look == CellLook::Highlighted ? 2.5 : 1;
    painter.setPen(QPen(colours.frame, frameWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(cell.adjusted(frameWidth / 2, frameWidth / 2, -frameWidth / 2, -frameWidth / 2), 3, 3);

    // Lit segments of the display glow a little beyond their edges.
    if (look != CellLook::Diagram) {
        QColor halo = colours.lit;
        halo.setAlpha(70);
        painter.setPen(QPen(halo, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        for (Segment segment : bars) {
            if (lit.testFlag(segment))
                painter.drawPolygon(segmentShape(segment));
        }
    }
    for (Segment segment : bars)
        paintSegment(painter, segment, lightOf(lit, segment), colours, look);
    paintSegment(painter, Segment::Point, lightOf(lit, Segment::Point), colours, look);
}

} // namespace station::artwork
