#pragma once

#include "artworkcanvas.h"

#include <QFlags>
#include <QPointF>

class QPainter;

namespace station::artwork {

// One bit per segment, in the order the card's segment code uses.
enum class Segment { A = 1, B = 2, C = 4, D = 8, E = 16, F = 32, G = 64, Point = 128 };
Q_DECLARE_FLAGS(Segments, Segment)
Q_DECLARE_OPERATORS_FOR_FLAGS(Segments)

// Plain: the digit as the display shows it. Highlighted: the chosen digit.
// Diagram: a drawing of the segments, shown while the segment diagram is explained.
enum class CellLook { Plain, Highlighted, Diagram };

// A digit cell is drawn on the grid of its control's size (540 x 660 twips).
inline constexpr QSize cellGrid = fromTwips(540, 660);

// The usual seven-segment figure of a decimal digit.
Segments digitSegments(int digit);

// One digit cell on the grid above, with the given segments lit and the others faint.
void paintSegmentCell(QPainter &painter, Segments lit, CellLook look);

// The middle of a segment on the grid.
QPointF segmentCentre(Segment segment);

} // namespace station::artwork
