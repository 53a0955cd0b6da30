#include "brokersettings.h"
#include "classtopics.h"
#include "handover.h"
#include "outbox.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace station;

class SettingsTest : public QObject
{
    Q_OBJECT

private slots:
    void brokerUrls_data();
    void brokerUrls();
    void stationNames_data();
    void stationNames();
    void passwordFile();
    void payloadsAreJsonInTheirOrder();
    void outboxDropsTheOldestBeyondItsCapacity();
    void outboxSendsAgainWhatWasNotAcknowledged();
    void handOverWakesTheTakerOnceABatch();
};

void SettingsTest::brokerUrls_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("expected"); // the address as written back, or empty for a refusal
    QTest::newRow("plain, default port") << "mqtt://teacher" << "mqtt://teacher:1883";
    QTest::newRow("plain, port") << "mqtt://192.168.1.10:1999" << "mqtt://192.168.1.10:1999";
    QTest::newRow("TLS, default port") << "mqtts://aula.lab" << "mqtts://aula.lab:8883";
    QTest::newRow("TLS, port, scheme in capitals") << "MQTTS://aula.lab:9000" << "mqtts://aula.lab:9000";
    QTest::newRow("IPv6") << "mqtt://[::1]:1883" << "mqtt://[::1]:1883";
    QTest::newRow("trailing slash") << "mqtt://teacher/" << "mqtt://teacher:1883";
    QTest::newRow("other scheme") << "http://teacher" << "";
    QTest::newRow("no scheme") << "teacher:1883" << "";
    QTest::newRow("no host") << "mqtt://:1883" << "";
    QTest::newRow("a path") << "mqtt://teacher/station" << "";
    QTest::newRow("login in the address") << "mqtt://alice:secret@teacher" << "";
    QTest::newRow("bad port") << "mqtt://teacher:99999" << "";
}

void SettingsTest::brokerUrls()
{
    QFETCH(QString, url);
    QFETCH(QString, expected);
    QString why;
    const std::optional<BrokerAddress> address = parseBrokerUrl(url, why);
    QCOMPARE(address ? address->url() : QString(), expected);
    QCOMPARE(why.isEmpty(), !expected.isEmpty());
    // A password in the address is never repeated in the message.
    QVERIFY(!why.contains(QLatin1String("secret")));
}

void SettingsTest::stationNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("plain") << "banco-07" << true;
    QTest::newRow("spaces and accents") << "Banco à destra" << true;
    QTest::newRow("64 bytes") << QString(64, QLatin1Char('a')) << true;
    QTest::newRow("65 bytes") << QString(65, QLatin1Char('a')) << false;
    QTest::newRow("33 two-byte letters") << QString(33, QChar(0xE0)) << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("slash") << "banco/07" << false;
    QTest::newRow("plus") << "banco+07" << false;
    QTest::newRow("hash") << "banco#07" << false;
    QTest::newRow("tab") << "banco\t07" << false;
    QTest::newRow("newline") << "banco\n" << false;
    QTest::newRow("delete") << QStringLiteral("banco\x7f") << false;
}

void SettingsTest::stationNames()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    QCOMPARE(stationNameProblem(name).isEmpty(), accepted);
}

void SettingsTest::passwordFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("password"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("s3cret pass\r\nsecond line\n");
    file.close();
    QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QString why;
    QString warning;
    QCOMPARE(readPasswordFile(path, why, warning), std::optional<QString>(QStringLiteral("s3cret pass")));
    QVERIFY(warning.isEmpty());
    QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ReadOther));
    QVERIFY(readPasswordFile(path, why, warning));
    QVERIFY(warning.contains(QLatin1String("other users")));
    QVERIFY(!readPasswordFile(dir.filePath(QStringLiteral("absent")), why, warning));
    QVERIFY(why.contains(QLatin1String("absent")));
    // A FIFO no one writes to holds nothing, and does not hold the program.
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QVERIFY(!readPasswordFile(fifo, why, warning));
    QVERIFY2(why.contains(QLatin1String("holds no password")), qPrintable(why));
    // A pipe that is written, as a shell's <(...) gives it.
    QProcess writer;
    writer.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("sleep 0.2; echo piped > '%1'").arg(fifo)});
    QVERIFY(writer.waitForStarted());
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY);
    QVERIFY(reader >= 0);
    QCOMPARE(readPasswordFile(QStringLiteral("/dev/fd/%1").arg(reader), why, warning), std::optional<QString>(QStringLiteral("piped")));
    ::close(reader);
    QVERIFY(writer.waitForFinished());
}

