#pragma once

#include <QStringList>

namespace station {

// The serial devices present on this machine (/dev/ttyUSB0, COM3, ...), by their system names.
QStringList presentSerialPorts();

} // namespace station
