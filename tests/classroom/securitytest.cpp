#include "publishedwindow.h"

#include "classnotice.h"
#include "rt2047window.h"

#include <QApplication>
#include <QMessageBox>

#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

using namespace station;
using namespace station::test;

namespace {

enum class Outcome { Online, LoginRefused, Unreachable };
enum class Fault { Frozen, FrozenOnceConnected, Stopped, UnknownName };

const QString Station = QStringLiteral("banco-7");
const QString StateTopic = QStringLiteral("station/banco-7/rt2047/state");

} // namespace

class SecurityTest : public QObject
{
    Q_OBJECT

private slots:
    void loginAndTls_data();
    void loginAndTls();
    void aStationMayNotPublishUnderAnothersName();
    void brokerFaultsToldAsWhatTheyAre_data();
    void brokerFaultsToldAsWhatTheyAre();
    void troubleIsOneNoticeThatDoesNotStopTheWindow();
};

void SecurityTest::loginAndTls_data()
{
    QTest::addColumn<QString>("certificateName"); // none: no TLS
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("ownCa");
    QTest::addColumn<Outcome>("outcome");
    QTest::newRow("plain, right password") << "" << "127.0.0.1" << "giusta" << true << Outcome::Online;
    QTest::newRow("plain, wrong password") << "" << "127.0.0.1" << "sbagliata" << true << Outcome::LoginRefused;
    // Every address of the name is tried: ::1 first where the hosts file says so, then 127.0.0.1.
    QTest::newRow("plain, by the name localhost") << "" << "localhost" << "giusta" << true << Outcome::Online;
    QTest::newRow("TLS, the lab's CA, its name") << "localhost" << "localhost" << "giusta" << true << Outcome::Online;
    QTest::newRow("TLS, wrong password") << "localhost" << "localhost" << "sbagliata" << true << Outcome::LoginRefused;
    QTest::newRow("TLS, a certificate for another name") << "altrove.example" << "localhost" << "giusta" << true
                                                         << Outcome::Unreachable;
    QTest::newRow("TLS, the system's CAs do not know the lab's") << "localhost" << "localhost" << "giusta" << false
                                                                 << Outcome::Unreachable;
}

void SecurityTest::loginAndTls()
{
    QFETCH(QString, certificateName);
    QFETCH(QString, host);
    QFETCH(QString, password);
    QFETCH(bool, ownCa);
    QFETCH(Outcome, outcome);
    BrokerProcess broker;
    QVERIFY2(broker.start(BrokerSetup{{{"alice", "giusta"}}, {}, certificateName}), qPrintable(broker.failure()));
    BrokerSettings settings;
    QString why;
    const QString scheme = certificateName.isEmpty() ? "mqtt" : "mqtts";
    settings.address = *parseBrokerUrl(QStringLiteral("%1://%2:%3").arg(scheme, host).arg(broker.port()), why);
    settings.user = QStringLiteral("alice");
    settings.password = password;
    if (ownCa && !certificateName.isEmpty())
        settings.caFile = broker.caFile();

    QTemporaryDir dir;
    PublishedWindow<Rt2047Window> f(QStringLiteral("rt2047"), settings, Station, dir.filePath(QStringLiteral("r.csv")));
    constexpr int Passes = 10;
    f.bench.line.scriptReplyBytes(QList<int>(Passes, 77));
    f.runPasses([&f] { f.window->panel().clickAtrange(); }, Passes);
    // The measurement is the same whatever the broker says.
    QCOMPARE(f.csv->rowsWritten(), Passes);
    if (outcome == Outcome::Online) {
        // Sent in full once connected.
        QCOMPARE(f.publisher.finish(), QStringLiteral("10 messages sent to %1, 0 dropped").arg(settings.address.url()));
        QVERIFY(f.troubles.isEmpty());
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(!f.troubles.isEmpty(), 10000);
    QCOMPARE(f.troubles.first().first,
             outcome == Outcome::LoginRefused ? BrokerTrouble::LoginRefused : BrokerTrouble::Unreachable);
    const QString told = f.troubles.first().second;
    QVERIFY2(outcome == Outcome::LoginRefused ? told.contains(QLatin1String("refused"))
                                              : told.contains(QLatin1String("verif")),
             qPrintable(told));
    QVERIFY(!told.contains(password));
    QCOMPARE(f.publisher.finish(0), QStringLiteral("0 messages sent to %1, 0 dropped, 10 unsent at the end")
                                        .arg(settings.address.url()));
}

void SecurityTest::aStationMayNotPublishUnderAnothersName()
{
    BrokerProcess broker;
    const QStringList acl{"user alice", "topic readwrite station/alice/#", "user teacher", "topic read station/#"};
    QVERIFY2(broker.start(BrokerSetup{{{"alice", "a"}, {"teacher", "t"}}, acl, {}}), qPrintable(broker.failure()));
    BrokerSettings settings = settingsFor(broker);
    settings.user = QStringLiteral("alice");
    settings.password = QStringLiteral("a");
    PublishedWindow<Rt2047Window> f(QStringLiteral("rt2047"), settings, QStringLiteral("bob"));
    f.bench.line.scriptReplyBytes(QList<int>(5, 50));
    f.runPasses([&f] { f.window->panel().clickAtrange(); }, 5);
    QTRY_VERIFY_WITH_TIMEOUT(!f.troubles.isEmpty(), 10000);
    QVERIFY2(f.troubles.first().first == BrokerTrouble::TopicDenied, qPrintable(broker.log()));
    QVERIFY2(f.troubles.size() == 1, qPrintable(f.troubles.last().second + broker.log()));
    QCOMPARE(f.publisher.finish(2000), QStringLiteral("0 messages sent to %1, 0 dropped, 5 refused by the broker")
                                           .arg(settings.address.url()));
}

void SecurityTest::brokerFaultsToldAsWhatTheyAre_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("told");
    QTest::newRow("frozen") << Fault::Frozen << "the broker did not answer the connection within the 15 s keep-alive";
    QTest::newRow("frozen once connected") << Fault::FrozenOnceConnected << "the broker stopped answering (keep-alive of 15 s)";
    // The system's own words, in the user's language.
    QTest::newRow("stopped") << Fault::Stopped << QString::fromLocal8Bit(std::strerror(ECONNREFUSED));
    QTest::newRow("a name that is nowhere") << Fault::UnknownName << "the name aula.invalid cannot be looked up";
}

