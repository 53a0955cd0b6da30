#pragma once

#include "serialdevice.h"

#include <QList>
#include <QString>

namespace station {

// What station-ports prints: each device with its names, maker, identifiers, whether the user
// may open it (and the remedy when not), and the STATION_COM1/STATION_COM2 line that names it.
QString portReport(const QList<SerialDevice> &devices);

// The lines about access alone: "yes", or why not and what to do.
QStringList accessLines(const DeviceAccess &access);

} // namespace station
