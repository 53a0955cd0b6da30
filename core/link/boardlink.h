#pragma once

#include "linetiming.h"
#include "linkuser.h"
#include "protocol.h"
#include "serialline.h"

#include <QString>

#include <optional>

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
    // A port chosen beforehand (1 or 2), as if answered in the port box: the next opening takes it
    // without asking, and a port that does not open is cleared as an answered one is.
    void givePort(int number);
    void sendByte(int value);
    // Handles window events until the reply byte arrives; a wait that lasts is told to the user.
    int readReply();
    void closeLink();
    void busyPause(long long count);

    // The board's commands, each sent as its command byte and argument byte in one write.
    void setDirection(Port port, int mask);
    void write(Port port, int value);
    // Drops what waits on the line, sends the port's read command and waits for its reply as
    // readReply does, sending the command again each time its reply has not come for a second.
    // On a line that keeps its time, a byte that comes before the reply can is held, and dropped
    // when another follows it.
    int read(Port port);
    // Sets the port to input and reads it as read does, the direction command and the read in one write.
    int readAsInput(Port port);

    bool PortOpen() const;
    QString portNumber() const { return m_portNumber; }

    // Makes every readReply that is waiting now leave with OperationAbandoned(WaitTakenOver).
    void takeOverWaits();

private:
    // Only "1" and "2" choose a port.
    void takePort(const QString &answer);
    void sendCommand(wire::Command command, int argument);
    // Writes bytes at once; a write that fails throws before anything is taken as sent.
    void send(const QByteArray &bytes);
    // Drops what waits, sends bytes ending in the read command and waits for its reply.
    int sendRead(const QByteArray &bytes, wire::Command command);
    // Waits for a reply; repeated is the read to send again while none comes.
    int awaitReply(std::optional<wire::Command> repeated);
    void dropStaleInput();
    void throwIfWaitEnded(unsigned waitGeneration) const;

    SerialLine &m_line;
    LinkUser &m_user;
    Platform &m_platform;
    QString m_portNumber;
    QString m_lineSettings;
    unsigned m_waitGeneration = 0;
    // Replies to reads sent and given up on (a wait taken over, a read sent again) that may still come.
    int m_owedReplies = 0;
    LineTiming m_timing;
};

} // namespace station
