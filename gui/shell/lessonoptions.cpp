#include "lessonoptions.h"

#include "cardregistry.h"
#include "commandline.h"

#include <QDateTime>
#include <QDir>

namespace station {

LessonOptions::LessonOptions(ProgramCommandLine &commandLine)
    : m_lesson(QStringLiteral("lesson"),
               QStringLiteral("Sets the program up as the lesson <file> says (see the README's Lessons) and shows "
                              "its window \"Lezione\" beside the program's (also STATION_LESSON=<file>)."),
               QStringLiteral("file"))
{
    commandLine.addOption(m_lesson);
}

std::optional<Lesson> LessonOptions::lesson(const ProgramCommandLine &commandLine, const QString &program,
                                            QString &why) const
{
    const QCommandLineParser &parser = commandLine.parser();
    const QString path = parser.isSet(m_lesson) ? parser.value(m_lesson) : qEnvironmentVariable("STATION_LESSON");
    if (path.isEmpty())
        return std::nullopt;
    const LessonReading reading = readLesson(path, cardNames(), QDir::homePath());
    if (!reading.lesson) {
        why = reading.problemsText(path);
        return std::nullopt;
    }
    if (reading.lesson->program != program) {
        why = QStringLiteral("%1 is a lesson for %2: start it with %2 or station-lesson").arg(path, reading.lesson->program);
        return std::nullopt;
    }
    return reading.lesson;
}

QString loginName()
{
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? QDir::home().dirName() : user;
}

QString applyLesson(const Lesson &lesson, const LessonRunFacts &who, StationSettings &settings, RecordChoices &choices)
{
    if (lesson.record == Switch::On && lesson.recordFolder) {
        QString folder = lesson.recordFolder->path();
        if (settings.isLocked(SettingKey::RecordFolder))
            folder = settings.value(SettingKey::RecordFolder);
        else if (const QString why = prepareLessonFolder(*lesson.recordFolder); !why.isEmpty())
            return QStringLiteral("the lesson's record folder cannot serve: %1").arg(why);
        const QString stem = lessonFileStem(lesson, who, QDateTime::currentDateTime());
        choices.recordFile = QDir(folder).filePath(stem + QStringLiteral(".csv"));
        choices.recordFormat = lesson.recordFormat;
        choices.recordEvery = lesson.recordEvery;
        choices.run = lesson.run;
    }
    if (lesson.chart == Switch::On) {
        choices.chart = ChartChoice::On;
        choices.chartSpanMinutes = lesson.chartSpanMinutes;
    }
    return {};
}

} // namespace station
