#include "lineerror.h"

namespace station {

LineError::LineError(Kind kind, const QString &message) : std::runtime_error(message.toStdString()), m_kind(kind)
{
}

namespace {

QString presentPortsText(const QStringList &ports)
{
    if (ports.isEmpty())
        return QStringLiteral("there is no serial port on this machine");
    return QStringLiteral("serial ports here: %1 (station-ports lists them)").arg(ports.join(QStringLiteral(", ")));
}

} // namespace

LineError lineErrorOf(const LinkFault &fault, const QString &device)
{
    using Kind = LineError::Kind;
    switch (fault.fault) {
    case LineFault::NotFound:
        return LineError(Kind::Absent, QStringLiteral("%1: no such device; %2").arg(device, presentPortsText(fault.presentPorts)));
    case LineFault::Busy:
        return LineError(Kind::Busy, QStringLiteral("%1: busy, another program has it open").arg(device));
    case LineFault::NoPermission:
        return LineError(Kind::NotPermitted,
                         QStringLiteral("%1: not permitted; add the user to the serial port's group (usually "
                                        "dialout) and log in again")
                             .arg(device));
    case LineFault::NotSerial:
        return LineError(Kind::NotSerial, QStringLiteral("%1: not a serial port").arg(device));
    case LineFault::Lost:
        return LineError(Kind::Lost, QStringLiteral("%1: line lost, the device closed or was unplugged").arg(device));
    case LineFault::None:
    case LineFault::Other:
        break;
    }
    return LineError(Kind::Other, QStringLiteral("%1: could not be opened").arg(device));
}

LineError noReplyError(const QString &device, double seconds)
{
    return LineError(LineError::Kind::NoReply,
                     QStringLiteral("%1: no reply from the board within %2 s").arg(device, QString::number(seconds)));
}

} // namespace station
