#pragma once

#include "italiantexts.h"

#include <QString>

#include <memory>

class QApplication;
class QCoreApplication;

namespace station {

// Why no window can open here, or empty: no platform chosen (QT_QPA_PLATFORM or -platform) and
// no display named by DISPLAY or WAYLAND_DISPLAY.
QString missingDisplayReason(const QString &platformOption);

// Constructs the QApplication. A display platform that cannot start ends the process with one
// line naming the program, each platform tried and why it failed, and status 1.
std::unique_ptr<QApplication> openGuiApplication(int &argc, char **argv, const QString &programName);

} // namespace station
