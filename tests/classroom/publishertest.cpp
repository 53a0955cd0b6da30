#include "publishedwindow.h"

#include "rt2041window.h"
#include "rt2043window.h"
#include "rt2045window.h"
#include "rt2047window.h"
#include "rt2049window.h"
#include "segmenttable.h"

#include "csvrows.h"

#include <QDir>
#include <QFileInfo>
#include <QScrollBar>
#include <QTemporaryDir>

using namespace station;
using namespace station::test;

namespace {

QJsonValue numberOrNull(const QString &field)
{
    return field.isEmpty() ? QJsonValue() : QJsonValue(field.toDouble());
}

// The seq of each message, in the order they came.
QList<int> sequence(const QList<Seen> &messages)
{
    QList<int> numbers;
    for (const Seen &message : messages)
        numbers << message.payload.value(QLatin1String("seq")).toInt();
    return numbers;
}

QList<int> oneTo(int last, int first = 1)
{
    QList<int> numbers;
    for (int n = first; n <= last; ++n)
        numbers << n;
    return numbers;
}

// Every number from first to last, each at least once, in order: a message sent again after a
// lost acknowledgement may come twice.
bool completeInOrder(const QList<int> &numbers, int first, int last)
{
    int expected = first;
    for (const int n : numbers) {
        if (n == expected)
            ++expected;
        else if (n >= expected || n < first)
            return false;
    }
    return expected == last + 1;
}

QStringList windowTexts(const QWidget &window)
{
    QStringList texts;
    for (const QLineEdit *box : window.findChildren<QLineEdit *>())
        texts << box->objectName() + QLatin1Char('=') + box->text();
    return texts;
}

} // namespace

class PublisherTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void readingsInOrderWithTheRecordsValues_data();
    void readingsInOrderWithTheRecordsValues();
    void operationsOfTheOtherPrograms_data();
    void operationsOfTheOtherPrograms();
    void publishingChangesNothingOnTheWireOrInTheWindow();
    void brokerRestartedDuringAMeasurement();
    void theOldestAreDroppedWhileTheBrokerIsAway();
    void lastWillWhenTheProgramIsKilled();
    void theLabsLockedSettingsStandAgainstTheUsers();

private:
    std::unique_ptr<BrokerProcess> m_broker;
    std::unique_ptr<BrokerWatcher> m_watcher;
};

void PublisherTest::init()
{
    m_broker = std::make_unique<BrokerProcess>();
    QVERIFY2(m_broker->start(), qPrintable(m_broker->failure()));
    m_watcher = std::make_unique<BrokerWatcher>();
    QVERIFY(m_watcher->start(*m_broker, QStringLiteral("station/#"), QStringLiteral("watcher")));
}

void PublisherTest::readingsInOrderWithTheRecordsValues_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("rt2047") << "rt2047";
    QTest::newRow("rt2045 termometro") << "termometro";
    QTest::newRow("rt2045 termostato") << "termostato";
}

