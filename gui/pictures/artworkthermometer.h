#pragma once

#include "artworkcanvas.h"

class QPainter;

namespace station::artwork {

// The thermometer picture of RT2045, 29 x 176 pixels.
inline constexpr QSize thermometerGrid = fromTwips(435, 2640);

// Glass tube, bulb and a Celsius scale, drawn so that the column the program paints over the
// picture runs inside the tube and rises out of the bulb.
void paintThermometer(QPainter &painter);

} // namespace station::artwork
