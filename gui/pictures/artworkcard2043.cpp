#include "artworkcards.h"

#include "artworkparts.h"
#include "artworksegments.h"

#include <QPainter>

#include <array>

namespace station::artwork {

namespace {

// The window numbers the outputs with labels "1" to "8" at these lefts (twips), just above
// this picture, which sits at 3960; each terminal stands under the middle of its label.
constexpr int pictureLeft = 3960;
constexpr std::array<int, 8> labelLefts = {4365, 4845, 5250, 5680, 6120, 6520, 7005, 7395};
constexpr qreal labelHalfWidth = 7;
constexpr qreal terminalTop = 10;
constexpr qreal terminalWidth = 20;
constexpr qreal terminalHeight = 26;

constexpr qreal chipTop = 72;
constexpr qreal chipLeft = 52;
constexpr qreal chipPitch = 19;

qreal terminalCentre(int index)
{
    return twipsToPixels(labelLefts[index]) - twipsToPixels(pictureLeft) + labelHalfWidth;
}

void paintOutputs(QPainter &painter)
{
    const QColor housing(40, 100, 190);
    for (int i = 0; i < 8; ++i) {
        const qreal x = terminalCentre(i);
        const QPointF pin(chipLeft + (i + 0.5) * chipPitch, chipTop - 3);
        paintTrace(painter, QPolygonF({QPointF(x, terminalTop + terminalHeight), QPointF(x, 46), QPointF(pin.x(), 60), pin}));
        paintScrewTerminal(painter, QRectF(x - terminalWidth / 2, terminalTop, terminalWidth, terminalHeight), housing);
    }
    const QRectF common(265, terminalTop, terminalWidth, terminalHeight);
    paintScrewTerminal(painter, common, QColor(200, 50, 40));
    paintSilk(painter, QRectF(common.left() - 6, common.bottom() + 2, common.width() + 12, 10), QStringLiteral("+V"), 8);
    paintTrace(painter, QPolygonF({QPointF(common.center().x(), common.bottom() + 12), QPointF(common.center().x(), 136),
                                   QPointF(263, 148), QPointF(204, 148)}));
    paintChip(painter, QRectF(chipLeft, chipTop, 9 * chipPitch, 18), 9, QStringLiteral("DRIVER"));
    paintSilk(painter, QRectF(chipLeft, chipTop + 22, 9 * chipPitch, 10), QStringLiteral("OUT 1 - 8  porta A"), 8);
}

void paintDisplay(QPainter &painter)
{
    const QPointF origin(26, 112);
    painter.save();
    painter.translate(origin);
    paintSegmentCell(painter, Segments(), CellLook::Plain);
    painter.restore();
    paintSilk(painter, QRectF(origin.x() - 6, origin.y() + cellGrid.height() + 2, cellGrid.width() + 12, 10),
              QStringLiteral("DISPLAY"), 8);
    for (int i = 0; i < 4; ++i) {
        const qreal y = 118 + i * 9;
        paintTrace(painter, QPolygonF({QPointF(origin.x() + cellGrid.width(), y), QPointF(86, y)}));
        paintResistor(painter, QPointF(86, y), QPointF(112, y));
    }
    paintChip(painter, QRectF(124, 112, 70, 16), 7, QStringLiteral("LATCH"));
}

void paintConnector(QPainter &painter)
{
    const QPointF first(128, 148);
    paintHeader(painter, first, 10, 2, 8);
    paintSilk(painter, QRectF(first.x() - 4, first.y() + 14, 80, 10), QStringLiteral("porte A-B"), 8, Qt::AlignLeft);
    paintTrace(painter, QPolygonF({QPointF(first.x() + 40, first.y() - 6), QPointF(first.x() + 40, 132)}));
}

} // namespace

void paintCard2043(QPainter &painter)
{
    const QRectF area(QPointF(0, 0), QSizeF(card2043Grid));
    painter.fillRect(area, colours::window);
    paintBoard(painter, area);
    paintOutputs(painter);
    paintDisplay(painter);
    paintConnector(painter);
    paintSilk(painter, QRectF(206, 168, 90, 22), QStringLiteral("RT2043"), 16, Qt::AlignRight);
    paintSilk(painter, QRectF(176, 108, 90, 30), QStringLiteral("lampade\ne display"), 9, Qt::AlignRight);
}

} // namespace station::artwork
