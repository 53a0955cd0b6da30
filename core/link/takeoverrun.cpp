#include "takeoverrun.h"

#include "boardlink.h"
#include "operationabandoned.h"

#include <QScopeGuard>

#include <utility>

namespace station {

void TakeOverRun::start(std::function<void()> run)
{
    m_next = std::move(run);
    if (m_state == State::Running) {
        m_link.takeOverWaits();
        return;
    }
    // However the outermost start leaves (link lost, program ended), no run is left behind.
    m_state = State::Running;
    const auto idle = qScopeGuard([this] {
        m_state = State::Idle;
        m_next = nullptr;
    });
    while (m_next) {
        const std::function<void()> current = std::exchange(m_next, nullptr);
        try {
            current();
        } catch (const OperationAbandoned &abandoned) {
            if (abandoned.reason() != OperationAbandoned::Reason::WaitTakenOver)
                throw;
        }
    }
}

} // namespace station
