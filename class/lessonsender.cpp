#include "lessonsender.h"

#include "classtopics.h"
#include "readinglog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace station {

LessonSender::LessonSender(BrokerClient &client, QStringList programs, QObject *parent)
    : QObject(parent), m_client(client), m_programs(std::move(programs))
{
    connect(&m_client, &BrokerClient::delivered, this, [this](int messageId, Delivery delivery) {
        if (messageId != m_pending || m_pending == 0)
            return;
        m_pending = 0;
        if (delivery == Delivery::Refused)
            emit refused(QStringLiteral("Il broker non accetta la lezione da questo account: solo l'account "
                                        "dell'insegnante può scrivere %1 (vedi la lista d'accesso del broker).")
                             .arg(QLatin1String(ClassLessonTopic)));
    });
}

QString LessonSender::send(const QString &path)
{
    const LessonReading reading = readLesson(path, m_programs, QDir::homePath());
    if (const QString problem = classLessonProblem(reading, QFileInfo(path).fileName()); !problem.isEmpty())
        return QStringLiteral("La lezione non si può inviare:\n%1").arg(problem);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Non riesco a leggere %1: %2").arg(path, file.errorString());
    const QByteArray text = file.read(LargestLessonFile + 1);
    m_id = localTimeField();
    m_title = reading.lesson->title;
    m_text = text;
    return publish(LessonState::Open);
}

QString LessonSender::end()
{
    if (!hasLesson() || m_state == LessonState::Ended)
        return QStringLiteral("Nessuna lezione in corso da terminare.");
    return publish(LessonState::Ended);
}

QString LessonSender::publish(LessonState state)
{
    const QByteArray message = classLessonMessage(m_id, state, m_text);
    const int id = m_client.publish(ClassLessonTopic, message, Retain::Yes);
    if (id == 0)
        return QStringLiteral("Non collegato al broker: la lezione non è partita. Riprova quando è collegato.");
    m_pending = id;
    m_echoes.append(message);
    m_state = state;
    emit changed();
    return {};
}

bool LessonSender::take(const QByteArray &topic, const QByteArray &payload)
{
    if (topic != ClassLessonTopic)
        return false;
    if (const qsizetype echo = m_echoes.indexOf(payload); echo >= 0) {
        m_echoes.remove(0, echo + 1);
        return true;
    }
    // Read where the teacher is: only its title, id and state matter here.
    const ClassLessonReading reading =
        readClassLesson(payload, QDir::home().filePath(QStringLiteral("classe.lesson.toml")), m_programs, QDir::homePath());
    if (!reading.lesson)
        return true;
    m_id = reading.lesson->id;
    m_title = reading.lesson->lesson.title;
    m_text = reading.lesson->text;
    m_state = reading.lesson->state;
    emit changed();
    return true;
}

} // namespace station
