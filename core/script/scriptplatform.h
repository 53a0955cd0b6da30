#pragma once

#include "platform.h"

#include <QDeadlineTimer>

#include <functional>

namespace station {

class QtSerialLine;

// Thrown out of a reply wait whose time is up.
class ReplyTimedOut
{
};

// The process operations of a link without windows: a reply wait blocks on the line itself
// (no event loop needed) and gives up at the deadline set before the read.
class ScriptPlatform final : public Platform
{
public:
    explicit ScriptPlatform(QtSerialLine &line) : m_line(line) {}

    // The next reply is waited for until milliseconds from now.
    void expectReplyWithin(int milliseconds) { m_replyDeadline.setRemainingTime(milliseconds); }
    // Asked at least every 50 ms while a reply or a pause is waited for: a script's own way of
    // being stopped (a signal it noted, an interpreter's Ctrl-C). It throws to leave the wait.
    void setInterruption(std::function<void()> check) { m_interruption = std::move(check); }

    void pumpEvents() override;
    // Throws ReplyTimedOut once the reply's deadline has passed.
    void waitForEvents(Clock::time_point deadline) override;
    void busyPause(long long count) override;
    Clock::time_point now() const override { return Clock::now(); }
    // A script's link never asks, so nothing makes it end the process; should it be asked, it refuses.
    [[noreturn]] void endProgram() override;

private:
    QtSerialLine &m_line;
    QDeadlineTimer m_replyDeadline; // expired until a read sets it
    std::function<void()> m_interruption;
};

} // namespace station
