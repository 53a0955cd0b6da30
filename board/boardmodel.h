#pragma once

#include "card.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace station::board {

// The interface board: takes the bytes of the line one at a time and answers the read commands.
class BoardModel
{
public:
    explicit BoardModel(std::unique_ptr<Card> card);

    // One byte from the line. Returns the reply byte when the byte completes a read command.
    std::optional<std::uint8_t> receive(std::uint8_t byte);

    Card &card() { return *m_card; }
    const Card &card() const { return *m_card; }
    const Port &portA() const { return m_a; }
    const Port &portB() const { return m_b; }

private:
    std::unique_ptr<Card> m_card;
    Port m_a;
    Port m_b;
    std::optional<std::uint8_t> m_pendingCommand;
};

} // namespace station::board
