#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace station::bench {

// A READ_A round trip: CLOCK_MONOTONIC (ns) right before the command goes, right after the reply came.
struct Trip
{
    std::int64_t sent = 0;
    std::int64_t replied = 0;
};

enum class Client { Minimal, StationLink };

// count round trips on device after warmUp unmeasured ones; afterWarmUp runs between the two.
// Empty when the line could not be opened or failed.
std::vector<Trip> roundTrips(Client client, const std::string &device, int warmUp, int count,
                             const std::function<void()> &afterWarmUp);

} // namespace station::bench
