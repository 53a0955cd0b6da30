/*
 * Names bytes and sorts a stream of them, remembering between calls only whether an argument is
 * due.
 */
#include "bytedecoder.h"

#include "protocol.h"

namespace station::wire {

QString commandName(std::uint8_t byte)
{
    const std::optional<Command> command = commandOf(byte);
    return command ? commandName(*command) : QString();
}

bool takesArgument(std::uint8_t byte)
{
    const std::optional<Command> command = commandOf(byte);
    return command && takesArgument(*command);
}

ByteMeaning ByteDecoder::next(std::uint8_t byte)
{
    // Checked first, because an argument may equal a command's value: 4 2 2 gives Command,
    // Argument, Command.
    if (m_expect == Expect::Argument) {
        m_expect = Expect::Command;
        return ByteMeaning::Argument;
    }
    const std::optional<Command> command = commandOf(byte);
    if (!command)
        return ByteMeaning::Ignored;
    if (takesArgument(*command))
        m_expect = Expect::Argument;
    return ByteMeaning::Command;
}

} // namespace station::wire
