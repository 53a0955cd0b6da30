#pragma once

#include "brokerclient.h"
#include "classtopics.h"
#include "handover.h"
#include "outbox.h"

#include <QObject>
#include <QTimer>

namespace station {

// What became of a run's messages.
struct PublishTally
{
    int sent = 0;
    int dropped = 0;
    int refused = 0;
    int unsent = 0;
};

// A program's publishing, in the thread that talks to the broker: the retained state at every
// connection, the passes and operations from the outbox as the broker takes them.
class PublishingRun : public QObject
{
    Q_OBJECT

public:
    // How long a batch of handed-over messages gathers before it goes: the broker's thread wakes
    // once in that time, not once a message, and a pass's message reaches the class this much later.
    static constexpr int GatherMs = 50;

    // announcements go out retained after the state at every connection.
    PublishingRun(BrokerSettings settings, StationIdentity identity, QList<OutgoingMessage> announcements,
                  QObject *parent = nullptr);

    // Where the program's thread hands its messages over; gather() when give() says a batch began.
    HandOver &handOver() { return m_handOver; }
    void begin();
    void gather();
    void setPort(const QString &port);
    // Before begin(): the lesson the teacher sends is taken too, and told by lessonMessage().
    void followLessons();
    // Publishes the hand-in, retained, now or at the next connection; told by handedIn() once the
    // broker took or refused it. A later one replaces one not yet taken.
    void handIn(const QByteArray &payload);
    // Publishes the offline state and waits up to waitMs for the broker to take what is left, then
    // closes the connection.
    PublishTally end(int waitMs);

signals:
    void trouble(station::BrokerTrouble kind, const QString &why);
    void lessonMessage(const QByteArray &payload);
    void handedIn(station::Delivery delivery);

private:
    void connected();
    void delivered(int messageId, Delivery delivery);
    // Moves what was handed over into the outbox and on to the broker; false when there was none.
    bool takeHandedOver();
    void feed();
    void publishState(Presence presence, const QString &since);
    void publishHandIn();

    StationIdentity m_identity;
    QList<OutgoingMessage> m_announcements;
    BrokerClient m_client;
    HandOver m_handOver;
    QTimer m_gathering;
    QTimer m_heartbeat;
    Outbox m_outbox;
    QString m_port;
    int m_pendingState = 0;
    QByteArray m_handIn;
    int m_pendingHandIn = 0;
};

} // namespace station
