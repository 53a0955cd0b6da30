#pragma once

#include "brokerclient.h"
#include "classlesson.h"

#include <QList>
#include <QObject>
#include <QString>

namespace station {

// The lesson the teacher sends to the class: retained under the class's lesson topic, so that a
// station that starts later still has it; a new one replaces it, "Termina lezione" marks it ended.
class LessonSender : public QObject
{
    Q_OBJECT

public:
    // programs: the names a lesson may give as its program.
    LessonSender(BrokerClient &client, QStringList programs, QObject *parent = nullptr);

    // Reads the lesson file and sends it; gives why it cannot go, in the window's words, or empty.
    QString send(const QString &path);
    // Marks the standing lesson ended: the stations end their runs and ask for the hand-ins.
    QString end();
    // The lesson the broker keeps, as it comes back at the connection; false for another topic.
    bool take(const QByteArray &topic, const QByteArray &payload);

    bool hasLesson() const { return !m_id.isEmpty(); }
    QString id() const { return m_id; }
    QString title() const { return m_title; }
    LessonState state() const { return m_state; }

signals:
    void changed();
    // The broker did not take what was sent: this account may not write the lesson's topic.
    void refused(const QString &text);

private:
    QString publish(LessonState state);

    BrokerClient &m_client;
    QStringList m_programs;
    QString m_id;
    QString m_title;
    QByteArray m_text;
    LessonState m_state = LessonState::Open;
    int m_pending = 0;
    // What this window sent and the broker has not yet given back: the echo of an earlier one,
    // which may come after a later one was shown, changes nothing.
    QList<QByteArray> m_echoes;
};

} // namespace station
