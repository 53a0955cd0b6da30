#pragma once

#include "platform.h"

#include <functional>

namespace station {

class QtPlatform final : public Platform
{
public:
    void pumpEvents() override;
    void waitForEvents() override;
    void busyPause(long long count) override;
    [[noreturn]] void endProgram() override;

    // Runs just before the process ends through endProgram.
    void setBeforeEnd(std::function<void()> action) { m_beforeEnd = std::move(action); }

private:
    std::function<void()> m_beforeEnd;
};

} // namespace station
