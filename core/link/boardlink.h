#pragma once

#include "linkuser.h"
#include "protocol.h"
#include "serialline.h"

#include <QString>

namespace station {

using wire::AllInput;
using wire::AllOutput;
using wire::Port;

class Platform;

// The one serial link of a program to the interface board.
class BoardLink
{
public:
    BoardLink(SerialLine &line, LinkUser &user, Platform &platform);
    BoardLink(const BoardLink &) = delete;
    BoardLink &operator=(const BoardLink &) = delete;

    // Opens the port if it is closed, asking for one first if none is chosen.
    // A No ends the program; a port that cannot be opened throws OperationAbandoned.
    // The user is asked and told through the LinkUser: the link itself opens no window.
    void apri_linea();
    void parRS232();
    void askPort(const QString &prompt, const QString &title);
    void sendByte(int value);
    // Handles window events until the reply byte arrives.
    int readReply();
    void closeLink();
    // Drops received bytes that nobody waits for, such as the reply to a read whose wait was taken over.
    void discardInput();
    void busyPause(long long count);

    // The board's commands, each sent as its command byte and argument byte.
    void setDirection(Port port, int mask);
    void write(Port port, int value);
    // Sends the port's read command and waits for its reply as readReply does.
    int read(Port port);

    bool PortOpen() const;
    QString portNumber() const { return m_portNumber; }
    QString lineSettings() const { return m_lineSettings; }

    // Makes every readReply that is waiting now leave with OperationAbandoned(WaitTakenOver).
    void takeOverWaits();

private:
    void throwIfWaitEnded(unsigned waitGeneration) const;

    SerialLine &m_line;
    LinkUser &m_user;
    Platform &m_platform;
    QString m_portNumber;
    QString m_lineSettings;
    unsigned m_waitGeneration = 0;
};

} // namespace station