void SettingsTest::payloadsAreJsonInTheirOrder()
{
    const MessageFields fields{{"seq", 7},
                               {"time", "2026-03-02T09:00:00.125+01:00"},
                               {"volts", 0.482352941176471},
                               {"big", 1e21},
                               {"relay", false},
                               {"threshold_c", QJsonValue()},
                               {"name", QStringLiteral("banco \"à\" \\ 7\n\t")}};
    const QByteArray payload = messagePayload(fields);
    QVERIFY2(payload.startsWith(R"({"seq":7,"time":"2026-03-02T09:00:00.125+01:00","volts":0.482352941176471,)"),
             payload.constData());
    QJsonParseError error;
    const QJsonObject parsed = QJsonDocument::fromJson(payload, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(parsed.size(), fields.size());
    for (const auto &[key, value] : fields)
        QCOMPARE(parsed.value(key), value);
}

void SettingsTest::outboxDropsTheOldestBeyondItsCapacity()
{
    Outbox outbox(3, 2);
    for (int i = 1; i <= 5; ++i)
        outbox.add(OutgoingMessage{"t", QByteArray::number(i)});
    QCOMPARE(outbox.droppedCount(), 2);
    QCOMPARE(outbox.unsent(), 3);
    QCOMPARE(outbox.next()->payload, QByteArray("3"));
    // In flight still counts as unsent: a new message pushes out the oldest waiting one.
    outbox.handedOver(7);
    outbox.add(OutgoingMessage{"t", "6"});
    QCOMPARE(outbox.droppedCount(), 3);
    QCOMPARE(outbox.next()->payload, QByteArray("5"));
}

void SettingsTest::outboxSendsAgainWhatWasNotAcknowledged()
{
    Outbox outbox(10, 2);
    for (int i = 1; i <= 4; ++i)
        outbox.add(OutgoingMessage{"t", QByteArray::number(i)});
    outbox.handedOver(1);
    outbox.handedOver(2);
    QVERIFY(!outbox.next()); // the window is full
    outbox.accepted(1);
    QCOMPARE(outbox.next()->payload, QByteArray("3"));
    outbox.handedOver(3);
    outbox.refused(2);
    outbox.accepted(99); // not ours: nothing changes
    outbox.connectionLost();
    // What was in flight goes first again, in its order.
    QCOMPARE(outbox.next()->payload, QByteArray("3"));
    outbox.handedOver(1);
    QCOMPARE(outbox.next()->payload, QByteArray("4"));
    QCOMPARE(outbox.sentCount(), 1);
    QCOMPARE(outbox.refusedCount(), 1);
    QCOMPARE(outbox.unsent(), 2);
}

void SettingsTest::handOverWakesTheTakerOnceABatch()
{
    HandOver handOver;
    const auto payloads = [](const std::vector<OutgoingMessage> &messages) {
        QList<QByteArray> texts;
        for (const OutgoingMessage &message : messages)
            texts << message.payload;
        return texts;
    };
    QVERIFY(handOver.give({"t", "1"}));
    QVERIFY(!handOver.give({"t", "2"}));
    QCOMPARE(payloads(handOver.take()), (QList<QByteArray>{"1", "2"}));
    // The taker comes again while messages come: no new wake.
    QVERIFY(!handOver.give({"t", "3"}));
    QCOMPARE(payloads(handOver.take()), (QList<QByteArray>{"3"}));
    // A take that finds none ends the batch: the next message wakes the taker.
    QVERIFY(handOver.take().empty());
    QVERIFY(handOver.give({"t", "4"}));
    QCOMPARE(payloads(handOver.take()), (QList<QByteArray>{"4"}));
}

QTEST_GUILESS_MAIN(SettingsTest)
#include "settingstest.moc"
