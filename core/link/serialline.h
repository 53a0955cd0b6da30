#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>

namespace station {

enum class LineFault { None, NotFound, NotSerial, Busy, NoPermission, Lost, Other };

// The serial control as the board link uses it: seven operations and a report of failures.
class SerialLine
{
public:
    virtual ~SerialLine() = default;

    virtual void setCommPort(int number) = 0;
    virtual void setSettings(const QString &settings) = 0;
    virtual int inBufferCount() const = 0;
    virtual void discardInput() = 0; // InBufferCount <- 0
    virtual void setInputLen(int length) = 0;
    virtual bool isOpen() const = 0;
    // Opening can fail; fault() then tells why. Closing always succeeds.
    virtual bool setPortOpen(bool open) = 0;
    virtual QByteArray input() = 0;
    // Takes in what the system holds for the line and, while nothing waits, waits up to timeout
    // for a byte, handling no events. True when received bytes wait.
    virtual bool waitForInput(std::chrono::milliseconds timeout) = 0;
    // False when the write failed; the line has then closed itself and reported Lost.
    virtual bool output(const QByteArray &bytes) = 0;

    virtual QString deviceName() const = 0;
    virtual LineFault fault() const = 0;
    // Called once when an open line fails (read or write error, device gone), after the line closed.
    virtual void setFailureHandler(std::function<void(LineFault)> handler) = 0;
    // Told just before the link sends a read again whose reply has not come for `silence`;
    // only a line that traces has something to do with it.
    virtual void readRepeated(std::chrono::milliseconds /*silence*/) {}
    // Told when the last count bytes that input() gave answer no read and are dropped.
    virtual void inputDropped(int /*count*/) {}
};

} // namespace station
