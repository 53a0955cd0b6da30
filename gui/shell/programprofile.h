#pragma once

#include "dialogs.h"
#include "linkboxes.h"
#include "programlist.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

namespace station {

enum class Border { Normal, None };

// Whether Esci handles pending events between closing the line and ending.
enum class ExitPump { None, BeforeEnd };

enum class SetupKind {
    AsksOnly,          // stores the port number; the port opens at the next operation
    OpensPort,         // does nothing while the port is open, else asks and opens at once
    StartsMeasurement, // the item belongs to the panel
};

// What the shell of each program shows and does differently.
struct ProgramProfile
{
    QString name;
    QString caption;
    QString drives;        // what the program drives, for --help
    QColor background;     // invalid: the system's window colour
    Border border;
    QRect innerArea;       // twips, on the screen
    QPoint image1;         // twips, in the inner area
    QPoint image4;
    QString image4ToolTip;
    QString setupItem;     // object name of the Setup item
    QString exitItem;      // object name of the Esci item
    SetupKind setupKind;
    QString setupPrompt;
    QString setupTitle;
    PortQuestion portQuestion;
    MessageStyle helpStyle;
    QString helpText;
    MessageStyle creditsStyle;
    QString creditsText;
    QStringList clearedAtLoad;
    ExitPump exitPump;
};

const ProgramProfile &programProfile(Program program);

} // namespace station
