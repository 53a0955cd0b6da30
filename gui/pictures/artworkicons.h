#pragma once

#include "artworkcanvas.h"
#include "programlist.h"

#include <QString>

class QPainter;

namespace station::artwork {

// The menu icon of each program, drawn on a square grid and scaled to 16..256 pixels or SVG.
inline constexpr QSize iconGrid(64, 64);

// "icon-rt2041" and so on.
QString iconKey(Program program);

// A rounded card-green tile with the program's card motif: an LED, a lamp, a thermometer,
// a voltmeter display or a power-supply display.
void paintProgramIcon(QPainter &painter, Program program);

} // namespace station::artwork
