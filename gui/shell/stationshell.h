#pragma once

#include "boardlink.h"
#include "classfeed.h"
#include "dialogs.h"
#include "linkboxes.h"
#include "programprofile.h"

namespace station {

class Platform;
class ReadingLog;
class SerialLine;

// The three seams a program runs on: real ones in main, test doubles in the tests.
struct Seams
{
    SerialLine &line;
    Dialogs &dialogs;
    Platform &platform;
    // Where a measuring program records its passes; none when no record is switched on.
    ReadingLog *readings = nullptr;
    // Where the operations on the card are told to the class; none when publishing is off.
    ClassFeed *feed = nullptr;
};

// The shell shared by all five programs: the board link, the window operations and the
// handlers of Setup, Esci, Help and the credits picture.
class StationShell
{
public:
    StationShell(const ProgramProfile &profile, Seams seams);

    const ProgramProfile &profile() const { return m_profile; }
    BoardLink &link() { return m_link; }
    ReadingLog *readings() const { return m_readings; }
    // Where the window tells, without a box, that the board does not answer.
    void setStatusLine(StatusLine line) { m_linkBoxes.setStatusLine(std::move(line)); }
    // An operation that wrote or read the card, told to the class when publishing is on.
    void tellOperation(const MessageFields &fields);

    Answer messageBox(const QString &prompt, MessageStyle style, const QString &title,
                      const QString &helpFile = {}, int helpContext = 0);
    QString askInput(const QString &prompt, const QString &title, const QString &defaultText);
    void pumpEvents();
    // Closes the port and ends the program at once.
    [[noreturn]] void endProgram();

    void clickSetup();   // Click of aggiorna
    void clickEsci();    // Click of fineLavor / uscire
    void clickHelp();    // Click of aiuto
    void clickCredits(); // Click of Image4

private:
    const ProgramProfile &m_profile;
    Dialogs &m_dialogs;
    Platform &m_platform;
    ReadingLog *m_readings;
    ClassFeed *m_feed;
    LinkBoxes m_linkBoxes;
    BoardLink m_link;
};

// Runs one window handler; a handler that the link abandons ends there, quietly.
template <typename Handler>
void runHandler(Handler &&handler);

} // namespace station

#include "operationabandoned.h"

template <typename Handler>
void station::runHandler(Handler &&handler)
{
    try {
        handler();
    } catch (const OperationAbandoned &) {
    }
}
