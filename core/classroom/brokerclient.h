#pragma once

#include "brokersettings.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTimer>

#include <memory>

struct mosquitto;
struct mosquitto_message;
struct mqtt5__property;
class QSocketNotifier;

namespace station {

// What went wrong with the broker; each kind is told once.
enum class BrokerTrouble { Unreachable, LoginRefused, TopicDenied };
enum class Retain { No, Yes };
enum class Delivery { Accepted, Refused };
// Clean: the broker forgets the client when it goes; Kept: it keeps the client's subscription and
// what came for it while it was away (an hour), under the same client id.
enum class Session { Clean, Kept };

struct ConnectAttempt;

// A client of the broker on libmosquitto, driven by the Qt event loop of the thread it lives in
// through its socket: it never blocks that loop on the network (the name is looked up and each of
// its addresses tried on a thread of the attempt's own), and it connects again by itself, with a
// pause that doubles up to 30 s.
class BrokerClient : public QObject
{
    Q_OBJECT

public:
    BrokerClient(BrokerSettings settings, QString clientId, QObject *parent = nullptr);
    ~BrokerClient() override;

    // Set before start(): what the broker publishes when the connection is lost unannounced.
    void setWill(const QByteArray &topic, const QByteArray &payload);
    // Subscribed again at every connection; a call a pattern.
    void addSubscription(const QByteArray &pattern);
    // Set before start(); a kept session ends when closeConnection() says goodbye.
    void setSession(Session session) { m_session = session; }
    // Set before start(): what the broker may send unacknowledged at once, and the largest packet
    // it may send; a larger one it does not send to this client.
    void setMostInFlight(int messages) { m_mostInFlight = messages; }
    void setLargestPacket(int bytes) { m_largestPacket = bytes; }
    void start();
    bool isConnected() const { return m_connected; }
    // A connection is on its way: neither taken nor failed yet.
    bool isConnecting() const { return (m_handle || m_attempt) && !m_connected; }
    // Hands a QoS 1 message over; gives its id, or 0 when there is no connection to take it.
    int publish(const QByteArray &topic, const QByteArray &payload, Retain retain);
    // Off: what the broker sends no longer wakes this thread; it is read at the next turn().
    // A publisher that wakes anyway at short intervals reads its acknowledgements there, a batch
    // at a time, instead of being woken for each.
    void setListening(bool listening);
    // Reads what the broker sent, without waiting.
    void turn();
    // On: what is published waits in the socket and goes out in as few packets as it fills once
    // this is set off again (TCP_CORK), instead of a packet a message.
    void setWritesGathered(bool gathered);
    // Ends the connection as agreed, sending what is queued first; no reconnection follows.
    void closeConnection();

signals:
    void connected();
    void disconnected();
    void trouble(station::BrokerTrouble kind, const QString &why);
    void delivered(int messageId, station::Delivery delivery);
    // retained: kept by the broker and sent at the subscription, not published just now.
    void messageArrived(const QByteArray &topic, const QByteArray &payload, station::Retain retained);

private:
    void connectNow();
    // Takes the attempt's outcome once its thread is done.
    void connectDone();
    QString failureText(int result) const;
    void lose(const QString &why);
    void tearDown();
    void updateNotifiers();
    void onReadable();
    void onWritable();
    void onTick();
    void afterLoop(int result);

    static void onConnect(mosquitto *, void *self, int reason, int flags, const mqtt5__property *);
    static void onPublish(mosquitto *, void *self, int messageId, int reason, const mqtt5__property *);
    static void onMessage(mosquitto *, void *self, const mosquitto_message *message, const mqtt5__property *);

    BrokerSettings m_settings;
    QByteArray m_clientId;
    QByteArray m_willTopic;
    QByteArray m_willPayload;
    QList<QByteArray> m_subscriptions;
    mosquitto *m_handle = nullptr;
    std::unique_ptr<QSocketNotifier> m_readNotifier;
    std::unique_ptr<QSocketNotifier> m_writeNotifier;
    QTimer m_tick;
    QTimer m_retry;
    std::shared_ptr<ConnectAttempt> m_attempt;
    Session m_session = Session::Clean;
    int m_mostInFlight = 0;
    int m_largestPacket = 0;
    int m_retrySeconds = 1;
    bool m_connected = false;
    bool m_closing = false;
    bool m_listening = true;
    // Why the broker refused the last login or TLS failed, told when the connection ends.
    QString m_refusal;
    BrokerTrouble m_refusalKind = BrokerTrouble::Unreachable;
};

} // namespace station
