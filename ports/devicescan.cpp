#include "devicescan.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace station {

namespace {

QString currentUser()
{
    if (const passwd *entry = getpwuid(getuid()))
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

bool inSession(gid_t group)
{
    if (getegid() == group)
        return true;
    const int count = getgroups(0, nullptr);
    std::vector<gid_t> groups(static_cast<size_t>(std::max(count, 0)));
    if (count > 0 && getgroups(count, groups.data()) == count)
        return std::find(groups.begin(), groups.end(), group) != groups.end();
    return false;
}

// The group database, which a new login reads: membership there counts after logging in again.
bool inGroupDatabase(const QString &user, gid_t group)
{
    const passwd *entry = getpwuid(getuid());
    if (!entry)
        return false;
    int count = 64;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    const QByteArray name = user.toLocal8Bit();
    if (getgrouplist(name.constData(), entry->pw_gid, groups.data(), &count) < 0) {
        groups.resize(static_cast<size_t>(count));
        if (getgrouplist(name.constData(), entry->pw_gid, groups.data(), &count) < 0)
            return false;
    }
    groups.resize(static_cast<size_t>(count));
    return std::find(groups.begin(), groups.end(), group) != groups.end();
}

} // namespace

QString byIdPathFor(const QString &device, const QString &byIdFolder)
{
    const QString target = QFileInfo(device).canonicalFilePath();
    const QDir folder(byIdFolder);
    for (const QFileInfo &link : folder.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
        if (link.isSymLink() && link.canonicalFilePath() == target)
            return link.absoluteFilePath();
    }
    return QString();
}

DeviceAccess accessTo(const QString &path)
{
    DeviceAccess access;
    access.user = currentUser();
    const QByteArray native = QFile::encodeName(path);
    if (::access(native.constData(), R_OK | W_OK) == 0)
        access.verdict = DeviceAccess::Verdict::Permitted;
    struct stat status {};
    if (stat(native.constData(), &status) != 0)
        return access;
    if (const group *owner = getgrgid(status.st_gid))
        access.group = QString::fromLocal8Bit(owner->gr_name);
    if (inSession(status.st_gid))
        access.membership = Membership::Member;
    else if (inGroupDatabase(access.user, status.st_gid))
        access.membership = Membership::MemberNotInSession;
    return access;
}

QList<SerialDevice> scanSerialDevices()
{
    QList<SerialDevice> devices;
    for (const QSerialPortInfo &port : QSerialPortInfo::availablePorts()) {
        SerialDevice device;
        device.device = port.systemLocation();
        device.byIdPath = byIdPathFor(device.device, QStringLiteral("/dev/serial/by-id"));
        device.description = port.description();
        device.manufacturer = port.manufacturer();
        if (port.hasVendorIdentifier())
            device.vendorId = port.vendorIdentifier();
        if (port.hasProductIdentifier())
            device.productId = port.productIdentifier();
        device.serialNumber = port.serialNumber();
        device.access = accessTo(device.device);
        devices << device;
    }
    return devices;
}

} // namespace station
