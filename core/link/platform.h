#pragma once

#include <chrono>

namespace station {

// The pause every program makes after writing to a card and between measuring passes: 600000
// steps of busyPause, 60 ms.
inline constexpr long long CardPause = 600000;

// Operations of the running process that handlers rely on.
class Platform
{
public:
    using Clock = std::chrono::steady_clock;

    virtual ~Platform() = default;
    // Handles the window events that are pending, then returns.
    virtual void pumpEvents() = 0;
    // Blocks until some event arrives (a byte on the line, a click) or the deadline has come
    // (Clock::time_point::max(): none), and handles what arrived.
    virtual void waitForEvents(Clock::time_point deadline) = 0;
    // Waits count x 100 ns without handling events.
    virtual void busyPause(long long count) = 0;
    // Time that only goes forward, for the waits' deadlines.
    virtual Clock::time_point now() const = 0;
    // Ends the process at once; nothing of any running handler goes on.
    [[noreturn]] virtual void endProgram() = 0;
};

} // namespace station
