#include "brokerclient.h"

#include <QFile>
#include <QSocketNotifier>

#include <mosquitto.h>
#include <mqtt_protocol.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

namespace station {

namespace {

constexpr int KeepAliveSeconds = 15;
// How long the broker keeps a session whose client went without a goodbye.
constexpr int KeptSessionSeconds = 3600;
constexpr int LongestRetrySeconds = 30;
// Enough for a pass's message to leave with the next write, few enough that a loop's turn stays short.
constexpr int PacketsPerTurn = 50;

void initialiseLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

QString errorText(int result)
{
    if (result == MOSQ_ERR_ERRNO)
        return QString::fromLocal8Bit(std::strerror(errno));
    const QString text = QString::fromUtf8(mosquitto_strerror(result));
    return text == QLatin1String("Unknown error.") ? QStringLiteral("libmosquitto's error %1").arg(result) : text;
}

// TLS failures are only said in the library's log, which is listened to until the broker takes
// the connection: with a listener the library writes a line for every packet.
void keepFirstError(QString &refusal, BrokerTrouble &kind, int level, const char *text)
{
    if (level == MOSQ_LOG_ERR && refusal.isEmpty()) {
        refusal = QString::fromUtf8(text);
        kind = BrokerTrouble::Unreachable;
    }
}

BrokerTrouble refusalKind(int reason)
{
    return reason == MQTT_RC_BAD_USERNAME_OR_PASSWORD || reason == MQTT_RC_NOT_AUTHORIZED || reason == MQTT_RC_BANNED
            || reason == MQTT_RC_BAD_AUTHENTICATION_METHOD
        ? BrokerTrouble::LoginRefused
        : BrokerTrouble::Unreachable;
}

} // namespace

// One connection's name lookup and connect, on a thread of its own: a slow name server or an
// address that does not answer never holds the client's thread. The thread has the handle until
// it is done; when the client gave the attempt up meanwhile, the thread destroys the handle.
struct ConnectAttempt
{
    std::mutex mutex;
    BrokerClient *client = nullptr; // none: given up
    mosquitto *handle = nullptr;
    bool done = false;
    int result = MOSQ_ERR_UNKNOWN;
    int error = 0; // errno
    QString refusal; // the library's first error while connecting
    BrokerTrouble refusalKind = BrokerTrouble::Unreachable;
};

BrokerClient::BrokerClient(BrokerSettings settings, QString clientId, QObject *parent)
    : QObject(parent), m_settings(std::move(settings)), m_clientId(clientId.toUtf8()), m_tick(this), m_retry(this)
{
    initialiseLibrary();
    m_tick.setInterval(1000);
    connect(&m_tick, &QTimer::timeout, this, &BrokerClient::onTick);
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &BrokerClient::connectNow);
}

BrokerClient::~BrokerClient()
{
    tearDown();
}

void BrokerClient::setWill(const QByteArray &topic, const QByteArray &payload)
{
    m_willTopic = topic;
    m_willPayload = payload;
}

void BrokerClient::addSubscription(const QByteArray &pattern)
{
    m_subscriptions.append(pattern);
}

void BrokerClient::start()
{
    m_closing = false;
    connectNow();
}

int BrokerClient::publish(const QByteArray &topic, const QByteArray &payload, Retain retain)
{
    if (!m_connected)
        return 0;
    int id = 0;
    const int result = mosquitto_publish_v5(m_handle, &id, topic.constData(), int(payload.size()), payload.constData(),
                                            1, retain == Retain::Yes, nullptr);
    if (result != MOSQ_ERR_SUCCESS) {
        lose(errorText(result));
        return 0;
    }
    updateNotifiers();
    return id;
}

void BrokerClient::setListening(bool listening)
{
    m_listening = listening;
    if (m_readNotifier)
        m_readNotifier->setEnabled(listening);
}

void BrokerClient::turn()
{
    if (m_handle)
        onReadable();
}

void BrokerClient::setWritesGathered(bool gathered)
{
    if (!m_connected)
        return;
    const int on = gathered ? 1 : 0;
    setsockopt(mosquitto_socket(m_handle), IPPROTO_TCP, TCP_CORK, &on, sizeof on);
}

void BrokerClient::closeConnection()
{
    m_closing = true;
    m_retry.stop();
    if (m_handle && m_connected) {
        // Said goodbye, the client has no more use for its session.
        mosquitto_property *properties = nullptr;
        if (m_session == Session::Kept)
            mosquitto_property_add_int32(&properties, MQTT_PROP_SESSION_EXPIRY_INTERVAL, 0);
        mosquitto_disconnect_v5(m_handle, MQTT_RC_NORMAL_DISCONNECTION, properties);
        mosquitto_property_free_all(&properties);
        mosquitto_loop_write(m_handle, PacketsPerTurn);
    }
    tearDown();
}

