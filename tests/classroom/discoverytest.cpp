#include "publishedwindow.h"

#include "rt2045window.h"
#include "rt2047window.h"

#include <QDir>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>

using namespace station;
using namespace station::test;

namespace {

// The keys Home Assistant's MQTT discovery documents for these components, of those we may send.
const QStringList sensorKeys{"availability_template", "availability_topic", "device", "device_class", "name",
                             "state_class", "state_topic", "unique_id", "unit_of_measurement", "value_template"};
const QStringList binarySensorKeys{"availability_template", "availability_topic", "device", "device_class", "name",
                                   "state_topic", "unique_id", "value_template"};
const QStringList deviceKeys{"identifiers", "manufacturer", "model", "name", "sw_version"};

// The templates rendered by Jinja2 over the payloads, as Home Assistant renders them for a message.
QStringList rendered(const QList<std::pair<QString, QByteArray>> &pairs)
{
    QJsonArray input;
    for (const auto &[templateText, payload] : pairs)
        input.append(QJsonArray{templateText, QString::fromUtf8(payload)});
    QProcess python;
    python.start(QStringLiteral(STATION_TEST_PYTHON), {QStringLiteral(STATION_TEMPLATE_RENDERER)});
    python.write(QJsonDocument(input).toJson());
    python.closeWriteChannel();
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        qWarning("%s", python.readAllStandardError().constData());
        return {};
    }
    QStringList results;
    for (const QJsonValue result : QJsonDocument::fromJson(python.readAllStandardOutput()).array())
        results << result.toString();
    return results;
}

QByteArray compact(const QJsonObject &payload)
{
    return QJsonDocument(payload).toJson(QJsonDocument::Compact);
}

// The retained discovery messages a newcomer gets, once there are count of them.
QList<Seen> retainedConfigs(const BrokerProcess &broker, int count)
{
    BrokerWatcher late;
    if (!late.start(broker, QStringLiteral("homeassistant/#")))
        return {};
    return seenMessages(late.waitFor([count](const QStringList &lines) { return lines.size() >= count; }));
}

struct Run
{
    QProcess process;
    void start(const QStringList &arguments, const QList<std::pair<QString, QString>> &variables = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        for (const auto &[name, value] : variables)
            environment.insert(name, value);
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(STATION_RT2047), arguments);
    }
    ~Run()
    {
        process.kill();
        process.waitForFinished(5000);
    }
};

} // namespace

// Home Assistant's MQTT discovery against a real mosquitto: what the stations announce, read back
// as Home Assistant reads it.
class DiscoveryTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void sensorsOfEachProgram_data();
    void sensorsOfEachProgram();
    void onlyWhenAsked_data();
    void onlyWhenAsked();
    void refusals_data();
    void refusals();

private:
    std::unique_ptr<BrokerProcess> m_broker;
    std::unique_ptr<BrokerWatcher> m_watcher;
};

void DiscoveryTest::init()
{
    m_broker = std::make_unique<BrokerProcess>();
    QVERIFY2(m_broker->start(), qPrintable(m_broker->failure()));
    m_watcher = std::make_unique<BrokerWatcher>();
    QVERIFY(m_watcher->start(*m_broker, QStringLiteral("#"), QStringLiteral("watcher")));
}

void DiscoveryTest::sensorsOfEachProgram_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("rt2047") << "rt2047";
    QTest::newRow("rt2045 termostato") << "termostato";
    QTest::newRow("rt2045 termometro") << "termometro";
}

