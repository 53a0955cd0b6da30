#include "bytedecoder.h"

#include <array>

namespace station::wire {

QString commandName(std::uint8_t byte)
{
    static const std::array<const char *, 6> names = {"DIR_A", "DIR_B", "READ_A", "READ_B", "WRITE_A", "WRITE_B"};
    return byte < names.size() ? QString::fromLatin1(names[byte]) : QString();
}

bool takesArgument(std::uint8_t command)
{
    return command == 0 || command == 1 || command == 4 || command == 5;
}

ByteMeaning ByteDecoder::next(std::uint8_t byte)
{
    if (m_expect == Expect::Argument) {
        m_expect = Expect::Command;
        return ByteMeaning::Argument;
    }
    if (commandName(byte).isEmpty())
        return ByteMeaning::Ignored;
    if (takesArgument(byte))
        m_expect = Expect::Argument;
    return ByteMeaning::Command;
}

} // namespace station::wire
