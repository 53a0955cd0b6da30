#pragma once

#include "protocol.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace station::bench {

inline constexpr std::int64_t ByteTimeNs = wire::ByteTime.count();

// CLOCK_MONOTONIC in nanoseconds: one clock for every process of the machine.
std::int64_t monotonicNs();
// Sleeps to moment (CLOCK_MONOTONIC, absolute), through any signal.
void sleepUntil(std::int64_t moment);

// What the responder noted for each READ_A it answered since answered was last set to 0.
struct ResponderStamps
{
    static constexpr int Capacity = 4096;
    std::atomic<int> answered{0};
    std::int64_t arrival[Capacity];  // its blocking read of the command returned
    std::int64_t due[Capacity];      // the moment the reply is to go on the line
    std::int64_t woke[Capacity];     // its sleep to that moment ended; the write follows
};

// Straight: one sleep to the reply's moment. Spinning: a sleep to a little before it, then a spin
// on the clock to the moment, which takes the sleep's lateness out.
enum class Wake { Straight, Spinning };

// A second process on the master side of a pseudo-terminal that does only what a board paced at
// 2400 baud must do for READ_A: it stamps the command's arrival, takes it as received one byte
// time later and writes the reply one byte time after that, sleeping straight to that moment.
class MinimalResponder
{
public:
    explicit MinimalResponder(Wake wake);
    ~MinimalResponder();
    MinimalResponder(const MinimalResponder &) = delete;
    MinimalResponder &operator=(const MinimalResponder &) = delete;

    // The slave side for a client; empty when the responder did not start.
    const std::string &slavePath() const { return m_slavePath; }
    ResponderStamps &stamps() { return *m_stamps; }

private:
    ResponderStamps *m_stamps = nullptr;
    pid_t m_pid = -1;
    std::string m_slavePath;
};

// How late (ns) each of count sleeps to an absolute moment two byte times ahead wakes, with a timer
// slack of 1 ns; the thread's slack is back to its default afterwards.
std::vector<double> sleepLateness(int count);

} // namespace station::bench