void PublisherTest::readingsInOrderWithTheRecordsValues()
{
    QFETCH(QString, program);
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("r.csv"));
    constexpr int Passes = 30;
    QList<Seen> readings;
    QString stateTopic;
    QString port;
    if (program == QLatin1String("rt2047")) {
        PublishedWindow<Rt2047Window> f(QStringLiteral("rt2047"), settingsFor(*m_broker), QStringLiteral("banco-1"), csv);
        QList<int> bytes;
        for (int i = 0; i < Passes; ++i)
            bytes << 40 + i;
        f.bench.line.scriptReplyBytes(bytes);
        f.runPasses([&f] { f.window->panel().clickAtrange(); }, Passes);
        port = f.bench.line.deviceName();
        stateTopic = f.topic("state");
        f.publisher.finish();
        readings = onTopic(seenMessages(m_watcher->waitFor(offlineSeen(stateTopic))), f.topic("reading"));
    } else {
        PublishedWindow<Rt2045Window> f(QStringLiteral("rt2045"), settingsFor(*m_broker), QStringLiteral("banco-1"), csv);
        f.window->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QStringLiteral("25"));
        QList<int> bytes;
        for (int i = 0; i < Passes; ++i)
            bytes << 170 + i % 3;
        f.bench.line.scriptReplyBytes(bytes);
        const bool thermostat = program == QLatin1String("termostato");
        f.runPasses([&f, thermostat] { thermostat ? f.window->panel().clickTstat() : f.window->panel().clickTermo(); },
                    Passes);
        port = f.bench.line.deviceName();
        stateTopic = f.topic("state");
        f.publisher.finish();
        readings = onTopic(seenMessages(m_watcher->waitFor(offlineSeen(stateTopic))), f.topic("reading"));
    }
    QCOMPARE(sequence(readings), oneTo(Passes));
    const QList<QStringList> rows = csvRows(csv).mid(1);
    QCOMPARE(rows.size(), Passes);
    for (int i = 0; i < Passes; ++i) {
        const QJsonObject message = readings.at(i).payload;
        const QStringList &row = rows.at(i);
        QCOMPARE(message.value(QLatin1String("time")).toString(), row.at(0));
        QVERIFY(!readings.at(i).retained);
        if (program == QLatin1String("rt2047")) {
            QCOMPARE(message.keys(), (QStringList{"byte", "display", "range_v", "seconds", "seq", "time", "volts"}));
            QCOMPARE(message.value(QLatin1String("seconds")), numberOrNull(row.at(1)));
            QCOMPARE(message.value(QLatin1String("byte")), QJsonValue(row.at(2).toInt()));
            QCOMPARE(message.value(QLatin1String("range_v")), numberOrNull(row.at(3)));
            QCOMPARE(message.value(QLatin1String("volts")), numberOrNull(row.at(4)));
            QCOMPARE(message.value(QLatin1String("display")), numberOrNull(row.at(5)));
            continue;
        }
        QCOMPARE(message.keys(), (QStringList{"byte", "celsius", "mode", "relay", "seconds", "seq", "shown_celsius",
                                              "shown_fahrenheit", "shown_kelvin", "threshold_c", "time"}));
        QCOMPARE(message.value(QLatin1String("seconds")), numberOrNull(row.at(1)));
        QCOMPARE(message.value(QLatin1String("mode")).toString(), program);
        QCOMPARE(message.value(QLatin1String("byte")), QJsonValue(row.at(3).toInt()));
        QCOMPARE(message.value(QLatin1String("celsius")), QJsonValue(row.at(4).toInt() / 2.0));
        // The window shows a temperature from the first complete block of 24 on.
        for (const int column : {5, 6, 7}) {
            const QString key = QStringList{"shown_celsius", "shown_fahrenheit", "shown_kelvin"}.at(column - 5);
            QCOMPARE(message.value(key), i < 23 ? QJsonValue() : numberOrNull(row.at(column)));
        }
        QCOMPARE(message.value(QLatin1String("threshold_c")), numberOrNull(row.at(8)));
        QCOMPARE(message.value(QLatin1String("relay")),
                 row.at(9).isEmpty() ? QJsonValue() : QJsonValue(row.at(9) == QLatin1String("Attivato")));
    }
    // Online with the port once it was chosen, offline at the end; the offline state stays retained.
    const QList<Seen> states = onTopic(seenMessages(m_watcher->lines()), stateTopic);
    QVERIFY(states.size() >= 2);
    QCOMPARE(states.first().payload.value(QLatin1String("online")), QJsonValue(true));
    QCOMPARE(states.last().payload.value(QLatin1String("port")), QJsonValue(port));
    BrokerWatcher late;
    QVERIFY(late.start(*m_broker, stateTopic));
    const QList<Seen> retained = seenMessages(late.waitFor([](const QStringList &lines) { return !lines.isEmpty(); }));
    QCOMPARE(retained.size(), 1);
    QVERIFY(retained.first().retained);
    const QJsonObject offline = retained.first().payload;
    QCOMPARE(offline.value(QLatin1String("online")), QJsonValue(false));
    QCOMPARE(offline.value(QLatin1String("station")), QJsonValue("banco-1"));
    QCOMPARE(offline.value(QLatin1String("version")), QJsonValue("1.0"));
    QVERIFY(QDateTime::fromString(offline.value(QLatin1String("since")).toString(), Qt::ISODateWithMs).isValid());
}

