#pragma once

#include "platform.h"

namespace station {

class QtPlatform final : public Platform
{
public:
    void pumpEvents() override;
    void waitForEvents() override;
    void busyPause(long long count) override;
    [[noreturn]] void endProgram() override;
};

} // namespace station
