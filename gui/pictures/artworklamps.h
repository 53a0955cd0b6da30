#pragma once

#include "artworkcanvas.h"

#include <optional>

class QPainter;

namespace station::artwork {

// Lamps are drawn on a grid of their control's size (630 x 1050 twips).
inline constexpr QSize lampGrid = fromTwips(630, 1050);

// A small bulb with a screw base, on the grid above; number, when given, is printed in the
// glass so that each lamp of the row is told apart.
void paintLamp(QPainter &painter, Light light, std::optional<int> number);

// The middle of the glass, on the grid.
QPointF lampGlassCentre();

} // namespace station::artwork
