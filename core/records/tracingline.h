#pragma once

#include "serialline.h"

#include "bytedecoder.h"
#include "writetally.h"

#include <QIODevice>

#include <chrono>

namespace station {

// A serial line that writes a line to out for every byte sent and taken, and for the port's
// opening, closing and loss, the bytes dropped and the reads sent again, each as it happens. The line itself is left as it behaves.
// A line that out does not take whole is lost and counted, its cause told once.
class TracingLine final : public SerialLine
{
public:
    // out should be unbuffered, so that every line is written when its byte moves.
    TracingLine(SerialLine &inner, QIODevice &out);

    const WriteTally &tally() const { return m_tally; }
    void setFailureAlert(std::function<void(const QString &)> alert) { m_tally.setAlert(std::move(alert)); }

    void setCommPort(int number) override { m_inner.setCommPort(number); }
    void setSettings(const QString &settings) override { m_inner.setSettings(settings); }
    int inBufferCount() const override { return m_inner.inBufferCount(); }
    void discardInput() override;
    void setInputLen(int length) override { m_inner.setInputLen(length); }
    bool isOpen() const override { return m_inner.isOpen(); }
    bool setPortOpen(bool open) override;
    QByteArray input() override;
    bool waitForInput(std::chrono::milliseconds timeout) override { return m_inner.waitForInput(timeout); }
    bool output(const QByteArray &bytes) override;
    QString deviceName() const override { return m_inner.deviceName(); }
    LineFault fault() const override { return m_inner.fault(); }
    void setFailureHandler(std::function<void(LineFault)> handler) override;
    void readRepeated(std::chrono::milliseconds silence) override;
    void inputDropped(int count) override;

private:
    using Clock = std::chrono::steady_clock;

    void writeLine(const QString &line);
    void event(const QString &text);
    void received(const QByteArray &bytes);
    std::chrono::nanoseconds sinceOpened() const { return Clock::now() - m_opened; }

    SerialLine &m_inner;
    QIODevice &m_out;
    wire::ByteDecoder m_decoder;
    Clock::time_point m_opened = Clock::now();
    std::function<void(LineFault)> m_failureHandler;
    WriteTally m_tally;
};

// How a line fault is named in the trace.
QString faultTraceText(LineFault fault);

} // namespace station
