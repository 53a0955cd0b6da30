#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

namespace station::test {

// What a broker is to check at the door and where it listens.
struct BrokerSetup
{
    // user -> password; none: anyone may connect.
    QList<std::pair<QString, QString>> users;
    // Lines of the access list (user NAME, topic write station/NAME/#, ...); none: all may write.
    QStringList acl;
    // A TLS listener with a certificate made for the given name, signed by a CA of the test's own.
    QString tlsName;
};

// A real mosquitto on 127.0.0.1 on a free port, with its own configuration in a folder of its own.
// Stopped and started again it keeps the port and, from its persistence file, the sessions.
class BrokerProcess
{
public:
    BrokerProcess() = default;
    BrokerProcess(const BrokerProcess &) = delete;
    BrokerProcess &operator=(const BrokerProcess &) = delete;
    ~BrokerProcess();

    // False with the reason in failure() when it did not come up listening.
    bool start(const BrokerSetup &setup = {});
    bool restart();
    void stop();
    // Ends it at once, as a crash would.
    void kill();
    // Holds it still, as a broker that hangs: connections stay open and nothing is answered.
    void freeze();
    void thaw();

    int port() const { return m_port; }
    QString url() const;
    // The CA's certificate, for a TLS broker.
    QString caFile() const { return m_dir.filePath(QStringLiteral("ca.crt")); }
    QString folder() const { return m_dir.path(); }
    QString failure() const { return m_failure; }
    // What the broker logged, to tell why a test failed.
    QString log() const;

private:
    bool makeCertificates(const QString &name);
    bool launch();
    // The lines of its log that say it came up listening, one a launch.
    qsizetype runningLines() const;

    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
    bool m_tls = false;
    QString m_failure;
};

// A mosquitto_sub that keeps every message of the pattern, "R TOPIC PAYLOAD" a line, R 1 for a
// retained message and 0 for a live one.
class BrokerWatcher
{
public:
    BrokerWatcher() = default;
    BrokerWatcher(const BrokerWatcher &) = delete;
    BrokerWatcher &operator=(const BrokerWatcher &) = delete;
    ~BrokerWatcher();

    // clientId: a session the broker keeps while the watcher is away, so that nothing is missed.
    bool start(const BrokerProcess &broker, const QString &pattern, const QString &clientId = {});
    // The lines so far; waits until predicate holds on them or the time has passed.
    QStringList waitFor(const std::function<bool(const QStringList &)> &predicate, int waitMs = 10000);
    QStringList lines();
    void stop();

private:
    QProcess m_process;
    QByteArray m_partial;
    QStringList m_lines;
};

// A free TCP port on 127.0.0.1 at the moment of asking.
int freePort();

} // namespace station::test
