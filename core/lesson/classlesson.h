#pragma once

#include "lesson.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace station {

// The lesson the teacher sent to the class goes under ClassLessonTopic (classtopics.h): one
// retained message, replaced by the next lesson.
// The lesson file's text, escaped in JSON, and room for the rest.
inline constexpr qsizetype LargestLessonMessage = 2 * LargestLessonFile + 1024;

enum class LessonState { Open, Ended };

// {"id": "...", "state": "open"|"ended", "lesson": "the lesson file's text"}: id tells one
// sending from the next, "ended" that the teacher ended it ("Termina lezione").
QByteArray classLessonMessage(const QString &id, LessonState state, const QByteArray &lessonText);

struct ClassLesson
{
    QString id;
    LessonState state = LessonState::Open;
    QByteArray text;
    Lesson lesson;
};

// What a station makes of the message: none for an empty one (no lesson is standing), else the
// lesson or why it is refused.
struct ClassLessonReading
{
    std::optional<ClassLesson> lesson;
    QString refusal;
};

// Reads the message as a lesson written at lessonPath on this station, with this station's home
// for its folders, by the same rules as a lesson file; a message larger than the bound, with a
// key of its own unknown, or whose lesson names a broker or a station ([class]) is refused.
ClassLessonReading readClassLesson(const QByteArray &payload, const QString &lessonPath, const QStringList &programs,
                                   const QString &home);
// Why a lesson file cannot go to the class, or empty: the same rules, read where it lies.
QString classLessonProblem(const LessonReading &reading, const QString &path);

} // namespace station