void DiscoveryTest::sensorsOfEachProgram()
{
    QFETCH(QString, mode);
    const bool voltmeter = mode == QLatin1String("rt2047");
    const QString program = voltmeter ? QStringLiteral("rt2047") : QStringLiteral("rt2045");
    // A name with a dot: the topics' node id takes letters, digits, _ and - only.
    const QString station = QStringLiteral("banco.4");
    const QString node = QStringLiteral("banco_4");
    QString readingTopic;
    QString stateTopic;
    {
        const BrokerSettings settings = settingsFor(*m_broker);
        constexpr int Passes = 6;
        if (voltmeter) {
            PublishedWindow<Rt2047Window> f(program, settings, station, {}, Discovery::On);
            f.bench.line.scriptReplyBytes({40, 80, 120, 160, 200, 240});
            f.runPasses([&f] { f.window->panel().clickAtrange(); }, Passes);
            readingTopic = f.topic("reading");
            stateTopic = f.topic("state");
            f.publisher.finish();
        } else {
            PublishedWindow<Rt2045Window> f(program, settings, station, {}, Discovery::On);
            f.window->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QStringLiteral("24"));
            f.bench.line.scriptReplyBytes({170, 171, 172, 173, 174, 175});
            const bool thermostat = mode == QLatin1String("termostato");
            f.runPasses([&f, thermostat] { thermostat ? f.window->panel().clickTstat() : f.window->panel().clickTermo(); },
                        Passes);
            readingTopic = f.topic("reading");
            stateTopic = f.topic("state");
            f.publisher.finish();
        }
    }
    const QList<Seen> seen = seenMessages(m_watcher->waitFor(offlineSeen(stateTopic)));
    const QList<Seen> readings = onTopic(seen, readingTopic);
    const QList<Seen> states = onTopic(seen, stateTopic);
    QCOMPARE(readings.size(), 6);

    struct Expected
    {
        QString topic;
        QString key;
        QString deviceClass;
        QString unit;
    };
    QList<Expected> expected;
    if (voltmeter) {
        expected.append({"homeassistant/sensor/banco_4/rt2047_volts/config", "volts", "voltage", "V"});
    } else {
        expected.append({"homeassistant/binary_sensor/banco_4/rt2045_relay/config", "relay", "", ""});
        expected.append({"homeassistant/sensor/banco_4/rt2045_celsius/config", "celsius", "temperature", "°C"});
    }
    QList<Seen> configs = retainedConfigs(*m_broker, int(expected.size()));
    std::sort(configs.begin(), configs.end(), [](const Seen &a, const Seen &b) { return a.topic < b.topic; });
    QCOMPARE(configs.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const Expected &sensor = expected[i];
        const Seen &config = configs[i];
        QCOMPARE(config.topic, sensor.topic);
        QVERIFY(config.retained);
        const QJsonObject payload = config.payload;
        const bool binary = sensor.unit.isEmpty();
        for (const QString &key : payload.keys())
            QVERIFY2((binary ? binarySensorKeys : sensorKeys).contains(key), qPrintable(key));
        QCOMPARE(payload.value(QLatin1String("state_topic")).toString(), readingTopic);
        QCOMPARE(payload.value(QLatin1String("availability_topic")).toString(), stateTopic);
        QCOMPARE(payload.value(QLatin1String("unique_id")).toString(),
                 QStringLiteral("station_%1_%2_%3").arg(node, program, sensor.key));
        QCOMPARE(payload.value(QLatin1String("device_class")).toString(), sensor.deviceClass);
        QCOMPARE(payload.value(QLatin1String("unit_of_measurement")).toString(), sensor.unit);
        QCOMPARE(payload.value(QLatin1String("state_class")).toString(), binary ? QString() : QStringLiteral("measurement"));
        const QJsonObject device = payload.value(QLatin1String("device")).toObject();
        QCOMPARE(device.keys(), deviceKeys);
        QCOMPARE(device.value(QLatin1String("identifiers")).toArray(),
                 QJsonArray{QStringLiteral("station_%1_%2").arg(node, program)});
        QCOMPARE(device.value(QLatin1String("model")).toString(), program);

        // Each reading becomes the sensor's state, each state message its availability.
        QList<std::pair<QString, QByteArray>> pairs;
        QStringList wanted;
        for (const Seen &reading : readings) {
            pairs.append({payload.value(QLatin1String("value_template")).toString(), compact(reading.payload)});
            const QJsonValue value = reading.payload.value(sensor.key);
            if (!binary)
                wanted << QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
            else
                wanted << (value.isNull() ? QStringLiteral("None") : value.toBool() ? QStringLiteral("ON") : QStringLiteral("OFF"));
        }
        for (const Seen &state : states) {
            pairs.append({payload.value(QLatin1String("availability_template")).toString(), compact(state.payload)});
            wanted << (state.payload.value(QLatin1String("online")).toBool() ? QStringLiteral("online") : QStringLiteral("offline"));
        }
        QStringList got = rendered(pairs);
        // Numbers as Python writes them (21.0), the same value.
        for (QString &text : got) {
            bool number = false;
            const double value = text.toDouble(&number);
            if (number)
                text = QString::number(value, 'g', QLocale::FloatingPointShortest);
        }
        QCOMPARE(got, wanted);
    }
    // The thermostat switches its relay; the thermometer leaves it unknown.
    if (mode == QLatin1String("termostato"))
        QVERIFY(readings.last().payload.value(QLatin1String("relay")).isBool());
    if (mode == QLatin1String("termometro"))
        QVERIFY(readings.last().payload.value(QLatin1String("relay")).isNull());
}