void PublisherTest::operationsOfTheOtherPrograms_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QJsonObject>("expected");
    QTest::newRow("rt2041 write") << "rt2041" << "write" << QJsonObject{{"write_a", 165}};
    QTest::newRow("rt2041 read") << "rt2041" << "read" << QJsonObject{{"read_b", 133}, {"write_a", 133}};
    QTest::newRow("rt2043 lamps") << "rt2043" << "lamps" << QJsonObject{{"lamps", 200}};
    QTest::newRow("rt2043 digit") << "rt2043" << "digit"
                                  << QJsonObject{{"digit", 7}, {"segments", segmentTable().at(7).segmentCode}};
    QTest::newRow("rt2043 show") << "rt2043" << "show" << QJsonObject{{"show", "F3"}};
    QTest::newRow("rt2049 set") << "rt2049" << "set" << QJsonObject{{"volts", 12.3}, {"byte", 123}};
}

void PublisherTest::operationsOfTheOtherPrograms()
{
    QFETCH(QString, program);
    QFETCH(QString, operation);
    QFETCH(QJsonObject, expected);
    const BrokerSettings settings = settingsFor(*m_broker);
    const QString station = QStringLiteral("banco-2");
    const auto check = [&](auto &f) {
        f.publisher.finish();
        const QList<Seen> seen = seenMessages(m_watcher->waitFor(offlineSeen(f.topic("state"))));
        const QList<Seen> events = onTopic(seen, f.topic("event"));
        QCOMPARE(events.size(), 2);
        QCOMPARE(sequence(events), oneTo(2));
        for (const Seen &event : events) {
            QJsonObject payload = event.payload;
            QVERIFY(QDateTime::fromString(payload.take(QLatin1String("time")).toString(), Qt::ISODateWithMs).isValid());
            payload.remove(QLatin1String("seq"));
            QCOMPARE(payload, expected);
        }
        QVERIFY(onTopic(seen, f.topic("reading")).isEmpty());
    };
    if (program == QLatin1String("rt2041")) {
        PublishedWindow<Rt2041Window> f(program, settings, station);
        f.window->findChild<QLineEdit *>(QStringLiteral("Text3"))->setText(QStringLiteral("165"));
        f.bench.line.scriptReplyBytes({133, 133});
        for (int i = 0; i < 2; ++i)
            operation == QLatin1String("write") ? f.window->panel().outputTest() : f.window->panel().inOutTest();
        check(f);
    } else if (program == QLatin1String("rt2043")) {
        PublishedWindow<Rt2043Window> f(program, settings, station);
        f.window->findChild<QScrollBar *>(QStringLiteral("HScroll1"))->setValue(200);
        for (int i = 0; i < 2; ++i) {
            if (operation == QLatin1String("lamps")) {
                f.window->panel().clickCommand1();
            } else if (operation == QLatin1String("digit")) {
                f.window->panel().clickDigit(7);
                f.window->panel().clickCommand2();
            } else {
                f.runPasses([&f] { f.window->panel().clickShow(2); }, 3 + 3 * i);
            }
        }
        check(f);
    } else {
        PublishedWindow<Rt2049Window> f(program, settings, station);
        f.window->findChild<QScrollBar *>(QStringLiteral("HScroll1"))->setValue(123);
        for (int i = 0; i < 2; ++i)
            f.window->panel().clickCommand1();
        check(f);
    }
}

void PublisherTest::publishingChangesNothingOnTheWireOrInTheWindow()
{
    constexpr int Passes = 40;
    QList<int> bytes;
    for (int i = 0; i < Passes; ++i)
        bytes << (i * 37) % 250;
    TestBench plain(QStringLiteral("rt2047"));
    Rt2047Window plainWindow(plain.seams());
    plain.choosePort();
    plain.line.scriptReplyBytes(bytes);
    plain.platform.atPump(Passes + 1, [] { throw Stop{}; });
    QVERIFY_THROWS_EXCEPTION(Stop, plainWindow.panel().clickAtrange());

    PublishedWindow<Rt2047Window> f(QStringLiteral("rt2047"), settingsFor(*m_broker), QStringLiteral("banco-3"));
    f.bench.line.scriptReplyBytes(bytes);
    f.runPasses([&f] { f.window->panel().clickAtrange(); }, Passes);
    QCOMPARE(f.bench.trace.text(), plain.trace.text());
    QCOMPARE(windowTexts(*f.window), windowTexts(plainWindow));
    QCOMPARE(f.bench.dialogs.prompts(), plain.dialogs.prompts());
}

