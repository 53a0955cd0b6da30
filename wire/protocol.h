#pragma once

#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>

namespace station::wire {

// The interface board's commands: one byte each, with their values on the wire.
// The writes of a direction or a latch take one argument byte; the two reads are answered with one byte.
enum class Command : std::uint8_t { DIR_A = 0, DIR_B = 1, READ_A = 2, READ_B = 3, WRITE_A = 4, WRITE_B = 5 };

// One byte on the board's line: ten bits (start, eight data, stop) at 2400 baud.
inline constexpr std::chrono::nanoseconds ByteTime{4166667};

// The board's two 8-bit ports.
enum class Port { A, B };

// Direction masks: a bit set makes its line an output.
inline constexpr std::uint8_t AllOutput = 0xFF;
inline constexpr std::uint8_t AllInput = 0x00;

constexpr std::uint8_t byteOf(Command command)
{
    return static_cast<std::uint8_t>(command);
}

// The command a byte is, if it is one.
constexpr std::optional<Command> commandOf(std::uint8_t byte)
{
    if (byte > byteOf(Command::WRITE_B))
        return std::nullopt;
    return static_cast<Command>(byte);
}

constexpr bool isRead(Command command)
{
    return command == Command::READ_A || command == Command::READ_B;
}

constexpr bool takesArgument(Command command)
{
    return !isRead(command);
}

constexpr bool setsDirection(Command command)
{
    return command == Command::DIR_A || command == Command::DIR_B;
}

constexpr Port portOf(Command command)
{
    switch (command) {
    case Command::DIR_A:
    case Command::READ_A:
    case Command::WRITE_A:
        return Port::A;
    case Command::DIR_B:
    case Command::READ_B:
    case Command::WRITE_B:
        break;
    }
    return Port::B;
}

constexpr Command directionCommand(Port port)
{
    return port == Port::A ? Command::DIR_A : Command::DIR_B;
}

constexpr Command readCommand(Port port)
{
    return port == Port::A ? Command::READ_A : Command::READ_B;
}

constexpr Command writeCommand(Port port)
{
    return port == Port::A ? Command::WRITE_A : Command::WRITE_B;
}

// "DIR_A" ... "WRITE_B".
QString commandName(Command command);

} // namespace station::wire
