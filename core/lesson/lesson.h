#pragma once

#include "csvrecord.h"
#include "lessonfolder.h"
#include "recordcadence.h"

#include <QList>
#include <QString>

#include <optional>

namespace station {

enum class Switch { Off, On };

// An exercise as a teacher set it up in a lesson file. Its folders are checked to lie where a
// lesson may write (see lessonfolder.h); none where the lesson names none.
struct Lesson
{
    QString file;
    QString title;
    // Markdown.
    QString instructions;
    QString program;
    // 0: the program asks as always.
    int port = 0;

    Switch record = Switch::Off;
    CsvFormat recordFormat = CsvFormat::Comma;
    RecordCadence recordEvery;
    std::optional<LessonFolder> recordFolder;

    Switch chart = Switch::Off;
    // 0: the chart's own default.
    int chartSpanMinutes = 0;

    RunLimit run;
    std::optional<LessonFolder> handInFolder;

    // Both empty when the station does not publish to the class.
    QString broker;
    QString station;
};

// What a lesson file does not allow, at the line of the key (0 for the file as a whole).
struct LessonProblem
{
    int line = 0;
    QString key;
    QString what;

    // "FILE:LINE: key: what", as compilers say it.
    QString text(const QString &file) const;
};

struct LessonReading
{
    std::optional<Lesson> lesson;
    // Every problem found, in the order of the lines; none when the lesson was read.
    QList<LessonProblem> problems;

    // The problems one a line, for standard error or a message box.
    QString problemsText(const QString &file) const;
};

// The largest lesson file read, and the longest texts in it.
inline constexpr qint64 LargestLessonFile = 256 * 1024;
inline constexpr int LongestInstructions = 64 * 1024;
inline constexpr int LongestTitle = 200;

// Reads the lesson file at path, a TOML document, and checks every key and value in it. programs
// are the names a lesson may give as its program; home is the user's home folder, one of the
// places a lesson may write to besides the lesson file's own folder.
LessonReading readLesson(const QString &path, const QStringList &programs, const QString &home);
// The same for a lesson's text, as a file at path would hold it.
LessonReading readLessonText(const QByteArray &text, const QString &path, const QStringList &programs,
                             const QString &home);

} // namespace station
