#pragma once

namespace station {

// Thrown by the board link when the running handler has to stop: the port could not be opened,
// the link was lost, or a newer measurement took over the wait. Window handlers catch it at their top.
class OperationAbandoned
{
public:
    enum class Reason { PortNotOpened, LinkLost, WaitTakenOver };
    explicit OperationAbandoned(Reason reason) : m_reason(reason) {}
    Reason reason() const { return m_reason; }

private:
    Reason m_reason;
};

} // namespace station
