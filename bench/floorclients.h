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

// A reply that has not come in this long is taken as lost.
inline constexpr int ReplyTimeoutMs = 1000;

struct Trips
{
    std::vector<Trip> trips;
    // -1 when all went well; else the round trip (counted from the first of the warm-up) whose reply
    // was lost or whose line failed, or the warm-up's count when the line did not open.
    int failedAt = -1;
};

// count round trips on device after warmUp unmeasured ones; afterWarmUp runs between the two.
Trips roundTrips(Client client, const std::string &device, int warmUp, int count,
                             const std::function<void()> &afterWarmUp);

} // namespace station::bench
