#include "misbehaviour.h"

namespace station::board {

Misbehaviour::Misbehaviour(const Settings &settings) : m_settings(settings), m_random(settings.seed)
{
}

bool Misbehaviour::drawn(int perThousand)
{
    // A rate of 0 draws nothing, so that a board without faults follows the same course.
    return perThousand > 0 && std::uniform_int_distribution<int>(0, 999)(m_random) < perThousand;
}

Misbehaviour::Fate Misbehaviour::nextReply()
{
    Fate fate;
    fate.delay = m_settings.latency;
    if (m_settings.jitter > Duration::zero())
        fate.delay += Duration(std::uniform_int_distribution<Duration::rep>(0, m_settings.jitter.count())(m_random));
    if (drawn(m_settings.noisePerThousand))
        fate.strayBefore = static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, 255)(m_random));
    if (m_loseNext == LoseNext::Yes || drawn(m_settings.losePerThousand))
        fate.reply = Fate::Reply::Lost;
    m_loseNext = LoseNext::No;
    return fate;
}

} // namespace station::board
