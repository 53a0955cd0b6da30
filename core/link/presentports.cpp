#include "presentports.h"

#include <QSerialPortInfo>

namespace station {

QStringList presentSerialPorts()
{
    QStringList ports;
    for (const QSerialPortInfo &port : QSerialPortInfo::availablePorts())
        ports << port.systemLocation();
    return ports;
}

} // namespace station
