#pragma once

#include "bytedecoder.h"
#include "card.h"
#include "protocol.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace station::board {

using ByteMeaning = wire::ByteMeaning;

// The interface board: takes the bytes of the line one at a time and answers the read commands.
class BoardModel
{
public:
    explicit BoardModel(std::unique_ptr<Card> card);

    // One byte from the line. Returns the reply byte when the byte completes a read command: what
    // the lines held at the byte's moment on the line when one is given, else now.
    std::optional<std::uint8_t> receive(std::uint8_t byte, std::optional<Card::TimePoint> moment = std::nullopt);
    // Drops a command still waiting for its argument: its sender has gone.
    void forgetPendingCommand() { m_pendingCommand.reset(); }

    Card &card() { return *m_card; }
    const Card &card() const { return *m_card; }
    const PortState &portA() const { return m_a; }
    const PortState &portB() const { return m_b; }
    // The state of a port's lines as a read answers it.
    std::uint8_t linesA() const;
    std::uint8_t linesB() const;
    // How many times a command has changed a direction register or an output latch so far:
    // what the card shows changes only then (and by console commands).
    std::uint64_t portChanges() const { return m_portChanges; }
    // The meaning of the byte last given to receive().
    ByteMeaning lastMeaning() const { return m_lastMeaning; }

private:
    void applyArgument(wire::Command command, std::uint8_t argument);

    std::unique_ptr<Card> m_card;
    PortState m_a;
    PortState m_b;
    std::optional<wire::Command> m_pendingCommand;
    ByteMeaning m_lastMeaning = ByteMeaning::Ignored;
    std::uint64_t m_portChanges = 0;
};

} // namespace station::board
