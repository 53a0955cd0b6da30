#include "brokerprocess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <algorithm>

#include <csignal>
#include <pwd.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace station::test {

namespace {

constexpr int PortAttempts = 5;

bool run(const QString &program, const QStringList &arguments, QString &failure)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        failure = QStringLiteral("%1 %2 failed: %3").arg(program, arguments.join(QLatin1Char(' ')),
                                                          QString::fromLocal8Bit(process.readAll()));
        return false;
    }
    return true;
}

bool writeFile(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

// A broker or watcher left behind by a test that crashed would hold its output open for ever.
void endWithTheTest(QProcess &process)
{
    process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

} // namespace

int freePort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

BrokerProcess::~BrokerProcess()
{
    stop();
}

QString BrokerProcess::url() const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(m_tls ? "mqtts" : "mqtt").arg(m_port);
}

bool BrokerProcess::start(const BrokerSetup &setup)
{
    stop();
    m_tls = !setup.tlsName.isEmpty();
    // Run by root, mosquitto would change to its own user, who may not write this folder.
    const QByteArray user = getpwuid(geteuid())->pw_name;
    QByteArray config = "user " + user + "\n"
                        "per_listener_settings false\n"
                        "persistence true\n"
                        // A watcher must see every message of a burst, not the broker's default thousand;
                        // 0 ("no limit") would make mosquitto 2.0 drop a client after any refused message.
                        "max_queued_messages 100000\n"
                        "persistence_location " + m_dir.path().toUtf8() + "/\n"
                        "log_type all\n"
                        "log_dest file " + m_dir.filePath(QStringLiteral("mosquitto.log")).toUtf8() + "\n";
    // The listener's own settings follow it.
    QByteArray listenerSettings;
    if (m_tls) {
        if (!makeCertificates(setup.tlsName))
            return false;
        listenerSettings += "cafile " + caFile().toUtf8() + "\ncertfile " + m_dir.filePath(QStringLiteral("server.crt")).toUtf8()
            + "\nkeyfile " + m_dir.filePath(QStringLiteral("server.key")).toUtf8() + "\n";
    }
    if (setup.users.isEmpty()) {
        listenerSettings += "allow_anonymous true\n";
    } else {
        const QString passwords = m_dir.filePath(QStringLiteral("passwords"));
        writeFile(passwords, {});
        for (const auto &[user, password] : setup.users) {
            if (!run(QStringLiteral("mosquitto_passwd"), {QStringLiteral("-b"), passwords, user, password}, m_failure))
                return false;
        }
        listenerSettings += "allow_anonymous false\npassword_file " + passwords.toUtf8() + "\n";
    }
    if (!setup.acl.isEmpty()) {
        const QString acl = m_dir.filePath(QStringLiteral("acl"));
        writeFile(acl, setup.acl.join(QLatin1Char('\n')).toUtf8() + "\n");
        listenerSettings += "acl_file " + acl.toUtf8() + "\n";
    }
    // A port found free may be taken by another test before the broker binds it: then another.
    for (int attempt = 0; attempt < PortAttempts; ++attempt) {
        m_port = freePort();
        writeFile(m_dir.filePath(QStringLiteral("mosquitto.conf")),
                  config + "listener " + QByteArray::number(m_port) + " 127.0.0.1\n" + listenerSettings);
        if (launch())
            return true;
        if (!log().contains(QLatin1String("Address already in use")))
            return false;
    }
    return false;
}

bool BrokerProcess::makeCertificates(const QString &name)
{
    const QString ca = caFile();
    const QString caKey = m_dir.filePath(QStringLiteral("ca.key"));
    const QString key = m_dir.filePath(QStringLiteral("server.key"));
    const QString request = m_dir.filePath(QStringLiteral("server.csr"));
    const QString certificate = m_dir.filePath(QStringLiteral("server.crt"));
    const QString extensions = m_dir.filePath(QStringLiteral("server.ext"));
    writeFile(extensions, "subjectAltName=DNS:" + name.toUtf8() + "\n");
    const QString openssl = QStringLiteral("openssl");
    return run(openssl, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=Test class CA",
                         "-keyout", caKey, "-out", ca}, m_failure)
        && run(openssl, {"req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=" + name, "-keyout", key, "-out", request},
               m_failure)
        && run(openssl, {"x509", "-req", "-in", request, "-CA", ca, "-CAkey", caKey, "-CAcreateserial", "-days", "2",
                         "-extfile", extensions, "-out", certificate}, m_failure);
}

