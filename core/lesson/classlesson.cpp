#include "classlesson.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace station {

namespace {

constexpr int LongestId = 64;

QString stateName(LessonState state)
{
    return state == LessonState::Ended ? QStringLiteral("ended") : QStringLiteral("open");
}

} // namespace

QByteArray classLessonMessage(const QString &id, LessonState state, const QByteArray &lessonText)
{
    const QJsonObject message{{QStringLiteral("id"), id},
                              {QStringLiteral("state"), stateName(state)},
                              {QStringLiteral("lesson"), QString::fromUtf8(lessonText)}};
    return QJsonDocument(message).toJson(QJsonDocument::Compact);
}

QString classLessonProblem(const LessonReading &reading, const QString &path)
{
    if (!reading.lesson)
        return reading.problemsText(path);
    if (!reading.lesson->broker.isEmpty() || !reading.lesson->station.isEmpty())
        return QStringLiteral("%1: class: a lesson for the whole class names no broker and no station: each station "
                              "has its own")
            .arg(path);
    return {};
}

ClassLessonReading readClassLesson(const QByteArray &payload, const QString &lessonPath, const QStringList &programs,
                                   const QString &home)
{
    ClassLessonReading reading;
    if (payload.isEmpty())
        return reading;
    if (payload.size() > LargestLessonMessage) {
        reading.refusal = QStringLiteral("a lesson message of %1 bytes, more than the %2 it may hold")
                              .arg(payload.size())
                              .arg(LargestLessonMessage);
        return reading;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(payload, &error);
    if (!document.isObject()) {
        reading.refusal = QStringLiteral("a lesson message that is no JSON object: %1").arg(error.errorString());
        return reading;
    }
    const QJsonObject message = document.object();
    for (auto it = message.begin(); it != message.end(); ++it) {
        if (it.key() != QLatin1String("id") && it.key() != QLatin1String("state") && it.key() != QLatin1String("lesson")) {
            reading.refusal = QStringLiteral("a lesson message with the unknown key '%1': it holds id, state and lesson")
                                  .arg(it.key().left(LongestId));
            return reading;
        }
    }
    const QJsonValue id = message.value(QLatin1String("id"));
    const QJsonValue state = message.value(QLatin1String("state"));
    const QJsonValue text = message.value(QLatin1String("lesson"));
    if (!id.isString() || id.toString().isEmpty() || id.toString().size() > LongestId) {
        reading.refusal = QStringLiteral("a lesson message whose id is not a text of 1 to %1 characters").arg(LongestId);
        return reading;
    }
    if (state != QJsonValue(stateName(LessonState::Open)) && state != QJsonValue(stateName(LessonState::Ended))) {
        reading.refusal = QStringLiteral("a lesson message whose state is neither open nor ended");
        return reading;
    }
    if (!text.isString()) {
        reading.refusal = QStringLiteral("a lesson message without its lesson's text");
        return reading;
    }
    ClassLesson lesson{id.toString(), state == QJsonValue(stateName(LessonState::Ended)) ? LessonState::Ended : LessonState::Open,
                       text.toString().toUtf8(), {}};
    const LessonReading read = readLessonText(lesson.text, lessonPath, programs, home);
    if (QString problem = classLessonProblem(read, lessonPath); !problem.isEmpty()) {
        reading.refusal = QStringLiteral("the lesson refused:\n%1").arg(problem);
        return reading;
    }
    lesson.lesson = *read.lesson;
    reading.lesson = std::move(lesson);
    return reading;
}

} // namespace station
