#include "brokerclient.h"

#include <QFile>
#include <QSocketNotifier>

#include <mosquitto.h>
#include <mqtt_protocol.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace station {

namespace {

constexpr int KeepAliveSeconds = 15;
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
    return QString::fromUtf8(mosquitto_strerror(result));
}

BrokerTrouble refusalKind(int reason)
{
    return reason == MQTT_RC_BAD_USERNAME_OR_PASSWORD || reason == MQTT_RC_NOT_AUTHORIZED || reason == MQTT_RC_BANNED
            || reason == MQTT_RC_BAD_AUTHENTICATION_METHOD
        ? BrokerTrouble::LoginRefused
        : BrokerTrouble::Unreachable;
}

} // namespace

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
        mosquitto_disconnect(m_handle);
        mosquitto_loop_write(m_handle, PacketsPerTurn);
    }
    tearDown();
}

void BrokerClient::connectNow()
{
    tearDown();
    m_refusal.clear();
    m_handle = mosquitto_new(m_clientId.constData(), true, this);
    if (!m_handle) {
        lose(QStringLiteral("the client cannot be made: out of memory"));
        return;
    }
    mosquitto_int_option(m_handle, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V5);
    mosquitto_int_option(m_handle, MOSQ_OPT_TCP_NODELAY, 1);
    mosquitto_connect_v5_callback_set(m_handle, &BrokerClient::onConnect);
    mosquitto_publish_v5_callback_set(m_handle, &BrokerClient::onPublish);
    mosquitto_message_v5_callback_set(m_handle, &BrokerClient::onMessage);
    mosquitto_log_callback_set(m_handle, [](mosquitto *, void *self, int level, const char *text) {
        // TLS failures are only said in the library's log. It is listened to until the broker
        // takes the connection: with a listener the library writes a line for every packet.
        auto *client = static_cast<BrokerClient *>(self);
        if (level == MOSQ_LOG_ERR && client->m_refusal.isEmpty()) {
            client->m_refusal = QString::fromUtf8(text);
            client->m_refusalKind = BrokerTrouble::Unreachable;
        }
    });
    if (!m_settings.user.isEmpty()) {
        const QByteArray user = m_settings.user.toUtf8();
        const QByteArray password = m_settings.password.toUtf8();
        mosquitto_username_pw_set(m_handle, user.constData(), password.isEmpty() ? nullptr : password.constData());
    }
    if (!m_willTopic.isEmpty())
        mosquitto_will_set_v5(m_handle, m_willTopic.constData(), int(m_willPayload.size()), m_willPayload.constData(),
                              1, true, nullptr);
    if (m_settings.address.transport == Transport::Tls) {
        int result = MOSQ_ERR_SUCCESS;
        if (m_settings.caFile.isEmpty()) {
            result = mosquitto_int_option(m_handle, MOSQ_OPT_TLS_USE_OS_CERTS, 1);
        } else {
            const QByteArray caFile = QFile::encodeName(m_settings.caFile);
            result = mosquitto_tls_set(m_handle, caFile.constData(), nullptr, nullptr, nullptr, nullptr);
        }
        // The server's name is checked against its certificate: tls_insecure stays off.
        if (result != MOSQ_ERR_SUCCESS) {
            lose(QStringLiteral("TLS cannot be set up: %1").arg(errorText(result)));
            return;
        }
    }
    const QByteArray host = m_settings.address.host.toUtf8();
    const int result = mosquitto_connect_async(m_handle, host.constData(), m_settings.address.port, KeepAliveSeconds);
    if (result != MOSQ_ERR_SUCCESS) {
        lose(errorText(result));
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
    afterLoop(mosquitto_loop_read(m_handle, PacketsPerTurn));
}

void BrokerClient::onWritable()
{
    afterLoop(mosquitto_loop_write(m_handle, PacketsPerTurn));
}

void BrokerClient::onTick()
{
    afterLoop(mosquitto_loop_misc(m_handle));
}

void BrokerClient::afterLoop(int result)
{
    if (!m_handle)
        return; // a callback closed the connection
    if (result != MOSQ_ERR_SUCCESS) {
        lose(result == MOSQ_ERR_CONN_LOST ? QStringLiteral("the broker closed the connection") : errorText(result));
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
