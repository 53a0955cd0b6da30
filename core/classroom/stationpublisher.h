#pragma once

#include "brokerclient.h"
#include "classfeed.h"
#include "classtopics.h"
#include "discovery.h"

#include <QObject>
#include <QSet>
#include <QThread>

#include <functional>

namespace station {

class PublishingRun;

// A program's messages to the class. The broker is talked to from a thread of its own, so that
// neither a name lookup nor a slow network ever holds up a pass: a pass only hands its message over.
class StationPublisher final : public ClassFeed
{
public:
    StationPublisher(BrokerSettings settings, StationIdentity identity, Discovery discovery = Discovery::Off);
    ~StationPublisher() override;
    StationPublisher(const StationPublisher &) = delete;
    StationPublisher &operator=(const StationPublisher &) = delete;

    QString brokerUrl() const { return m_url; }
    QString stationName() const { return m_identity.station; }
    void start();
    // Where the port the program uses is found, checked before each message.
    void setPortSource(std::function<QString()> source) { m_portSource = std::move(source); }
    // Told once for each kind of trouble, in the thread that made the publisher.
    void setTroubleAlert(std::function<void(BrokerTrouble, const QString &)> alert) { m_alert = std::move(alert); }

    // Before start(): the lesson the teacher sends goes to listener, in the thread that made the
    // publisher, as it came.
    void followLessons(std::function<void(const QByteArray &)> listener);
    // The hand-in's message (handinmessage.h) to the class; done is told, in this thread, whether
    // the broker took it.
    void handIn(const QByteArray &payload, std::function<void(Delivery)> done);

    void reading(const MessageFields &fields) override;
    void event(const MessageFields &fields) override;

    // Publishes the offline state, gives the broker up to waitMs for what waits, and says what
    // became of the messages: "1200 messages sent to mqtt://host:1883, 0 dropped".
    QString finish(int waitMs = 3000);

private:
    void send(TopicKind kind, const MessageFields &fields);
    void tellTrouble(BrokerTrouble kind, const QString &why);

    StationIdentity m_identity;
    QString m_url;
    QByteArray m_readingTopic;
    QByteArray m_eventTopic;
    QThread m_thread;
    PublishingRun *m_run;
    QObject m_here; // receives the run's signals in this thread
    qint64 m_sequence = 0;
    QString m_port;
    std::function<QString()> m_portSource;
    std::function<void(BrokerTrouble, const QString &)> m_alert;
    std::function<void(const QByteArray &)> m_lessonListener;
    std::function<void(Delivery)> m_handedIn;
    QSet<int> m_told; // BrokerTrouble kinds
    bool m_finished = false;
    QString m_summary;
};

} // namespace station
