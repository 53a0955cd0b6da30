#pragma once

#include "classlesson.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace station {

// What a station started for the class does with the lesson the teacher sends: a new lesson is
// kept in the station's lesson file (with its id beside it) and started; the one running that the
// teacher ends ends; a message that cannot serve is refused, and told once.
class ClassLessonFollower
{
public:
    enum class Step { Nothing, Start, End, Refused };

    struct Decision
    {
        Step step = Step::Nothing;
        // Start: the lesson kept in lessonFile(); End: the lesson ended.
        std::optional<ClassLesson> lesson;
        // Refused: why, for the user; empty when it was told already.
        QString refusal;
    };

    // lessonFile: where the class's lesson is kept on this station; running: the lesson file the
    // program runs, if any; programs and home as for a lesson file.
    ClassLessonFollower(QString lessonFile, const QString &running, QStringList programs, QString home);

    Decision take(const QByteArray &payload);
    QString lessonFile() const { return m_lessonFile; }
    // The id of the class's lesson this program runs, or empty.
    QString runningId() const { return m_runningId; }

private:
    // Keeps the lesson's text and its id; why it cannot, or empty.
    QString keep(const ClassLesson &lesson);

    QString m_lessonFile;
    QStringList m_programs;
    QString m_home;
    QString m_runningId;
    bool m_ended = false;
    QSet<QByteArray> m_refused;
};

} // namespace station
