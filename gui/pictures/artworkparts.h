#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QString>

class QPainter;

namespace station::artwork {

// The pieces the card drawings are built from, in the pixels of the card picture.

// The bare circuit board: flat solder mask, darker edge, a mounting hole in each corner.
void paintBoard(QPainter &painter, const QRectF &rect);

// A copper track along the points.
void paintTrace(QPainter &painter, const QPolygonF &points);

// A dual-in-line chip, pins along its long sides.
void paintChip(QPainter &painter, const QRectF &body, int pinsPerSide, const QString &label);

// A resistor between two pads, with colour bands.
void paintResistor(QPainter &painter, QPointF from, QPointF to);

// A pin header: columns x rows pins at the given pitch from the first pin's centre.
void paintHeader(QPainter &painter, QPointF firstPin, int columns, int rows, qreal pitch);

// One pole of a screw terminal block, seen from above: housing, screw and wire entry.
void paintScrewTerminal(QPainter &painter, const QRectF &pole, const QColor &housing);

// White silkscreen lettering.
void paintSilk(QPainter &painter, const QRectF &rect, const QString &text, int pixelSize,
               Qt::Alignment alignment = Qt::AlignCenter);

// An insulated wire along the path, with a highlight so it reads as round.
void paintCable(QPainter &painter, const QPainterPath &path, const QColor &colour, qreal width);

} // namespace station::artwork