void DiscoveryTest::onlyWhenAsked_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QByteArray>("userSettings");
    QTest::addColumn<bool>("announced");
    QTest::newRow("--discovery") << QStringList{"--discovery"} << QString() << QByteArray() << true;
    QTest::newRow("STATION_MQTT_DISCOVERY=1") << QStringList() << "1" << QByteArray() << true;
    QTest::newRow("STATION_MQTT_DISCOVERY=0") << QStringList() << "0" << QByteArray() << false;
    QTest::newRow("the user's settings") << QStringList() << QString() << QByteArray("discovery=on\n") << true;
    QTest::newRow("the variable before the settings") << QStringList() << "off" << QByteArray("discovery=on\n") << false;
    QTest::newRow("neither") << QStringList() << QString() << QByteArray() << false;
}

void DiscoveryTest::onlyWhenAsked()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, variable);
    QFETCH(QByteArray, userSettings);
    QFETCH(bool, announced);
    const QString stateTopic = QStringLiteral("station/banco-5/rt2047/state");
    QTemporaryDir config;
    QVERIFY(QDir(config.path()).mkpath(QStringLiteral("station")));
    QFile settings(config.filePath(QStringLiteral("station/station.conf")));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    QCOMPARE(settings.write(userSettings), userSettings.size());
    settings.close();
    {
        Run program;
        QList<std::pair<QString, QString>> variables{{QStringLiteral("STATION_NAME"), QStringLiteral("banco-5")},
                                                     {QStringLiteral("XDG_CONFIG_HOME"), config.path()}};
        if (!variable.isEmpty())
            variables.append({QStringLiteral("STATION_MQTT_DISCOVERY"), variable});
        program.start(QStringList{QStringLiteral("--publish"), m_broker->url()} + arguments, variables);
        QVERIFY(program.process.waitForStarted(5000));
        const auto online = [stateTopic](const QStringList &lines) {
            const QList<Seen> states = onTopic(seenMessages(lines), stateTopic);
            return !states.isEmpty() && states.last().payload.value(QLatin1String("online")) == true;
        };
        QVERIFY(online(m_watcher->waitFor(online)));
    }
    // The last will comes after whatever the program sent before it vanished.
    const QList<Seen> seen = seenMessages(m_watcher->waitFor(offlineSeen(stateTopic)));
    QVERIFY(offlineSeen(stateTopic)(m_watcher->lines()));
    QStringList configs;
    for (const Seen &message : seen) {
        if (message.topic.startsWith(QLatin1String("homeassistant/")))
            configs << message.topic;
    }
    QCOMPARE(configs, announced ? QStringList{"homeassistant/sensor/banco-5/rt2047_volts/config"} : QStringList());
}

void DiscoveryTest::refusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QByteArray>("why");
    QTest::newRow("no broker") << QStringList{"--discovery"} << QString() << QByteArray("--discovery announces to the broker that --publish");
    QTest::newRow("neither on nor off") << QStringList{"--publish", "mqtt://127.0.0.1:1"} << "maybe"
                                        << QByteArray("discovery is on or off, not 'maybe'");
}

void DiscoveryTest::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, variable);
    QFETCH(QByteArray, why);
    Run program;
    program.start(arguments, {{QStringLiteral("STATION_MQTT"), QString()}, {QStringLiteral("STATION_MQTT_DISCOVERY"), variable}});
    QVERIFY(program.process.waitForFinished(10000));
    QCOMPARE(program.process.exitCode(), 2);
    const QByteArray errors = program.process.readAllStandardError();
    QVERIFY2(errors.contains(why), errors.constData());
}

QTEST_MAIN(DiscoveryTest)
#include "discoverytest.moc"
