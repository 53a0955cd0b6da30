#include "boardmodel.h"

#include "boardprotocol.h"

namespace station::board {

namespace {
// Output lines read back their latch, input lines what the card drives onto them.
std::uint8_t lines(const Port &port, std::uint8_t input)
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
        const std::uint8_t command = *m_pendingCommand;
        m_pendingCommand.reset();
        m_lastMeaning = ByteMeaning::Argument;
        applyArgument(command, byte);
        return std::nullopt;
    }
    switch (byte) {
    case DIR_A:
    case DIR_B:
    case WRITE_A:
    case WRITE_B:
        m_pendingCommand = byte;
        m_lastMeaning = ByteMeaning::Command;
        return std::nullopt;
    case READ_A:
        m_lastMeaning = ByteMeaning::Command;
        return lines(m_a, moment ? m_card->inputAAt(*moment) : m_card->inputA());
    case READ_B:
        m_lastMeaning = ByteMeaning::Command;
        return lines(m_b, moment ? m_card->inputBAt(*moment) : m_card->inputB());
    default:
        m_lastMeaning = ByteMeaning::Ignored;
        return std::nullopt;
    }
}

void BoardModel::applyArgument(std::uint8_t command, std::uint8_t argument)
{
    Port &port = (command == DIR_A || command == WRITE_A) ? m_a : m_b;
    std::uint8_t &reg = (command == DIR_A || command == DIR_B) ? port.direction : port.latch;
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
