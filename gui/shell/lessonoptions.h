#pragma once

#include "lesson.h"
#include "lessonhandin.h"
#include "recordoptions.h"

#include <QCommandLineOption>

#include <optional>

namespace station {

class ProgramCommandLine;

// The option --lesson FILE (STATION_LESSON=FILE): the program set up as a lesson file says.
class LessonOptions
{
public:
    explicit LessonOptions(ProgramCommandLine &commandLine);

    // After the command line is processed: none without a lesson. A lesson with problems, or for
    // another program, is none too, and why says so (the problems one a line).
    std::optional<Lesson> lesson(const ProgramCommandLine &commandLine, const QString &program, QString &why) const;

private:
    QCommandLineOption m_lesson;
};

// The user who runs the program, by login name.
QString loginName();

// The lesson's record, chart and run in choices, where the lesson switches them on: the record in
// a file of its own in the lesson's record folder (made where missing; the lab's when the lab locks
// it), named after who and when. Gives why the record's folder cannot serve, or an empty text.
QString applyLesson(const Lesson &lesson, const LessonRunFacts &who, StationSettings &settings, RecordChoices &choices);

} // namespace station
