#pragma once

#include <QString>

#include <cstdint>

namespace station::wire {

// What a byte sent to the board is to the board.
enum class ByteMeaning { Command, Argument, Ignored };

// "DIR_A" ... "WRITE_B", or an empty text for a byte that is no command.
QString commandName(std::uint8_t byte);
// DIR_A, DIR_B, WRITE_A and WRITE_B are followed by one argument byte.
bool takesArgument(std::uint8_t command);

// Follows the bytes sent to the board as the board takes them: a command, its argument, or a
// byte that is neither.
class ByteDecoder
{
public:
    ByteMeaning next(std::uint8_t byte);

private:
    enum class Expect { Command, Argument };
    Expect m_expect = Expect::Command;
};

} // namespace station::wire
