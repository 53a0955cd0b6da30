#pragma once

#include "artworkcanvas.h"

#include <QString>

#include <array>

class QPainter;

namespace station::artwork {

// The menu icon of each program, drawn on a square grid and scaled to 16..256 pixels or SVG.
enum class ProgramIcon { RT2041, RT2043, RT2045, RT2047, RT2049 };
inline constexpr std::array programIcons{ProgramIcon::RT2041, ProgramIcon::RT2043, ProgramIcon::RT2045,
                                         ProgramIcon::RT2047, ProgramIcon::RT2049};
inline constexpr QSize iconGrid(64, 64);

// "icon-rt2041" and so on.
QString iconKey(ProgramIcon program);

// A rounded card-green tile with the program's card motif: an LED, a lamp, a thermometer,
// a voltmeter display or a power-supply display.
void paintProgramIcon(QPainter &painter, ProgramIcon program);

} // namespace station::artwork
