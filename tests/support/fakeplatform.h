#pragma once

#include "platform.h"
#include "wiretrace.h"

#include <algorithm>
#include <functional>
#include <map>

namespace station::test {

// Thrown by FakePlatform::endProgram: the program's end, seen by the test. Qt's frames do not
// unwind, so a test ends the program through the shell's or panel's handlers (clickEsci...),
// never through a Qt signal such as QAction::trigger or a mouse click.
struct ProgramEnded
{
};

// Thrown when a wait would block for ever in a test: nothing was staged to end it.
struct WaitedForNothing
{
};

// Pumps run hooks that the test stages (an action at a given pump), pauses take no time but are
// traced, the clock moves only when the test moves it, and the end of the program is an exception.
class FakePlatform final : public Platform
{
public:
    explicit FakePlatform(WireTrace &trace) : m_trace(trace) {}

    // Runs action at the given pump (1 = the first pump from now on counted).
    void atPump(int pump, std::function<void()> action) { m_atPump[pump] = std::move(action); }
    // Runs action at every pump from now on, after any action staged for that pump.
    void everyPump(std::function<void()> action) { m_everyPump = std::move(action); }
    // Runs action when a wait would block (no reply has come); without one the wait throws.
    void whenIdle(std::function<void()> action) { m_whenIdle = std::move(action); }
    // Runs action at every pause, after it is traced.
    void everyPause(std::function<void()> action) { m_everyPause = std::move(action); }
    void passTime(Clock::duration span) { m_now += span; }
    // The deadline of the wait that is blocking (Clock::time_point::max(): none).
    Clock::time_point deadline() const { return m_deadline; }
    void passTimeTo(Clock::time_point moment) { m_now = std::max(m_now, moment); }
    // The clock moves on to the deadline of the wait that is blocking, which has none to reach
    // when it would block for ever.
    void passTimeToDeadline();
    int pumps() const { return m_pumps; }
    bool ended() const { return m_ended; }

    void pumpEvents() override;
    void waitForEvents(Clock::time_point deadline) override;
    void busyPause(long long count) override;
    Clock::time_point now() const override { return m_now; }
    [[noreturn]] void endProgram() override;

private:
    WireTrace &m_trace;
    std::map<int, std::function<void()>> m_atPump;
    std::function<void()> m_everyPump;
    std::function<void()> m_whenIdle;
    std::function<void()> m_everyPause;
    Clock::time_point m_now;
    Clock::time_point m_deadline = Clock::time_point::max();
    int m_pumps = 0;
    int m_idleWaits = 0;
    bool m_ended = false;
};

} // namespace station::test
