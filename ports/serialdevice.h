#pragma once

#include <QString>

#include <optional>

namespace station {

// Whether the user's own account is in the group that owns a device.
enum class Membership { Member, MemberNotInSession, NotMember };

// May the current user open the device for reading and writing, and if not, what stands in the way.
struct DeviceAccess
{
    enum class Verdict { Permitted, Denied };
    Verdict verdict = Verdict::Denied;
    QString user;
    QString group; // the device's group, such as dialout
    Membership membership = Membership::NotMember;
};

// One serial device as the system describes it.
struct SerialDevice
{
    QString device;   // /dev/ttyUSB0
    QString byIdPath; // its stable name under /dev/serial/by-id, or empty
    QString description;
    QString manufacturer;
    std::optional<quint16> vendorId;
    std::optional<quint16> productId;
    QString serialNumber;
    DeviceAccess access;
};

} // namespace station
