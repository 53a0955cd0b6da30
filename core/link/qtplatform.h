#pragma once

#include "platform.h"

#include <QTimer>

#include <functional>

namespace station {

class QtPlatform final : public Platform
{
public:
    QtPlatform();
    void pumpEvents() override;
    void waitForEvents(Clock::time_point deadline) override;
    void busyPause(long long count) override;
    Clock::time_point now() const override { return Clock::now(); }
    [[noreturn]] void endProgram() override;

    // Runs just before the process ends through endProgram.
    void setBeforeEnd(std::function<void()> action) { m_beforeEnd = std::move(action); }

private:
    std::function<void()> m_beforeEnd;
    // Its time-out is the event that ends a wait at its deadline.
    QTimer m_deadline;
};

} // namespace station
