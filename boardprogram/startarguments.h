#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace station::board {

// station-board's arguments as it was started, kept before Qt takes its own out of them.
class StartArguments
{
public:
    StartArguments(int argc, char *argv[]);

    // Starts the board over in this process without --window: the same pid and the same
    // standard streams, so that whoever waits for its first line goes on waiting for it.
    // Returns only when that fails, with why.
    QString restartWithoutWindow() const;

private:
    QList<QByteArray> m_arguments;
};

} // namespace station::board
