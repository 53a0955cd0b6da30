#pragma once

#include "lesson.h"

#include <QDateTime>
#include <QString>

namespace station {

// Who ran a lesson's run and when, for the names of its files and the workbook's "Sessione".
struct LessonRunFacts
{
    QString student; // the user's login name
    QString station; // the class's name of the station, or empty
    QDateTime started;
    QDateTime ended; // invalid while the run goes on
    int rows = 0;
};

// A file name part of letters, digits, '.', '_' and '-' only, never empty.
QString fileNamePart(const QString &text);
// WHO-PROGRAM-YYYYMMDD-HHMMSS, WHO the student and the station, as the run's files are named.
QString lessonFileStem(const Lesson &lesson, const LessonRunFacts &facts, const QDateTime &when);

struct HandInOutcome
{
    QString path;    // the workbook written
    QString failure; // why none was, or empty
};

// Writes the run's record (csvPath) as a workbook into the lesson's hand-in folder, made where
// missing and never through a link, under WHO-PROGRAM-YYYYMMDD-HHMMSS.xlsx; a hand-in never
// takes the place of another: a name that is there gets -2, -3... The sheet "Sessione" names the
// lesson, the station, the student and the run's times.
HandInOutcome handInWorkbook(const Lesson &lesson, const QString &csvPath, const LessonRunFacts &facts,
                             const QDateTime &handedIn);

} // namespace station