void SecurityTest::brokerFaultsToldAsWhatTheyAre()
{
    QFETCH(Fault, fault);
    QFETCH(QString, told);
    BrokerProcess broker;
    QVERIFY2(broker.start(), qPrintable(broker.failure()));
    BrokerSettings settings = settingsFor(broker);
    if (fault == Fault::UnknownName)
        settings.address.host = QStringLiteral("aula.invalid");
    BrokerClient client(settings, QStringLiteral("faults"));
    QStringList troubles;
    bool connected = false;
    QObject::connect(&client, &BrokerClient::trouble, [&troubles](BrokerTrouble, const QString &why) { troubles << why; });
    QObject::connect(&client, &BrokerClient::connected, [&connected] { connected = true; });
    if (fault == Fault::Frozen)
        broker.freeze();
    if (fault == Fault::Stopped)
        broker.stop();
    client.start();
    if (fault == Fault::FrozenOnceConnected) {
        QTRY_VERIFY_WITH_TIMEOUT(connected, 10000);
        broker.freeze();
    }
    QTRY_VERIFY_WITH_TIMEOUT(!troubles.isEmpty(), 60000);
    QCOMPARE(troubles.first(), told);
}

void SecurityTest::troubleIsOneNoticeThatDoesNotStopTheWindow()
{
    QWidget window;
    window.show();
    ClassNotice notice(window, QStringLiteral("mqtt://aula:1883"));
    notice.tell(BrokerTrouble::Unreachable, QStringLiteral("Connection refused"));
    notice.tell(BrokerTrouble::LoginRefused, QStringLiteral("Not authorized"));
    const QList<QMessageBox *> boxes = window.findChildren<QMessageBox *>(QStringLiteral("classNotice"));
    QCOMPARE(boxes.size(), 1);
    QVERIFY(boxes.first()->isVisible());
    QVERIFY(!boxes.first()->isModal());
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(boxes.first()->text().contains(QLatin1String("Non raggiungo il server della classe mqtt://aula:1883")));
    QVERIFY(boxes.first()->text().contains(QLatin1String("non accetta l'accesso: Not authorized")));
}

QTEST_MAIN(SecurityTest)
#include "securitytest.moc"