void BrokerClient::connectNow()
{
    tearDown();
    m_refusal.clear();
    auto attempt = std::make_shared<ConnectAttempt>();
    mosquitto *handle = mosquitto_new(m_clientId.constData(), m_session == Session::Clean, attempt.get());
    if (!handle) {
        lose(QStringLiteral("the client cannot be made: out of memory"));
        return;
    }
    attempt->client = this;
    attempt->handle = handle;
    mosquitto_int_option(handle, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V5);
    mosquitto_int_option(handle, MOSQ_OPT_TCP_NODELAY, 1);
    if (m_mostInFlight > 0)
        mosquitto_int_option(handle, MOSQ_OPT_SEND_MAXIMUM, m_mostInFlight);
    mosquitto_connect_v5_callback_set(handle, &BrokerClient::onConnect);
    mosquitto_publish_v5_callback_set(handle, &BrokerClient::onPublish);
    mosquitto_message_v5_callback_set(handle, &BrokerClient::onMessage);
    mosquitto_log_callback_set(handle, [](mosquitto *, void *self, int level, const char *text) {
        auto *connecting = static_cast<ConnectAttempt *>(self);
        keepFirstError(connecting->refusal, connecting->refusalKind, level, text);
    });
    if (!m_settings.user.isEmpty()) {
        const QByteArray user = m_settings.user.toUtf8();
        const QByteArray password = m_settings.password.toUtf8();
        mosquitto_username_pw_set(handle, user.constData(), password.isEmpty() ? nullptr : password.constData());
    }
    if (!m_willTopic.isEmpty())
        mosquitto_will_set_v5(handle, m_willTopic.constData(), int(m_willPayload.size()), m_willPayload.constData(),
                              1, true, nullptr);
    if (m_settings.address.transport == Transport::Tls) {
        int result = MOSQ_ERR_SUCCESS;
        if (m_settings.caFile.isEmpty()) {
            result = mosquitto_int_option(handle, MOSQ_OPT_TLS_USE_OS_CERTS, 1);
        } else {
            const QByteArray caFile = QFile::encodeName(m_settings.caFile);
            result = mosquitto_tls_set(handle, caFile.constData(), nullptr, nullptr, nullptr, nullptr);
        }
        // The server's name is checked against its certificate: tls_insecure stays off.
        if (result != MOSQ_ERR_SUCCESS) {
            mosquitto_destroy(handle);
            lose(QStringLiteral("TLS cannot be set up: %1").arg(errorText(result)));
            return;
        }
    }
    mosquitto_property *properties = nullptr;
    if (m_session == Session::Kept)
        mosquitto_property_add_int32(&properties, MQTT_PROP_SESSION_EXPIRY_INTERVAL, KeptSessionSeconds);
    if (m_largestPacket > 0)
        mosquitto_property_add_int32(&properties, MQTT_PROP_MAXIMUM_PACKET_SIZE, uint32_t(m_largestPacket));
    m_attempt = attempt;
    // The blocking connect tries every address of the name in turn (::1 and 127.0.0.1 for
    // localhost); the asynchronous one would give up with the first.
    std::thread([attempt, host = m_settings.address.host.toUtf8(), port = m_settings.address.port, properties]() mutable {
        const int result = mosquitto_connect_bind_v5(attempt->handle, host.constData(), port, KeepAliveSeconds, nullptr,
                                                     properties);
        const int error = errno;
        mosquitto_property_free_all(&properties);
        const std::lock_guard lock(attempt->mutex);
        attempt->done = true;
        attempt->result = result;
        attempt->error = error;
        if (!attempt->client) {
            mosquitto_destroy(attempt->handle);
            return;
        }
        QMetaObject::invokeMethod(attempt->client, &BrokerClient::connectDone, Qt::QueuedConnection);
    }).detach();
    // Also looked for at every tick: a posted call waits while an event handler that came
    // before it runs a loop of its own (a program's end waiting for the connection).
    m_tick.start();
}

void BrokerClient::connectDone()
{
    if (!m_attempt)
        return; // taken at a tick, or given up meanwhile: the handle went with it
    const std::shared_ptr<ConnectAttempt> attempt = m_attempt;
    {
        const std::lock_guard lock(attempt->mutex);
        if (!attempt->done)
            return;
    }
    const int result = attempt->result;
    const int error = attempt->error;
    m_attempt.reset();
    m_handle = attempt->handle;
    m_refusal = attempt->refusal;
    m_refusalKind = attempt->refusalKind;
    mosquitto_user_data_set(m_handle, this);
    mosquitto_log_callback_set(m_handle, [](mosquitto *, void *self, int level, const char *text) {
        auto *client = static_cast<BrokerClient *>(self);
        keepFirstError(client->m_refusal, client->m_refusalKind, level, text);
    });
    if (result != MOSQ_ERR_SUCCESS) {
        errno = error;
        lose(failureText(result));
        return;
    }
    const int socket = mosquitto_socket(m_handle);
    m_readNotifier = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Read);
    m_readNotifier->setEnabled(m_listening);
    connect(m_readNotifier.get(), &QSocketNotifier::activated, this, &BrokerClient::onReadable);
    m_writeNotifier = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Write);
    connect(m_writeNotifier.get(), &QSocketNotifier::activated, this, &BrokerClient::onWritable);
    updateNotifiers();
    m_tick.start();
}

