#pragma once

#include "serialdevice.h"

#include <QList>

namespace station {

// The serial devices that QSerialPortInfo finds, each with its by-id name and the current
// user's access to it.
QList<SerialDevice> scanSerialDevices();

// The link in byIdFolder that leads to device, or empty.
QString byIdPathFor(const QString &device, const QString &byIdFolder);

// The current user's access to the device at path.
DeviceAccess accessTo(const QString &path);

} // namespace station
