#pragma once

#include "artworkcanvas.h"

class QPainter;

namespace station::artwork {

// The drawings of the plug-in cards, each on the grid of its picture control.
inline constexpr QSize card2041Grid = fromTwips(5310, 4830);
inline constexpr QSize card2043Grid = fromTwips(4605, 3030);
inline constexpr QSize card2045Grid = fromTwips(4425, 3300);
inline constexpr QSize card2047Grid = fromTwips(4665, 3240);

// Digital I/O: eight LEDs along the top, where the window lays its card row over them, and
// eight DIP switches below.
void paintCard2041(QPainter &painter);

// Lamps and display: eight output terminals along the top, under the window's numbers 1 to 8.
void paintCard2043(QPainter &painter);

// Thermometer: the sensor on its cable, the relay and the relay's output terminals.
void paintCard2045(QPainter &painter);

// Voltmeter: input jacks with their test leads, and the range selection.
void paintCard2047(QPainter &painter);

} // namespace station::artwork
