#pragma once

#include "artworkcanvas.h"

#include <QColor>
#include <QPointF>
#include <QRectF>

class QPainter;

namespace station::artwork {

// Loose: a 5 mm LED seen from the side with its leads, on the window.
// OnCard: the same LED seen from above, soldered on the card's board.
enum class LedMount { Loose, OnCard };

// Fills rect with one LED and its background.
void paintLed(QPainter &painter, const QRectF &rect, const QColor &colour, Light light, LedMount mount);

// Where the LED's lens sits in rect: the spot that glows when it is lit.
QPointF ledCentre(const QRectF &rect, LedMount mount);

} // namespace station::artwork
