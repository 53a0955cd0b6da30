#include "boardmodel.h"

#include "protocol.h"

namespace station::board {

namespace {
// Output lines read back their latch, input lines what the card drives onto them.
std::uint8_t lines(const PortState &port, std::uint8_t input)
{
    return static_cast<std::uint8_t>(port.driven() | (input & ~port.direction));
}
} // namespace

BoardModel::BoardModel(std::unique_ptr<Card> card) : m_card(std::move(card))
{
}

std::optional<std::uint8_t> BoardModel::receive(std::uint8_t byte, std::optional<Card::TimePoint> moment)
{
    if (m_pendingCommand) {
        const wire::Command command = *m_pendingCommand;
        m_pendingCommand.reset();
        m_lastMeaning = ByteMeaning::Argument;
        applyArgument(command, byte);
        return std::nullopt;
    }
    const std::optional<wire::Command> command = wire::commandOf(byte);
    if (!command) {
        m_lastMeaning = ByteMeaning::Ignored;
        return std::nullopt;
    }
    m_lastMeaning = ByteMeaning::Command;
    if (wire::takesArgument(*command)) {
        m_pendingCommand = *command;
        return std::nullopt;
    }
    if (wire::portOf(*command) == wire::Port::A)
        return lines(m_a, moment ? m_card->inputAAt(*moment) : m_card->inputA());
    return lines(m_b, moment ? m_card->inputBAt(*moment) : m_card->inputB());
}

void BoardModel::applyArgument(wire::Command command, std::uint8_t argument)
{
    PortState &port = wire::portOf(command) == wire::Port::A ? m_a : m_b;
    std::uint8_t &reg = wire::setsDirection(command) ? port.direction : port.latch;
    if (reg == argument)
        return;
    reg = argument;
    ++m_portChanges;
    m_card->portsChanged(m_a, m_b);
}

std::uint8_t BoardModel::linesA() const
{
    return lines(m_a, m_card->inputA());
}

std::uint8_t BoardModel::linesB() const
{
    return lines(m_b, m_card->inputB());
}

} // namespace station::board
