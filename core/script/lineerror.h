#pragma once

#include "linkuser.h"

#include <QString>

#include <stdexcept>

namespace station {

// A fault of the line to the board, with a message that names the device and the cause.
class LineError : public std::runtime_error
{
public:
    enum class Kind { Absent, Busy, NotPermitted, NotSerial, Lost, NoReply, Other };

    LineError(Kind kind, const QString &message);
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

// The error for a port that did not open or a line that failed. device says how the user named
// it, such as "/dev/ttyS1 (port 2)".
LineError lineErrorOf(const LinkFault &fault, const QString &device);
// The error for a board that did not answer a read within seconds.
LineError noReplyError(const QString &device, double seconds);

} // namespace station