QString BrokerClient::failureText(int result) const
{
    switch (result) {
    case MOSQ_ERR_EAI:
        return QStringLiteral("the name %1 cannot be looked up").arg(m_settings.address.host);
    case MOSQ_ERR_CONN_LOST:
        return QStringLiteral("the broker closed the connection");
    case MOSQ_ERR_KEEPALIVE:
        return m_connected ? QStringLiteral("the broker stopped answering (keep-alive of %1 s)").arg(KeepAliveSeconds)
                           : QStringLiteral("the broker did not answer the connection within the %1 s keep-alive")
                                 .arg(KeepAliveSeconds);
    default:
        return errorText(result);
    }
}

void BrokerClient::lose(const QString &why)
{
    const bool wasConnected = m_connected;
    const QString refusal = m_refusal;
    tearDown();
    if (wasConnected)
        emit disconnected();
    if (m_closing)
        return;
    if (!refusal.isEmpty())
        emit trouble(m_refusalKind, refusal);
    else
        emit trouble(BrokerTrouble::Unreachable, why);
    m_retry.start(m_retrySeconds * 1000);
    m_retrySeconds = std::min(m_retrySeconds * 2, LongestRetrySeconds);
}

void BrokerClient::tearDown()
{
    m_tick.stop();
    m_readNotifier.reset();
    m_writeNotifier.reset();
    m_connected = false;
    if (m_attempt) {
        const std::lock_guard lock(m_attempt->mutex);
        if (m_attempt->done)
            mosquitto_destroy(m_attempt->handle);
        else
            m_attempt->client = nullptr;
        m_attempt.reset();
    }
    if (m_handle) {
        mosquitto_destroy(m_handle);
        m_handle = nullptr;
    }
}

void BrokerClient::updateNotifiers()
{
    if (m_writeNotifier)
        m_writeNotifier->setEnabled(mosquitto_want_write(m_handle));
}

void BrokerClient::onReadable()
{
    // The library reads one packet a call. What else has come is taken in the same turn of the
    // event loop, so that what follows messages (a record's rows) can be done once for them all.
    for (int taken = 1;; ++taken) {
        const int result = mosquitto_loop_read(m_handle, PacketsPerTurn);
        if (!m_handle || result != MOSQ_ERR_SUCCESS || taken == PacketsPerTurn) {
            afterLoop(result);
            return;
        }
        int waiting = 0;
        if (::ioctl(mosquitto_socket(m_handle), FIONREAD, &waiting) != 0 || waiting == 0)
            break;
    }
    updateNotifiers();
}

void BrokerClient::onWritable()
{
    afterLoop(mosquitto_loop_write(m_handle, PacketsPerTurn));
}

void BrokerClient::onTick()
{
    if (m_attempt)
        connectDone();
    else if (m_handle)
        afterLoop(mosquitto_loop_misc(m_handle));
}

void BrokerClient::afterLoop(int result)
{
    if (!m_handle)
        return; // a callback closed the connection
    if (result != MOSQ_ERR_SUCCESS) {
        lose(failureText(result));
        return;
    }
    updateNotifiers();
}

void BrokerClient::onConnect(mosquitto *handle, void *self, int reason, int, const mqtt5__property *)
{
    auto *client = static_cast<BrokerClient *>(self);
    if (reason != MQTT_RC_SUCCESS) {
        client->m_refusalKind = refusalKind(reason);
        client->m_refusal = QStringLiteral("the broker refused the connection: %1")
                                .arg(QString::fromUtf8(mosquitto_reason_string(reason)));
        return;
    }
    client->m_refusal.clear();
    mosquitto_log_callback_set(handle, nullptr);
    client->m_connected = true;
    client->m_retrySeconds = 1;
    for (const QByteArray &pattern : std::as_const(client->m_subscriptions))
        mosquitto_subscribe_v5(handle, nullptr, pattern.constData(), 1, 0, nullptr);
    emit client->connected();
}

void BrokerClient::onPublish(mosquitto *, void *self, int messageId, int reason, const mqtt5__property *)
{
    auto *client = static_cast<BrokerClient *>(self);
    if (reason >= MQTT_RC_UNSPECIFIED) {
        emit client->trouble(BrokerTrouble::TopicDenied, QString::fromUtf8(mosquitto_reason_string(reason)));
        emit client->delivered(messageId, Delivery::Refused);
        return;
    }
    emit client->delivered(messageId, Delivery::Accepted);
}

void BrokerClient::onMessage(mosquitto *, void *self, const mosquitto_message *message, const mqtt5__property *)
{
    auto *client = static_cast<BrokerClient *>(self);
    emit client->messageArrived(QByteArray(message->topic),
                                QByteArray(static_cast<const char *>(message->payload), message->payloadlen),
                                message->retain ? Retain::Yes : Retain::No);
}

} // namespace station
