#pragma once

#include "boardprocess.h"
#include "qtserialline.h"
#include "scripteddialogs.h"
#include "qtplatform.h"
#include "stationshell.h"

namespace station::test {

// The real serial line and event handling, with scripted dialogs, against station-board on a
// pseudo-terminal that the program reaches as its COM2. Needs STATION_BOARD_PROGRAM.
struct LiveBench
{
    // Starts the board with the card, points COM2 at it and has the port question answered with 2.
    bool start(const QString &card, const QStringList &options = {QStringLiteral("--trace")})
    {
        if (!board.start(QStringLiteral(STATION_BOARD_PROGRAM), card, options))
            return false;
        qputenv("STATION_COM2", board.devicePath().toLocal8Bit());
        dialogs.answerMessage(Answer::Yes);
        dialogs.answerInput(QStringLiteral("2"));
        return true;
    }
    Seams seams() { return Seams{line, dialogs, platform}; }

    BoardProcess board;
    QtSerialLine line;
    ScriptedDialogs dialogs;
    QtPlatform platform;
};

} // namespace station::test