bool BrokerProcess::launch()
{
    const qsizetype launchesBefore = runningLines();
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    endWithTheTest(m_process);
    m_process.start(QStringLiteral("mosquitto"), {QStringLiteral("-c"), m_dir.filePath(QStringLiteral("mosquitto.conf"))});
    if (!m_process.waitForStarted(5000)) {
        m_failure = QStringLiteral("mosquitto does not start: %1 (Debian package mosquitto)").arg(m_process.errorString());
        return false;
    }
    // Its own log says it listens: whatever answers on the port may be another test's broker.
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
        if (runningLines() == launchesBefore) {
            m_process.waitForFinished(20);
            continue;
        }
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, quint16(m_port));
        if (probe.waitForConnected(200))
            return true;
        QThread::msleep(20);
    }
    m_failure = QStringLiteral("mosquitto does not listen on port %1").arg(m_port);
    return false;
}

qsizetype BrokerProcess::runningLines() const
{
    static const QRegularExpression running(QStringLiteral("^\\d+: mosquitto version \\S+ running$"),
                                            QRegularExpression::MultilineOption);
    return log().count(running);
}


QString BrokerProcess::log() const
{
    QFile file(m_dir.filePath(QStringLiteral("mosquitto.log")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool BrokerProcess::restart()
{
    stop();
    return launch();
}

void BrokerProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    thaw();
    m_process.terminate();
    if (!m_process.waitForFinished(5000))
        kill();
}

void BrokerProcess::freeze()
{
    if (m_process.state() != QProcess::NotRunning)
        ::kill(pid_t(m_process.processId()), SIGSTOP);
}

void BrokerProcess::thaw()
{
    if (m_process.state() != QProcess::NotRunning)
        ::kill(pid_t(m_process.processId()), SIGCONT);
}

void BrokerProcess::kill()
{
    m_process.kill();
    m_process.waitForFinished(5000);
}

BrokerWatcher::~BrokerWatcher()
{
    stop();
}

bool BrokerWatcher::start(const BrokerProcess &broker, const QString &pattern, const QString &clientId)
{
    const QString port = QString::number(broker.port());
    QStringList arguments{"-h", "127.0.0.1", "-p", port, "-t", pattern, "-t", "watcher/probe", "-q", "1",
                          "-F", "%r %t %p"};
    if (!clientId.isEmpty())
        arguments << "-c" << "-i" << clientId;
    endWithTheTest(m_process);
    m_process.start(QStringLiteral("mosquitto_sub"), arguments);
    if (!m_process.waitForStarted(5000))
        return false;
    // Subscribed once it sees a probe of its own.
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        QProcess::execute(QStringLiteral("mosquitto_pub"), {"-h", "127.0.0.1", "-p", port, "-t", "watcher/probe",
                                                            "-m", "x", "-q", "1"});
        m_process.waitForReadyRead(300);
        lines();
        if (std::any_of(m_lines.begin(), m_lines.end(), [](const QString &line) { return line.contains("watcher/probe"); }))
            return true;
    }
    return false;
}

QStringList BrokerWatcher::lines()
{
    m_partial += m_process.readAllStandardOutput();
    qsizetype newline = 0;
    while ((newline = m_partial.indexOf('\n')) >= 0) {
        m_lines << QString::fromUtf8(m_partial.left(newline));
        m_partial.remove(0, newline + 1);
    }
    QStringList messages;
    for (const QString &line : std::as_const(m_lines)) {
        if (!line.contains(QLatin1String(" watcher/probe ")))
            messages << line;
    }
    return messages;
}

QStringList BrokerWatcher::waitFor(const std::function<bool(const QStringList &)> &predicate, int waitMs)
{
    const QDeadlineTimer deadline(waitMs);
    while (!predicate(lines()) && !deadline.hasExpired()) {
        m_process.waitForReadyRead(50);
        QCoreApplication::processEvents();
    }
    return lines();
}

void BrokerWatcher::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    m_process.waitForFinished(3000);
}

} // namespace station::test
