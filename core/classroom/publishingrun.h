#pragma once

#include "brokerclient.h"
#include "classtopics.h"
#include "outbox.h"

#include <QObject>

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
    PublishingRun(BrokerSettings settings, StationIdentity identity, QObject *parent = nullptr);

    void begin();
    void add(OutgoingMessage message);
    void setPort(const QString &port);
    // Publishes the offline state and waits up to waitMs for the broker to take what is left, then
    // closes the connection.
    PublishTally end(int waitMs);

signals:
    void trouble(station::BrokerTrouble kind, const QString &why);

private:
    void connected();
    void delivered(int messageId, Delivery delivery);
    void feed();
    void publishState(Presence presence, const QString &since);

    StationIdentity m_identity;
    BrokerClient m_client;
    Outbox m_outbox;
    QString m_port;
    int m_pendingState = 0;
};

} // namespace station
