#pragma once

#include <QString>

namespace station {

// What the build puts beside the executables and an install puts in its own folders.
enum class Installed { PictureFolder, ChartModule };

// Where a program finds it: beside the executable (a build tree), else its place in the install
// layout, found from the executable's folder so that any prefix works without root.
QString installedPath(Installed what);

} // namespace station
