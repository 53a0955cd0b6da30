#include "publishingrun.h"

#include "readinglog.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace station {

namespace {

QString clientId(const StationIdentity &identity)
{
    return QStringLiteral("station-%1-%2-%3").arg(identity.station, identity.program).arg(QCoreApplication::applicationPid());
}

} // namespace

PublishingRun::PublishingRun(BrokerSettings settings, StationIdentity identity, QList<OutgoingMessage> announcements,
                             QObject *parent)
    : QObject(parent), m_identity(std::move(identity)), m_announcements(std::move(announcements)),
      m_client(std::move(settings), clientId(m_identity), this), m_gathering(this), m_heartbeat(this)
{
    m_heartbeat.setInterval(StateHeartbeatMs);
    connect(&m_heartbeat, &QTimer::timeout, this, [this] {
        // One state at a time: a beat whose state is not yet acknowledged would say nothing new.
        if (m_client.isConnected() && m_pendingState == 0)
            publishState(Presence::Online, m_identity.since);
    });
    m_gathering.setInterval(GatherMs);
    connect(&m_gathering, &QTimer::timeout, this, [this] {
        // The acknowledgements of the batch before, then this batch.
        m_client.turn();
        if (!takeHandedOver()) {
            m_gathering.stop();
            m_client.setListening(true);
        }
    });
    connect(&m_client, &BrokerClient::connected, this, &PublishingRun::connected);
    connect(&m_client, &BrokerClient::disconnected, this, [this] {
        m_heartbeat.stop();
        m_pendingState = 0;
        m_pendingHandIn = 0;
        m_outbox.connectionLost();
    });
    connect(&m_client, &BrokerClient::delivered, this, &PublishingRun::delivered);
    connect(&m_client, &BrokerClient::trouble, this, &PublishingRun::trouble);
}

void PublishingRun::begin()
{
    m_client.setWill(classTopic(m_identity, TopicKind::State), statePayload(m_identity, Presence::Offline, m_port, {}));
    // As many as the outbox lets go at once: on a slow link, libmosquitto's own 20 a round trip
    // would be all that leaves.
    m_client.setMostInFlight(m_outbox.inFlightLimit());
    m_client.start();
}

void PublishingRun::gather()
{
    if (m_gathering.isActive())
        return;
    m_client.setListening(false);
    m_gathering.start();
}

bool PublishingRun::takeHandedOver()
{
    std::vector<OutgoingMessage> batch = m_handOver.take();
    for (OutgoingMessage &message : batch)
        m_outbox.add(std::move(message));
    m_client.setWritesGathered(true);
    feed();
    m_client.setWritesGathered(false);
    return !batch.empty();
}

void PublishingRun::setPort(const QString &port)
{
    // The messages handed over before the port changed go first.
    takeHandedOver();
    m_port = port;
    // The will keeps the port it was set with until the next connection.
    m_client.setWill(classTopic(m_identity, TopicKind::State), statePayload(m_identity, Presence::Offline, m_port, {}));
    publishState(Presence::Online, m_identity.since);
}

void PublishingRun::followLessons()
{
    m_client.addSubscription(ClassLessonTopic);
    connect(&m_client, &BrokerClient::messageArrived, this, [this](const QByteArray &topic, const QByteArray &payload) {
        if (topic == ClassLessonTopic)
            emit lessonMessage(payload);
    });
}

void PublishingRun::handIn(const QByteArray &payload)
{
    m_handIn = payload;
    publishHandIn();
}

void PublishingRun::publishHandIn()
{
    if (!m_handIn.isEmpty() && m_client.isConnected())
        m_pendingHandIn = m_client.publish(classTopic(m_identity, TopicKind::HandIn), m_handIn, Retain::Yes);
}

PublishTally PublishingRun::end(int waitMs)
{
    m_gathering.stop();
    m_heartbeat.stop();
    m_client.setListening(true);
    takeHandedOver();
    const QDeadlineTimer deadline(waitMs);
    // Wakes the waits below at the deadline; processEvents with a time limit would not wait at all.
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(waitMs);
    // A connection on its way may still take what waits; a broker that is away is not waited for.
    while (m_client.isConnecting() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (m_client.isConnected()) {
        publishState(Presence::Offline, localTimeField());
        while (m_client.isConnected() && (m_outbox.unsent() > 0 || m_pendingState != 0 || m_pendingHandIn != 0)
               && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    m_client.closeConnection();
    m_outbox.connectionLost();
    return PublishTally{m_outbox.sentCount(), m_outbox.droppedCount(), m_outbox.refusedCount(), m_outbox.unsent()};
}

void PublishingRun::connected()
{
    publishState(Presence::Online, m_identity.since);
    for (const OutgoingMessage &announcement : m_announcements)
        m_client.publish(announcement.topic, announcement.payload, Retain::Yes);
    m_heartbeat.start();
    publishHandIn();
    feed();
}

void PublishingRun::delivered(int messageId, Delivery delivery)
{
    if (messageId == m_pendingState) {
        m_pendingState = 0;
        return;
    }
    if (messageId == m_pendingHandIn) {
        m_pendingHandIn = 0;
        m_handIn.clear();
        emit handedIn(delivery);
        return;
    }
    if (delivery == Delivery::Accepted)
        m_outbox.accepted(messageId);
    else
        m_outbox.refused(messageId);
    feed();
}

void PublishingRun::feed()
{
    while (m_client.isConnected()) {
        const OutgoingMessage *message = m_outbox.next();
        if (!message)
            return;
        // None when the connection went while handing over: the message waits for the next one.
        const int id = m_client.publish(message->topic, message->payload, Retain::No);
        if (id == 0)
            return;
        m_outbox.handedOver(id);
    }
}

void PublishingRun::publishState(Presence presence, const QString &since)
{
    m_pendingState = m_client.publish(classTopic(m_identity, TopicKind::State),
                                      statePayload(m_identity, presence, m_port, since), Retain::Yes);
}

} // namespace station
