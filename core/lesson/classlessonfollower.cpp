#include "classlessonfollower.h"


#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace station {

namespace {

QString idFile(const QString &lessonFile)
{
    return lessonFile + QStringLiteral(".id");
}

} // namespace

ClassLessonFollower::ClassLessonFollower(QString lessonFile, const QString &running, QStringList programs, QString home)
    : m_lessonFile(std::move(lessonFile)), m_programs(std::move(programs)), m_home(std::move(home))
{
    // A program started again on the class's lesson knows which one it runs.
    if (!running.isEmpty() && QFileInfo(running).absoluteFilePath() == QFileInfo(m_lessonFile).absoluteFilePath()) {
        QFile id(idFile(m_lessonFile));
        if (id.open(QIODevice::ReadOnly))
            m_runningId = QString::fromUtf8(id.read(256)).trimmed();
    }
}

ClassLessonFollower::Decision ClassLessonFollower::take(const QByteArray &payload)
{
    Decision decision;
    ClassLessonReading reading = readClassLesson(payload, m_lessonFile, m_programs, m_home);
    if (!reading.refusal.isEmpty()) {
        decision.step = Step::Refused;
        // Told once a message: the broker gives a retained one again at every connection.
        const QByteArray digest = QCryptographicHash::hash(payload, QCryptographicHash::Sha256);
        if (!m_refused.contains(digest)) {
            m_refused.insert(digest);
            decision.refusal = reading.refusal;
        }
        return decision;
    }
    if (!reading.lesson)
        return decision;
    ClassLesson &lesson = *reading.lesson;
    if (lesson.id == m_runningId) {
        if (lesson.state == LessonState::Ended && !m_ended) {
            m_ended = true;
            decision.step = Step::End;
            decision.lesson = std::move(lesson);
        }
        return decision;
    }
    // A lesson that ended before this station came has nothing to start.
    if (lesson.state == LessonState::Ended)
        return decision;
    if (const QString why = keep(lesson); !why.isEmpty()) {
        decision.step = Step::Refused;
        decision.refusal = why;
        return decision;
    }
    m_runningId = lesson.id;
    m_ended = false;
    decision.step = Step::Start;
    decision.lesson = std::move(lesson);
    return decision;
}

QString ClassLessonFollower::keep(const ClassLesson &lesson)
{
    const QString folder = QFileInfo(m_lessonFile).absolutePath();
    if (!QDir().mkpath(folder))
        return QStringLiteral("cannot make the folder %1 for the class's lesson").arg(folder);
    for (const auto &[path, bytes] : {std::pair{m_lessonFile, lesson.text}, std::pair{idFile(m_lessonFile), lesson.id.toUtf8()}}) {
        if (QFileInfo(path).isSymLink())
            return QStringLiteral("%1 is a link: the class's lesson is not written through it").arg(path);
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            return QStringLiteral("cannot write the class's lesson to %1: %2").arg(path, file.errorString());
    }
    return {};
}

} // namespace station
