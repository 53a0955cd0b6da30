#include "boardprotocol.h"

#include <array>

namespace station::board {

QString commandName(std::uint8_t byte)
{
    static const std::array<const char *, 6> names = {"DIR_A", "DIR_B", "READ_A", "READ_B", "WRITE_A", "WRITE_B"};
    return byte < names.size() ? QString::fromLatin1(names[byte]) : QString();
}

} // namespace station::board
