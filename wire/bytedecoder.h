#pragma once

#include <QString>

#include <cstdint>

namespace station::wire {

// What a byte sent to the board is to the board.
enum class ByteMeaning { Command, Argument, Ignored };

// The command's name, or an empty text for a byte that is no command.
QString commandName(std::uint8_t byte);
// Whether the byte is a command followed by one argument byte.
bool takesArgument(std::uint8_t byte);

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
