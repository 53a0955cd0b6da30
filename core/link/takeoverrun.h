#pragma once

#include <functional>

namespace station {

class BoardLink;

// A measuring loop that a new start takes over. A start asked for while a run is on the stack
// makes that run's wait for a reply leave (BoardLink::takeOverWaits); the new run then begins
// from the outermost start, so however often the user restarts, the stack stays one run deep.
class TakeOverRun
{
public:
    explicit TakeOverRun(BoardLink &link) : m_link(link) {}
    TakeOverRun(const TakeOverRun &) = delete;
    TakeOverRun &operator=(const TakeOverRun &) = delete;

    // Runs run now; called while a run is on the stack, takes that one over and returns at once.
    void start(std::function<void()> run);
    // True once a newer start waits to take over: a loop checks it between its passes, for a start
    // that came while it was not waiting for a reply (inside a message box, say).
    bool takenOver() const { return static_cast<bool>(m_next); }

private:
    enum class State { Idle, Running };

    BoardLink &m_link;
    std::function<void()> m_next;
    State m_state = State::Idle;
};

} // namespace station