void PublisherTest::brokerRestartedDuringAMeasurement()
{
    PublishedWindow<Rt2047Window> f(QStringLiteral("rt2047"), settingsFor(*m_broker), QStringLiteral("banco-4"));
    constexpr int Batch = 50;
    const auto measure = [&f] {
        f.bench.line.scriptReplyBytes(QList<int>(Batch, 100));
        f.runPasses([&f] { f.window->panel().clickAtrange(); }, Batch);
    };
    measure();
    const QString readingTopic = f.topic("reading");
    const auto readingsUpTo = [readingTopic](int last) {
        return [readingTopic, last](const QStringList &lines) {
            const QList<int> numbers = sequence(onTopic(seenMessages(lines), readingTopic));
            return !numbers.isEmpty() && numbers.last() == last;
        };
    };
    m_watcher->waitFor(readingsUpTo(Batch));
    // Stopped rather than killed, so that the watcher's session survives the restart.
    m_broker->stop();
    const int bytesBefore = f.bench.trace.entries().size();
    measure();
    // The passes go on at their pace with the broker gone.
    QVERIFY(f.bench.trace.entries().size() > bytesBefore);
    QTRY_VERIFY_WITH_TIMEOUT(!f.troubles.isEmpty(), 10000);
    QCOMPARE(f.troubles.first().first, BrokerTrouble::Unreachable);
    QVERIFY(m_broker->restart());
    measure();
    const QStringList lines = m_watcher->waitFor(readingsUpTo(3 * Batch), 45000);
    QVERIFY(completeInOrder(sequence(onTopic(seenMessages(lines), readingTopic)), 1, 3 * Batch));
    QCOMPARE(f.troubles.size(), 1); // told once
    QVERIFY2(f.publisher.finish().endsWith(QLatin1String(", 0 dropped")), qPrintable(f.publisher.finish()));
}

void PublisherTest::theOldestAreDroppedWhileTheBrokerIsAway()
{
    m_broker->stop();
    StationPublisher publisher(settingsFor(*m_broker), StationIdentity{"banco-5", "rt2047", "1.0", "2026-03-02T08:00:00"});
    publisher.start();
    constexpr int Extra = 50;
    constexpr int Total = 10000 + Extra;
    for (int i = 0; i < Total; ++i)
        publisher.reading({{QStringLiteral("time"), QStringLiteral("2026-03-02T08:00:00.000+01:00")},
                           {QStringLiteral("byte"), i % 256}});
    QVERIFY(m_broker->restart());
    const QString topic = QStringLiteral("station/banco-5/rt2047/reading");
    const QStringList lines = m_watcher->waitFor(
        [topic](const QStringList &seen) {
            const QList<int> numbers = sequence(onTopic(seenMessages(seen), topic));
            return !numbers.isEmpty() && numbers.last() == Total;
        },
        45000);
    QVERIFY(completeInOrder(sequence(onTopic(seenMessages(lines), topic)), Extra + 1, Total));
    QCOMPARE(publisher.finish(), QStringLiteral("10000 messages sent to %1, 50 dropped").arg(m_broker->url()));
}

