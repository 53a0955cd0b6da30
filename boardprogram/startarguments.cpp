/*
 * Copies the command line at start-up and can replace the running process with the same program,
 * minus --window.
 */
#include "startarguments.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <unistd.h>

namespace station::board {

StartArguments::StartArguments(int argc, char *argv[])
{
    for (int i = 0; i < argc; ++i)
        m_arguments.append(QByteArray(argv[i]));
}

QString StartArguments::restartWithoutWindow() const
{
    std::vector<char *> argv;
    for (const QByteArray &argument : m_arguments) {
        // argv[0] stays whatever it says, because it is the program's name and not an option.
        if (argv.empty() || argument != "--window")
            argv.push_back(const_cast<char *>(argument.constData()));
    }
    // execv finds the end of the list by this null.
    argv.push_back(nullptr);
    // The running executable itself, wherever argv[0] pointed when the board was started.
    ::execv("/proc/self/exe", argv.data());
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace station::board
