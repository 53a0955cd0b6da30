#include "stationpublisher.h"

#include "publishingrun.h"

#include <cstdio>

namespace station {

StationPublisher::StationPublisher(BrokerSettings settings, StationIdentity identity, Discovery discovery)
    : m_identity(identity), m_url(settings.address.url()), m_readingTopic(classTopic(identity, TopicKind::Reading)),
      m_eventTopic(classTopic(identity, TopicKind::Event)),
      m_run(new PublishingRun(std::move(settings), identity,
                              discovery == Discovery::On ? discoveryMessages(identity) : QList<OutgoingMessage>()))
{
    m_thread.setObjectName(QStringLiteral("broker"));
    m_run->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_run, &QObject::deleteLater);
    QObject::connect(m_run, &PublishingRun::trouble, &m_here,
                     [this](BrokerTrouble kind, const QString &why) { tellTrouble(kind, why); });
    QObject::connect(m_run, &PublishingRun::handedIn, &m_here, [this](Delivery delivery) {
        if (m_handedIn)
            m_handedIn(delivery);
    });
}

StationPublisher::~StationPublisher()
{
    finish(0);
}

void StationPublisher::followLessons(std::function<void(const QByteArray &)> listener)
{
    m_lessonListener = std::move(listener);
    m_run->followLessons();
    QObject::connect(m_run, &PublishingRun::lessonMessage, &m_here, [this](const QByteArray &payload) {
        if (m_lessonListener)
            m_lessonListener(payload);
    });
}

void StationPublisher::handIn(const QByteArray &payload, std::function<void(Delivery)> done)
{
    if (m_finished)
        return;
    m_handedIn = std::move(done);
    QMetaObject::invokeMethod(m_run, [run = m_run, payload] { run->handIn(payload); }, Qt::QueuedConnection);
}

void StationPublisher::start()
{
    m_thread.start();
    QMetaObject::invokeMethod(m_run, &PublishingRun::begin, Qt::QueuedConnection);
}

void StationPublisher::reading(const MessageFields &fields)
{
    send(TopicKind::Reading, fields);
}

void StationPublisher::event(const MessageFields &fields)
{
    send(TopicKind::Event, fields);
}

void StationPublisher::send(TopicKind kind, const MessageFields &fields)
{
    if (m_finished)
        return;
    if (m_portSource) {
        if (QString port = m_portSource(); port != m_port) {
            m_port = port;
            QMetaObject::invokeMethod(m_run, [run = m_run, port] { run->setPort(port); }, Qt::QueuedConnection);
        }
    }
    if (m_run->handOver().give({kind == TopicKind::Reading ? m_readingTopic : m_eventTopic,
                                numberedPayload(++m_sequence, fields)}))
        QMetaObject::invokeMethod(m_run, &PublishingRun::gather, Qt::QueuedConnection);
}

void StationPublisher::tellTrouble(BrokerTrouble kind, const QString &why)
{
    if (m_told.contains(int(kind)))
        return;
    m_told.insert(int(kind));
    std::fprintf(stderr, "%s: the broker %s: %s; measuring goes on%s\n", qPrintable(m_identity.program),
                 qPrintable(m_url), qPrintable(why),
                 kind == BrokerTrouble::TopicDenied ? "" : ", the messages wait and the program connects again");
    std::fflush(stderr);
    if (m_alert)
        m_alert(kind, why);
}

QString StationPublisher::finish(int waitMs)
{
    if (m_finished)
        return m_summary;
    m_finished = true;
    PublishTally tally;
    if (m_thread.isRunning()) {
        QMetaObject::invokeMethod(
            m_run, [this, waitMs] { return m_run->end(waitMs); }, Qt::BlockingQueuedConnection, &tally);
        m_thread.quit();
        m_thread.wait();
    } else {
        delete m_run;
    }
    m_run = nullptr;
    m_summary = QStringLiteral("%1 messages sent to %2, %3 dropped").arg(tally.sent).arg(m_url).arg(tally.dropped);
    if (tally.refused > 0)
        m_summary += QStringLiteral(", %1 refused by the broker").arg(tally.refused);
    if (tally.unsent > 0)
        m_summary += QStringLiteral(", %1 unsent at the end").arg(tally.unsent);
    return m_summary;
}

} // namespace station
