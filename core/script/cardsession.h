#pragma once

#include "boardlink.h"
#include "protocol.h"
#include "qtserialline.h"
#include "scriptplatform.h"

#include <QString>

#include <chrono>

#include <functional>
#include <optional>
#include <utility>

namespace station {

// The line a user names: a device path, or the port number 1 or 2 as the programs map it
// (STATION_COM1 / STATION_COM2).
class LineChoice
{
public:
    static LineChoice device(QString path) { return LineChoice(std::move(path), 0); }
    static LineChoice port(int number) { return LineChoice(QString(), number); }

    const QString &path() const { return m_path; }
    int portNumber() const { return m_port; }

private:
    LineChoice(QString path, int port) : m_path(std::move(path)), m_port(port) {}

    QString m_path;
    int m_port;
};

// Ten byte times on the board's line: a reply time-out may not be shorter.
inline constexpr double ShortestReplyTimeout = 10 * std::chrono::duration<double>(wire::ByteTime).count();
inline constexpr double DefaultReplyTimeout = 0.5;

// One open line to a board for a script: the board link the programs use, on a line that a silent
// board cannot hold up. Every fault leaves as a LineError.
class CardSession
{
public:
    // Opens the line at 2400 8N1; a reply not there within replyTimeout seconds is a fault.
    CardSession(const LineChoice &choice, double replyTimeout);
    CardSession(const CardSession &) = delete;
    CardSession &operator=(const CardSession &) = delete;
    ~CardSession();

    // See ScriptPlatform::setInterruption: what check throws leaves the operation it stopped.
    void setInterruption(std::function<void()> check) { m_platform.setInterruption(std::move(check)); }

    void setDirection(Port port, int mask);
    void write(Port port, int value);
    // Reads the port as the link does: what waits from an earlier, abandoned read is dropped first.
    int read(Port port);
    // The same after setting the port to input, in one write with the read.
    int readAsInput(Port port);
    void pause(long long count);
    // Runs a card's own sequence of writes on the link, its faults told as LineError.
    void useLink(const std::function<void(BoardLink &)> &operation);

    // The device as the user named it, for messages.
    QString deviceText() const;

private:
    class ScriptUser final : public LinkUser
    {
    public:
        explicit ScriptUser(QString portNumber) : m_portNumber(std::move(portNumber)) {}
        std::optional<PortBox> portQuestion() override { return PortBox{}; }
        QString portAnswer(const PortBox &) override { return m_portNumber; }
        void tellNoPortChosen() override { m_fault = LinkFault{LineFault::Other, {}, {}, {}}; }
        void tellFault(const LinkFault &fault) override { m_fault = fault; }
        std::optional<LinkFault> takeFault() { return std::exchange(m_fault, std::nullopt); }

    private:
        QString m_portNumber;
        std::optional<LinkFault> m_fault;
    };

    template <typename Operation>
    auto guarded(Operation operation) -> decltype(operation());
    [[noreturn]] void throwLineError();
    int timedRead(int (BoardLink::*reading)(Port), Port port);

    LineChoice m_choice;
    double m_replyTimeout;
    QtSerialLine m_line;
    ScriptPlatform m_platform{m_line};
    ScriptUser m_user;
    BoardLink m_link{m_line, m_user, m_platform};
};

} // namespace station