void PublisherTest::lastWillWhenTheProgramIsKilled()
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("STATION_MQTT"), m_broker->url());
    environment.insert(QStringLiteral("STATION_NAME"), QStringLiteral("banco-6"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(STATION_RT2049), QStringList());
    QVERIFY(program.waitForStarted(5000));
    const QString stateTopic = QStringLiteral("station/banco-6/rt2049/state");
    const auto stateIs = [stateTopic](bool online) {
        return [stateTopic, online](const QStringList &lines) {
            const QList<Seen> states = onTopic(seenMessages(lines), stateTopic);
            return !states.isEmpty() && states.last().payload.value(QLatin1String("online")) == online;
        };
    };
    QList<Seen> states = onTopic(seenMessages(m_watcher->waitFor(stateIs(true))), stateTopic);
    QVERIFY(!states.isEmpty());
    const QJsonObject online = states.last().payload;
    QCOMPARE(online.value(QLatin1String("program")), QJsonValue("rt2049"));
    QCOMPARE(online.value(QLatin1String("station")), QJsonValue("banco-6"));
    QCOMPARE(online.value(QLatin1String("port")), QJsonValue()); // no port chosen yet
    QVERIFY(QDateTime::fromString(online.value(QLatin1String("since")).toString(), Qt::ISODateWithMs).isValid());
    QVERIFY(!online.value(QLatin1String("version")).toString().isEmpty());
    // Idle, with no port chosen, it says it is there again and again.
    states = onTopic(seenMessages(m_watcher->waitFor([stateTopic](const QStringList &lines) {
                         return onTopic(seenMessages(lines), stateTopic).size() >= 3;
                     }, 3 * StateHeartbeatMs)), stateTopic);
    QVERIFY(states.size() >= 3);
    for (const Seen &state : states)
        QCOMPARE(state.payload, online);
    program.kill();
    program.waitForFinished(5000);
    states = onTopic(seenMessages(m_watcher->waitFor(stateIs(false))), stateTopic);
    QCOMPARE(states.last().payload.value(QLatin1String("online")), QJsonValue(false));
    QCOMPARE(states.last().payload.value(QLatin1String("program")), QJsonValue("rt2049"));
    // Kept by the broker for whoever looks later.
    BrokerWatcher late;
    QVERIFY(late.start(*m_broker, stateTopic));
    const QList<Seen> retained = seenMessages(late.waitFor([](const QStringList &lines) { return !lines.isEmpty(); }));
    QCOMPARE(retained.size(), 1);
    QVERIFY(retained.first().retained);
    QCOMPARE(retained.first().payload.value(QLatin1String("online")), QJsonValue(false));
}

void PublisherTest::theLabsLockedSettingsStandAgainstTheUsers()
{
    QTemporaryDir dir;
    const auto write = [&dir](const QString &name, const QByteArray &text) {
        QDir().mkpath(QFileInfo(dir.filePath(name)).path());
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write(QStringLiteral("lab.conf"), "broker=" + m_broker->url().toUtf8() + "\nstation=banco-lab\nlocked=broker,station\n");
    // The user's own settings, a variable and an option each try another broker and name.
    write(QStringLiteral("config/station/station.conf"), "broker=mqtt://127.0.0.1:1\nstation=banco-user\n");
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("STATION_LAB_SETTINGS"), dir.filePath(QStringLiteral("lab.conf")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("STATION_MQTT"), QStringLiteral("mqtt://127.0.0.1:2"));
    environment.insert(QStringLiteral("STATION_NAME"), QStringLiteral("banco-env"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(STATION_RT2049), {QStringLiteral("--publish"), QStringLiteral("mqtt://127.0.0.1:3"),
                                                   QStringLiteral("--station"), QStringLiteral("banco-option")});
    QVERIFY(program.waitForStarted(5000));
    const QString stateTopic = QStringLiteral("station/banco-lab/rt2049/state");
    const QList<Seen> states = onTopic(seenMessages(m_watcher->waitFor([stateTopic](const QStringList &lines) {
                                           return !onTopic(seenMessages(lines), stateTopic).isEmpty();
                                       })),
                                       stateTopic);
    QVERIFY(!states.isEmpty());
    QCOMPARE(states.first().payload.value(QLatin1String("station")), QJsonValue("banco-lab"));
    program.terminate();
    QVERIFY(program.waitForFinished(10000));
    const QString told = QString::fromLocal8Bit(program.readAllStandardError());
    // Each overruled value told once, and the program went on with the lab's.
    for (const QString &overruled : {QStringLiteral("--publish 'mqtt://127.0.0.1:3'"), QStringLiteral("STATION_MQTT 'mqtt://127.0.0.1:2'"),
                                     QStringLiteral("'mqtt://127.0.0.1:1'"), QStringLiteral("--station 'banco-option'"),
                                     QStringLiteral("STATION_NAME 'banco-env'"), QStringLiteral("'banco-user'")})
        QCOMPARE(told.count(overruled), 1);
    QVERIFY2(told.contains(QStringLiteral("messages sent to %1").arg(m_broker->url())), qPrintable(told));
}

QTEST_MAIN(PublisherTest)
#include "publishertest.moc"
