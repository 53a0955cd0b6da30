#pragma once

#include "serialline.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace station {

// A box that asks for the port number.
struct PortBox
{
    QString prompt;
    QString title;
};

// Why a port did not open or a line failed, with what helps to mend it.
struct LinkFault
{
    LineFault fault = LineFault::None;
    QString device;
    // The environment variable that chose the device, if one did.
    QString chosenBy;
    // The serial ports there are, when the device does not exist.
    QStringList presentPorts;
};

// Whether the board has answered the read that is waiting.
enum class LineSilence { Silent, Answered };

// Whom a link asks for its port and tells of its faults: a window asks with its boxes, a program
// without one answers from its command line and tells on standard error.
class LinkUser
{
public:
    virtual ~LinkUser() = default;
    // Asked before the first port is chosen: the box to ask the port in, or none when the user
    // declines, which ends the program.
    virtual std::optional<PortBox> portQuestion() = 0;
    // The text typed in a port box; only "1" and "2" choose a port.
    virtual QString portAnswer(const PortBox &box) = 0;
    // The link was to open with no port chosen.
    virtual void tellNoPortChosen() = 0;
    // The port did not open, or the open line failed and closed.
    virtual void tellFault(const LinkFault &fault) = 0;
    // Silent: a reply has not come for a while, and the link goes on waiting; Answered: that
    // wait has ended. A user that shows nothing while it waits leaves both alone.
    virtual void tellSilence(LineSilence /*silence*/, const QString & /*device*/) {}
};

} // namespace station
