#pragma once

namespace station {

// Operations of the running process that handlers rely on.
class Platform
{
public:
    virtual ~Platform() = default;
    // Handles the window events that are pending, then returns.
    virtual void pumpEvents() = 0;
    // Blocks until some event arrives (a byte on the line, a click) and handles it.
    virtual void waitForEvents() = 0;
    // Waits count x 100 ns without handling events.
    virtual void busyPause(long long count) = 0;
    // Ends the process at once; nothing of any running handler goes on.
    [[noreturn]] virtual void endProgram() = 0;
};

} // namespace station
