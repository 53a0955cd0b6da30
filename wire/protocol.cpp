/*
 * Gives each command its name as text.
 */
#include "protocol.h"

namespace station::wire {

QString commandName(Command command)
{
    switch (command) {
    case Command::DIR_A:
        return QStringLiteral("DIR_A");
    case Command::DIR_B:
        return QStringLiteral("DIR_B");
    case Command::READ_A:
        return QStringLiteral("READ_A");
    case Command::READ_B:
        return QStringLiteral("READ_B");
    case Command::WRITE_A:
        return QStringLiteral("WRITE_A");
    // WRITE_B leaves the switch for the final return, which also serves a value outside the
    // enumerators.
    case Command::WRITE_B:
        break;
    }
    return QStringLiteral("WRITE_B");
}

} // namespace station::wire
