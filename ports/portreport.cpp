#include "portreport.h"

#include <QStringList>

namespace station {

namespace {

constexpr int labelWidth = 16;

QString field(const QString &label, const QString &value)
{
    return QStringLiteral("  ") + (label + QLatin1Char(':')).leftJustified(labelWidth) + value;
}

QString continuation(const QString &value)
{
    return QString(2 + labelWidth, QLatin1Char(' ')) + value;
}

QString orUnknown(const QString &value)
{
    return value.isEmpty() ? QStringLiteral("(not known)") : value;
}

QString hex4(std::optional<quint16> value)
{
    return value ? QStringLiteral("%1").arg(*value, 4, 16, QLatin1Char('0')) : QStringLiteral("????");
}

} // namespace

QStringList accessLines(const DeviceAccess &access)
{
    if (access.verdict == DeviceAccess::Verdict::Permitted)
        return {QStringLiteral("yes")};
    const QString user = access.user.isEmpty() ? QStringLiteral("$USER") : access.user;
    if (access.group.isEmpty() || access.group == QLatin1String("root"))
        return {QStringLiteral("no: the device's permissions let no ordinary user open it")};
    switch (access.membership) {
    case Membership::MemberNotInSession:
        return {QStringLiteral("no: %1 is in group %2, but this session started before that").arg(user, access.group),
                QStringLiteral("log out and in again (or run: newgrp %1)").arg(access.group)};
    case Membership::Member:
        return {QStringLiteral("no: the device's permissions shut out even group %1").arg(access.group)};
    case Membership::NotMember:
        break;
    }
    return {QStringLiteral("no: the device belongs to group %1 and %2 is not in it").arg(access.group, user),
            QStringLiteral("sudo adduser %1 %2, then log out and in again").arg(user, access.group)};
}

QString portReport(const QList<SerialDevice> &devices)
{
    if (devices.isEmpty()) {
        return QStringLiteral("No serial ports found.\n"
                              "Plug in the interface's USB adapter, or start the virtual board station-board,\n"
                              "which prints the path of its pseudo-terminal.\n");
    }
    QStringList lines;
    for (const SerialDevice &device : devices) {
        // The by-id name stays the same whichever order adapters are plugged in.
        const QString name = device.byIdPath.isEmpty() ? device.device : device.byIdPath;
        lines << device.device;
        if (!device.byIdPath.isEmpty())
            lines << field(QStringLiteral("by-id"), device.byIdPath);
        lines << field(QStringLiteral("description"), orUnknown(device.description))
              << field(QStringLiteral("maker"), orUnknown(device.manufacturer));
        if (device.vendorId || device.productId)
            lines << field(QStringLiteral("VID:PID"), hex4(device.vendorId) + QLatin1Char(':') + hex4(device.productId));
        lines << field(QStringLiteral("serial number"), orUnknown(device.serialNumber));
        const QStringList access = accessLines(device.access);
        lines << field(QStringLiteral("may open"), access.first());
        for (qsizetype i = 1; i < access.size(); ++i)
            lines << continuation(access.at(i));
        lines << field(QStringLiteral("use"), QStringLiteral("STATION_COM1=%1").arg(name))
              << continuation(QStringLiteral("or STATION_COM2=%1").arg(name))
              << QString();
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace station
