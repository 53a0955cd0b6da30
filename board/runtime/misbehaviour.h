#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <random>

namespace station::board {

// What the board does wrong on purpose, as a real line and its adapter do: replies late by a
// latency and its jitter, replies lost, replies led by a stray byte, each at a rate per thousand
// replies, drawn from a generator seeded for a repeatable run.
class Misbehaviour
{
public:
    using Duration = std::chrono::steady_clock::duration;

    struct Settings
    {
        Duration latency = Duration::zero();
        Duration jitter = Duration::zero(); // each reply is late by latency and up to this more
        int losePerThousand = 0;
        int noisePerThousand = 0;
        std::uint32_t seed = 0;
    };

    // What becomes of one reply.
    struct Fate
    {
        enum class Reply { Sent, Lost };
        Reply reply = Reply::Sent;
        std::optional<std::uint8_t> strayBefore;
        Duration delay = Duration::zero();
    };

    explicit Misbehaviour(const Settings &settings);

    Fate nextReply();
    // The next reply is lost, whatever the rates say (the console's lose).
    void loseNext() { m_loseNext = LoseNext::Yes; }
    const Settings &settings() const { return m_settings; }

private:
    enum class LoseNext { No, Yes };

    bool drawn(int perThousand);

    Settings m_settings;
    std::mt19937 m_random;
    LoseNext m_loseNext = LoseNext::No;
};

} // namespace station::board
