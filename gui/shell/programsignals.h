#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace station {

// The signals a running program takes itself. SIGTERM, SIGHUP and SIGINT run end from the event
// loop, so that they end the program the way its window's closing does: the record's summary,
// the trace closed, the port closed and its settings restored. SIGPIPE is ignored: a reader of
// the record or trace that goes away is a write failure like any other.
class ProgramSignals : public QObject
{
    Q_OBJECT

public:
    // Before the application exists: a signal that comes early is held until end is set.
    ProgramSignals();
    ~ProgramSignals() override;

    // Once the event loop can run end: one held signal runs it at the loop's next turn.
    void setEnd(std::function<void()> end);

private:
    void arrived();

    std::unique_ptr<QSocketNotifier> m_notifier;
    std::function<void()> m_end;
};

} // namespace station
