#pragma once

#include "serialline.h"
#include "wiretrace.h"

#include "boardmodel.h"

#include <QList>

#include <chrono>
#include <deque>
#include <optional>

namespace station::test {

// A serial line wired to the board model in memory. Bytes sent go into the trace and to the
// board; the board's replies wait in the receive buffer. Faults can be staged.
class MemoryLine final : public SerialLine
{
public:
    MemoryLine(WireTrace &trace, const QString &card);

    board::BoardModel &board() { return m_board; }
    int commPort() const { return m_commPort; }
    QString settings() const { return m_settings; }
    int openCount() const { return m_openCount; }

    // The next open fails with this fault.
    void failNextOpen(LineFault fault) { m_openFault = fault; }
    // The next write fails as on a device that is gone.
    void failNextWrite() { failWriteAfter(0); }
    // The same for the write after `writes` good ones.
    void failWriteAfter(int writes) { m_goodWritesLeft = writes; }
    // The device vanishes now: the line closes and reports the loss.
    void loseDevice();
    // Bytes to deliver to the receive buffer in place of the board's own replies, one per read.
    void scriptReplies(const QList<QByteArray> &replies) { m_scripted = replies; }
    // The same with one byte a read.
    void scriptReplyBytes(const QList<int> &bytes);
    // Received bytes waiting before the port is opened (they must be discarded), or bytes that
    // arrive now.
    void preload(const QByteArray &bytes) { m_inBuffer += bytes; }
    // AtOnce: a reply waits in the receive buffer as soon as its read is sent. OnTheWay: it is
    // still on the line until it lands: at the next byte sent, at land(), or in a wait on the line.
    enum class Replies { AtOnce, OnTheWay };
    void setReplies(Replies replies) { m_replies = replies; }
    // Every reply on its way arrives; gives whether one did.
    bool land();

    using Clock = std::chrono::steady_clock;
    // Timed: the line carries each byte either way in byteTime (zero: at once), a reply's bytes
    // one after the other, and every reply is latency late; moments are read from clock.
    // landDue() delivers the bytes whose moment has come.
    void timeReplies(std::function<Clock::time_point()> clock, Clock::duration byteTime, Clock::duration latency);
    void landDue();
    std::optional<Clock::time_point> nextLanding() const;
    // Runs action once, right after the next byte is written: the writer held up there.
    void afterNextOutput(std::function<void()> action) { m_afterNextOutput = std::move(action); }

    void setCommPort(int number) override { m_commPort = number; }
    void setSettings(const QString &settings) override { m_settings = settings; }
    int inBufferCount() const override { return m_open ? static_cast<int>(m_inBuffer.size()) : 0; }
    void discardInput() override;
    void setInputLen(int length) override { m_inputLen = length; }
    bool isOpen() const override { return m_open; }
    bool setPortOpen(bool open) override;
    QByteArray input() override;
    bool waitForInput(std::chrono::milliseconds timeout) override;
    bool output(const QByteArray &bytes) override;
    QString deviceName() const override;
    LineFault fault() const override { return m_fault; }
    void setFailureHandler(std::function<void(LineFault)> handler) override { m_failureHandler = std::move(handler); }
    // In the trace as "R1000" before the read sent again after 1000 ms without a reply.
    void readRepeated(std::chrono::milliseconds silence) override;
    // In the trace as "D1" after a byte taken in and dropped.
    void inputDropped(int count) override;

private:
    WireTrace &m_trace;
    board::BoardModel m_board;
    int m_commPort = 0;
    QString m_settings;
    int m_inputLen = -1;
    bool m_open = false;
    bool m_discardPending = false;
    int m_openCount = 0;
    QByteArray m_inBuffer;
    QByteArray m_onTheWay;
    Replies m_replies = Replies::AtOnce;
    struct Landing
    {
        Clock::time_point at;
        char byte;
    };
    std::function<Clock::time_point()> m_clock;
    std::function<void()> m_afterNextOutput;
    Clock::duration m_byteTime{};
    Clock::duration m_latency{};
    Clock::time_point m_receiveFree{};
    Clock::time_point m_sendFree{};
    std::deque<Landing> m_landings;
    QList<QByteArray> m_scripted;
    LineFault m_fault = LineFault::None;
    std::optional<LineFault> m_openFault;
    std::optional<int> m_goodWritesLeft;
    std::function<void(LineFault)> m_failureHandler;
};

} // namespace station::test
