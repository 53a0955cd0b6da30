#include "publishedwindow.h"

#include "cardrecords.h"
#include "cardregistry.h"
#include "classboard.h"
#include "classrecorder.h"
#include "classwindow.h"
#include "filebytes.h"
#include "rt2047window.h"
#include "stationtile.h"
#include "stationsettings.h"
#include "teacherclient.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLocale>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QUuid>

using namespace station;
using namespace station::test;

namespace {

QByteArray reading(int seq, double volts = 0.5, int second = 0)
{
    return QStringLiteral(R"({"seq":%1,"time":"2026-03-02T09:00:%3.000+01:00","seconds":1.5,"byte":32,"range_v":4,"volts":%2,"display":%2})")
        .arg(seq)
        .arg(volts)
        .arg(second, 2, 10, QLatin1Char('0'))
        .toUtf8();
}

CardReading voltPass(const QByteArray &message)
{
    return cardEntry(Program::RT2047).reading->ofMessage(QJsonDocument::fromJson(message).object());
}

// The seq of every reading the board accepted, in order.
struct Accepted
{
    explicit Accepted(ClassBoard &board)
    {
        QObject::connect(&board, &ClassBoard::readingAccepted,
                         [this](const TileState &tile) { seqs << tile.latest.value(QLatin1String("seq")).toInteger(); });
    }
    QList<qint64> seqs;
};

void publish(const BrokerProcess &broker, const QString &topic, const QByteArray &payload, bool retain = false)
{
    QStringList arguments{"-h", "127.0.0.1", "-p", QString::number(broker.port()), "-t", topic, "-m",
                          QString::fromUtf8(payload), "-q", "1"};
    if (retain)
        arguments << "-r";
    QCOMPARE(QProcess::execute(QStringLiteral("mosquitto_pub"), arguments), 0);
}

constexpr char ProbeTopic[] = "station/probe/rt2047/other";

// The teacher's window on a real broker, as station-class puts it together.
struct TeacherWindow
{
    // clientId: the same for a window that takes up where another left off; else one of its own.
    explicit TeacherWindow(const BrokerProcess &broker, const QString &recordDir = {}, const QString &clientId = {})
        : client(settingsFor(broker), clientId.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : clientId),
          window(board, broker.url(), [] { return QDateTime::currentMSecsSinceEpoch(); })
    {
        if (!recordDir.isEmpty()) {
            recorder = std::make_unique<ClassRecorder>(recordDir);
            recorder->setFailureAlert([this](const QString &file, const QString &why) { alerts << file + ": " + why; });
            recordAcceptedReadings(board, *recorder);
        }
        client.addSubscription(ClassTopicPattern);
        setUpTeacherClient(client);
        QObject::connect(&client, &BrokerClient::connected, [this] { connected = true; });
        QObject::connect(&client, &BrokerClient::messageArrived,
                         [this](const QByteArray &topic, const QByteArray &payload, Retain retained) {
                             if (topic == ProbeTopic)
                                 heardProbe = true;
                             board.take(topic, payload, QDateTime::currentMSecsSinceEpoch(), retained);
                         });
        window.show();
        client.start();
    }

    ClassBoard board;
    std::unique_ptr<ClassRecorder> recorder;
    BrokerClient client;
    ClassWindow window;
    QStringList alerts;
    bool connected = false;
    bool heardProbe = false;
};

// Connected is not yet subscribed: what is published before the broker has taken the subscription
// passes the window by. A probe that the board ignores tells when the window hears.
bool listens(TeacherWindow &teacher, const BrokerProcess &broker)
{
    const QDeadlineTimer deadline(10000);
    while (!teacher.heardProbe && !deadline.hasExpired()) {
        if (teacher.connected)
            publish(broker, QString::fromLatin1(ProbeTopic), "{}");
        QTest::qWait(100);
    }
    return teacher.heardProbe;
}

qint64 lastSeq(const ClassBoard &board, const QString &key)
{
    const TileState *tile = board.tile(key);
    return tile ? tile->lastSeq : 0;
}

} // namespace

class ClassWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void lossesCountedFromTheSequence_data();
    void lossesCountedFromTheSequence();
    void aNewStartIsANewRun();
    void whatDoesNotFitIsDroppedAndCounted_data();
    void whatDoesNotFitIsDroppedAndCounted();
    void historiesAreBounded();
    void aRetainedReadingIsNeverRecorded();
    void nothingMissedWhileTheTeacherIsAway();
    void theTeachersIdIsMadeOnceAndKept();
    void stateAndSilence();
    void anIdleStationsBeatKeepsItFromSilence();
    void aTilePerStationSortedAndFiltered();
    void thirtyTilesFitTheScreen();
    void theRecordFolderHoldsWhatTheStationRecorded();
    void aForeignFileIsLeftAloneAndTheRestGoesOn();
    void doubleClickOpensTheStationsChart();
    void aTileRepaintsAtTheFramesPaceNotAtEachMessage();

private:
    BrokerProcess m_broker;
};

void ClassWindowTest::lossesCountedFromTheSequence_data()
{
    QTest::addColumn<QList<int>>("sequence");
    QTest::addColumn<QList<int>>("seconds"); // when the station took each
    QTest::addColumn<int>("lost");
    QTest::addColumn<QList<qint64>>("accepted");
    QTest::newRow("complete") << QList<int>{1, 2, 3, 4} << QList<int>{0, 1, 2, 3} << 0 << QList<qint64>{1, 2, 3, 4};
    QTest::newRow("a gap") << QList<int>{1, 2, 5, 6} << QList<int>{0, 1, 4, 5} << 2 << QList<qint64>{1, 2, 5, 6};
    QTest::newRow("sent again") << QList<int>{1, 2, 3, 2, 3, 4} << QList<int>{0, 1, 2, 1, 2, 3} << 0
                                << QList<qint64>{1, 2, 3, 4};
    QTest::newRow("repeated, then back") << QList<int>{1, 2, 3, 3, 2, 4} << QList<int>{0, 1, 2, 2, 1, 3} << 0
                                         << QList<qint64>{1, 2, 3, 4};
    QTest::newRow("the first sent again") << QList<int>{1, 2, 1, 3} << QList<int>{0, 1, 0, 2} << 0
                                          << QList<qint64>{1, 2, 3};
    QTest::newRow("the first ones missed") << QList<int>{7, 8, 9} << QList<int>{6, 7, 8} << 0 << QList<qint64>{7, 8, 9};
    QTest::newRow("a new run") << QList<int>{1, 2, 3, 1, 2, 4} << QList<int>{0, 1, 2, 10, 11, 13} << 1
                               << QList<qint64>{1, 2, 3, 1, 2, 4};
    QTest::newRow("a new run, its start missed") << QList<int>{1, 2, 3, 4, 5, 2, 3} << QList<int>{0, 1, 2, 3, 4, 20, 21}
                                                 << 0 << QList<qint64>{1, 2, 3, 4, 5, 2, 3};
}

void ClassWindowTest::lossesCountedFromTheSequence()
{
    QFETCH(QList<int>, sequence);
    QFETCH(QList<int>, seconds);
    QFETCH(int, lost);
    QFETCH(QList<qint64>, accepted);
    const QList<qint64> expected = accepted;
    ClassBoard board;
    Accepted taken(board);
    for (qsizetype i = 0; i < sequence.size(); ++i)
        board.take("station/banco-1/rt2047/reading", reading(sequence.at(i), 0.5, seconds.at(i)), 1000);
    QCOMPARE(board.tile(QStringLiteral("banco-1/rt2047"))->lost, lost);
    QCOMPARE(board.tile(QStringLiteral("banco-1/rt2047"))->lastSeq, sequence.last());
    QCOMPARE(taken.seqs, expected);
}

void ClassWindowTest::aNewStartIsANewRun()
{
    ClassBoard board;
    Accepted accepted(board);
    const QByteArray topic = "station/banco-1/rt2047/reading";
    board.take("station/banco-1/rt2047/state", R"({"online":true,"since":"2026-03-02T08:00:00.000+01:00"})", 0);
    for (int seq = 1; seq <= 5; ++seq)
        board.take(topic, reading(seq, 0.5, seq), 0);
    // Sent again by the broker at a reconnection: the same run.
    board.take("station/banco-1/rt2047/state", R"({"online":true,"since":"2026-03-02T08:00:00.000+01:00"})", 0);
    board.take(topic, reading(5, 0.5, 5), 0);
    // The station started again with its clock set back; the window missed its first reading.
    board.take("station/banco-1/rt2047/state", R"({"online":true,"since":"2026-03-02T08:30:00.000+01:00"})", 0);
    board.take(topic, reading(2, 0.75, 1), 0);
    board.take(topic, reading(3, 0.25, 2), 0);
    QCOMPARE(accepted.seqs, (QList<qint64>{1, 2, 3, 4, 5, 2, 3}));
    const TileState &tile = *board.tile(QStringLiteral("banco-1/rt2047"));
    QCOMPARE(tile.latest.value(QLatin1String("volts")).toDouble(), 0.25);
    QCOMPARE(tile.lost, 0);
}

void ClassWindowTest::whatDoesNotFitIsDroppedAndCounted_data()
{
    QTest::addColumn<QByteArray>("topic");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<bool>("counted"); // false: no tile at all
    const QByteArray volt = "station/banco-1/rt2047/reading";
    const QByteArray temperature = "station/banco-1/rt2045/reading";
    const QByteArray good = reading(1);
    const auto with = [&good](const char *key, const QByteArray &value) {
        QJsonObject object = QJsonDocument::fromJson(good).object();
        object.insert(QLatin1String(key), QJsonDocument::fromJson("[" + value + "]").array().at(0));
        return QJsonDocument(object).toJson(QJsonDocument::Compact);
    };
    QTest::newRow("a formula for the time") << volt << with("time", R"x("=HYPERLINK(\"http://x\",\"y\")")x") << true;
    QTest::newRow("a sum for the time") << volt << with("time", R"x("=2+5")x") << true;
    QTest::newRow("an at-formula") << volt << with("time", R"x("@SUM(1+1)")x") << true;
    QTest::newRow("a leading minus") << volt << with("time", R"x("-2+3")x") << true;
    QTest::newRow("a NUL in the time") << volt << with("time", R"x("2026-03-02T09:00:00\u0000")x") << true;
    QTest::newRow("a number as text") << volt << with("byte", R"x("32")x") << true;
    QTest::newRow("a byte below zero") << volt << with("byte", "-2147483648") << true;
    QTest::newRow("a byte past 255") << volt << with("byte", "256") << true;
    QTest::newRow("a byte not whole") << volt << with("byte", "3.5") << true;
    QTest::newRow("300 digits") << volt << with("volts", QByteArray(300, '9')) << true;
    QTest::newRow("a seq near 2^63") << volt << with("seq", "9223372036854775807") << true;
    QTest::newRow("a seq of 0") << volt << with("seq", "0") << true;
    QTest::newRow("no volts") << volt << QByteArray(good).replace("\"volts\":0.5,", "") << true;
    QTest::newRow("10 MB of text") << volt << with("time", '"' + QByteArray(10 << 20, 'a') + '"') << true;
    QTest::newRow("a made-up mode")
        << temperature
        << QByteArray(R"({"seq":1,"time":"2026-03-02T09:00:00.000+01:00","seconds":0,"mode":"=2+5","byte":173,"celsius":22.5,"shown_celsius":22.75,"shown_fahrenheit":72.95,"shown_kelvin":295.75,"threshold_c":null,"relay":null})")
        << true;
    QTest::newRow("a state without online") << QByteArray("station/banco-1/rt2047/state") << QByteArray(R"({"since":"x"})") << true;
    QTest::newRow("a made-up program") << QByteArray("station/banco-1/rt9999/state") << QByteArray(R"({"online":true})")
                                       << false;
    QTest::newRow("a name no station may have") << QByteArray("station/banco\x01" "1/rt2047/reading") << good << false;
}

void ClassWindowTest::whatDoesNotFitIsDroppedAndCounted()
{
    QFETCH(QByteArray, topic);
    QFETCH(QByteArray, payload);
    QFETCH(bool, counted);
    QTemporaryDir folder;
    ClassBoard board;
    ClassRecorder recorder(folder.path());
    recordAcceptedReadings(board, recorder);
    Accepted accepted(board);
    const QList<QByteArray> parts = topic.split('/');
    const QString key = QString::fromUtf8(parts.at(1) + '/' + parts.at(2));
    // The tile is there before: what does not fit is counted on it.
    if (counted)
        board.take(QByteArray("station/" + key.toUtf8() + "/state"), R"({"online":true})", 0);
    board.take(topic, payload, 0);
    QVERIFY(accepted.seqs.isEmpty());
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());
    if (!counted) {
        QVERIFY(board.tiles().isEmpty());
        return;
    }
    const TileState &tile = *board.tile(key);
    QCOMPARE(tile.refused, 1);
    QVERIFY(tile.latest.isEmpty());
    QCOMPARE(tileText(tile, 0).refused, QStringLiteral("messaggi scartati: 1"));
    // What fits still goes in.
    if (topic.endsWith("/reading") && parts.at(2) == "rt2047") {
        board.take(topic, reading(1), 0);
        QCOMPARE(accepted.seqs, QList<qint64>{1});
    }
}

void ClassWindowTest::historiesAreBounded()
{
    ClassBoard board;
    const QByteArray topic = "station/banco-1/rt2047/reading";
    const qint64 start = QDateTime(QDate(2026, 3, 2), QTime(9, 0), QTimeZone(3600)).toMSecsSinceEpoch();
    // Stamped in the year 9999: it holds no later reading in the history.
    board.take(topic,
               R"({"seq":1,"time":"9999-12-31T23:59:59.000+01:00","seconds":0,"byte":32,"range_v":1,"volts":0.1,"display":0.1})",
               start);
    const TileState &tile = *board.tile(QStringLiteral("banco-1/rt2047"));
    // A flood: far more readings than ten minutes at any pass rate hold.
    const qint64 flood = qint64(ClassBoard::LongestHistory) + 100;
    for (qint64 seq = 2; seq <= flood; ++seq)
        board.take(topic, reading(int(seq), 0.5, 0), start + seq / 100);
    QCOMPARE(tile.history.size(), ClassBoard::LongestHistory);
    QVERIFY(tile.history.bytes() <= ClassBoard::HistoryBytes);
    QVERIFY(tile.history.readings().back().at <= start + flood / 100);
    const qint64 later = start + ClassBoard::HistoryMs + 60000;
    board.take(topic, reading(int(flood) + 1, 0.5, 0), later);
    QCOMPARE(tile.history.size(), std::size_t(1));
    QCOMPARE(tile.history.readings().front().at, later);
    QCOMPARE(tile.sparkline.spans().size(), std::size_t(1));
    // Messages too large for any station are never parsed.
    board.take(topic, QByteArray(ClassBoard::LargestPayload + 1, ' '), later);
    QCOMPARE(tile.refused, 1);
}

void ClassWindowTest::stateAndSilence()
{
    ClassBoard board;
    QVERIFY(!board.take("station/banco-1/rt2047/other", reading(1), 0));
    QVERIFY(!board.take("elsewhere/banco-1/rt2047/reading", reading(1), 0));
    board.take("station/banco-1/rt2047/state", R"({"online":true,"since":"2026-03-02T08:00:00.000+01:00"})", 0);
    const TileState &tile = *board.tile(QStringLiteral("banco-1/rt2047"));
    QCOMPARE(tile.liveness, Liveness::Online);
    board.take("station/banco-1/rt2047/reading", reading(1), 1000);
    QVERIFY(!isSilent(tile, 1000 + ClassBoard::SilenceMs));
    QVERIFY(isSilent(tile, 1001 + ClassBoard::SilenceMs));
    QVERIFY(tileText(tile, 12000).state.startsWith(QLatin1String("in linea, nessun messaggio da 11 s")));
    // The last will knows no time: the window takes the moment it heard it.
    const qint64 heard = QDateTime(QDate(2026, 3, 2), QTime(10, 32, 5)).toMSecsSinceEpoch();
    board.take("station/banco-1/rt2047/state", R"({"online":false,"since":null})", heard);
    QCOMPARE(tile.liveness, Liveness::Offline);
    QVERIFY(!isSilent(tile, heard + 60000));
    QCOMPARE(tileText(tile, heard + 60000).state, QStringLiteral("fuori linea dalle 10:32:05"));
}

void ClassWindowTest::anIdleStationsBeatKeepsItFromSilence()
{
    ClassBoard board;
    const QByteArray online = R"({"online":true,"program":"rt2049","since":"2026-03-02T08:00:00.000+01:00"})";
    board.take("station/banco-1/rt2049/state", online, 0);
    const TileState &tile = *board.tile(QStringLiteral("banco-1/rt2049"));
    // Ten minutes of no operation, only the state's beat.
    for (qint64 beat = StateHeartbeatMs; beat <= 10 * 60 * 1000; beat += StateHeartbeatMs) {
        QVERIFY(!isSilent(tile, beat - 1));
        board.take("station/banco-1/rt2049/state", online, beat);
    }
    const qint64 last = 10 * 60 * 1000;
    QVERIFY(!isSilent(tile, last + ClassBoard::SilenceMs));
    // The beat stops: two of them missed and the tile is marked.
    QVERIFY(isSilent(tile, last + ClassBoard::SilenceMs + 1));
    QVERIFY(tileText(tile, last + 2 * ClassBoard::SilenceMs).state.startsWith(QLatin1String("in linea, nessun messaggio")));
}

void ClassWindowTest::aTilePerStationSortedAndFiltered()
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    const auto restore = qScopeGuard([before] { QLocale::setDefault(before); });
    QVERIFY2(m_broker.start(), qPrintable(m_broker.failure()));
    TeacherWindow teacher(m_broker);
    QVERIFY(listens(teacher, m_broker));
    publish(m_broker, "station/banco-2/rt2047/reading", reading(1, 0.25));
    publish(m_broker, "station/banco-2/rt2047/reading", reading(4, 0.5));
    publish(m_broker, "station/banco-1/rt2045/reading",
            R"({"seq":1,"time":"2026-03-02T09:00:00.000+01:00","seconds":0,"mode":"termostato","byte":173,"celsius":22.5,"shown_celsius":22.75,"shown_fahrenheit":72.95,"shown_kelvin":295.75,"threshold_c":25,"relay":true})");
    publish(m_broker, "station/banco-3/rt2041/event", R"({"seq":1,"time":"2026-03-02T09:00:00.000+01:00","write_a":165})");
    publish(m_broker, "station/banco-3/rt2041/state", R"({"online":false,"since":"2026-03-02T09:10:00.000+01:00"})", true);
    QTRY_COMPARE_WITH_TIMEOUT(teacher.window.visibleTiles().size(), 3, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(lastSeq(teacher.board, "banco-2/rt2047"), 4, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(teacher.board.tile("banco-3/rt2041")
                                 && teacher.board.tile("banco-3/rt2041")->liveness == Liveness::Offline, 10000);
    teacher.window.refresh();
    QStringList names;
    for (const StationTile *tile : teacher.window.visibleTiles())
        names << tile->accessibleName();
    QCOMPARE(names, (QStringList{"Postazione banco-1 (rt2045)", "Postazione banco-2 (rt2047)", "Postazione banco-3 (rt2041)"}));
    const QList<StationTile *> tiles = teacher.window.visibleTiles();
    QCOMPARE(tiles.at(0)->accessibleDescription(), QStringLiteral("22,75 °C, relè attivato; in linea"));
    QCOMPARE(tiles.at(1)->accessibleDescription(),
             QStringLiteral("0,5 V (portata 4 V); in linea; messaggi persi: 2"));
    QVERIFY2(tiles.at(2)->accessibleDescription().startsWith(QLatin1String("scritto A = 165; fuori linea dalle ")),
             qPrintable(tiles.at(2)->accessibleDescription()));

    teacher.window.findChild<QLineEdit *>(QStringLiteral("filtro"))->setText(QStringLiteral("rt2047"));
    QCOMPARE(teacher.window.visibleTiles().size(), 1);
    QCOMPARE(teacher.window.visibleTiles().first()->key(), QStringLiteral("banco-2/rt2047"));
}

void ClassWindowTest::thirtyTilesFitTheScreen()
{
    ClassBoard board;
    ClassWindow window(board, QStringLiteral("mqtt://aula:1883"), [] { return qint64(5000); });
    for (int i = 1; i <= 30; ++i)
        board.take(QStringLiteral("station/banco-%1/rt2047/reading").arg(i, 2, 10, QLatin1Char('0')).toUtf8(), reading(1), 5000);
    window.show();
    QVERIFY(window.width() <= 1920 && window.height() <= 1040);
    QCOMPARE(window.visibleTiles().size(), 30);
    QApplication::processEvents();
    for (const StationTile *tile : window.visibleTiles()) {
        const QRect onWindow(tile->mapTo(&window, QPoint(0, 0)), tile->size());
        QVERIFY2(window.rect().contains(onWindow), qPrintable(tile->key() + QStringLiteral(" %1,%2 %3x%4 in %5x%6").arg(onWindow.x()).arg(onWindow.y()).arg(onWindow.width()).arg(onWindow.height()).arg(window.width()).arg(window.height())));
    }
}

void ClassWindowTest::theRecordFolderHoldsWhatTheStationRecorded()
{
    QVERIFY2(m_broker.start(), qPrintable(m_broker.failure()));
    QTemporaryDir folder;
    TeacherWindow teacher(m_broker, folder.path());
    QVERIFY(listens(teacher, m_broker));
    const QString own = folder.filePath(QStringLiteral("own.csv"));
    {
        PublishedWindow<Rt2047Window> station(QStringLiteral("rt2047"), settingsFor(m_broker), QStringLiteral("banco-1"), own);
        QList<int> bytes;
        for (int i = 0; i < 40; ++i)
            bytes << (i * 29) % 250;
        station.bench.line.scriptReplyBytes(bytes);
        station.runPasses([&station] { station.window->panel().clickAtrange(); }, int(bytes.size()));
        station.publisher.finish();
    }
    const QString copy = folder.filePath(QStringLiteral("banco-1-rt2047.csv"));
    QTRY_COMPARE_WITH_TIMEOUT(lastSeq(teacher.board, "banco-1/rt2047"), 40, 10000);
    QVERIFY(!contents(own).isEmpty());
    // Its rows go once the window has taken the messages that came together.
    QTRY_COMPARE_WITH_TIMEOUT(contents(copy), contents(own), 5000);
    QVERIFY(teacher.alerts.isEmpty());
}

void ClassWindowTest::aRetainedReadingIsNeverRecorded()
{
    QVERIFY2(m_broker.start(), qPrintable(m_broker.failure()));
    publish(m_broker, "station/banco-1/rt2047/reading", reading(1), true);
    QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("banco-1-rt2047.csv"));
    for (int start = 1; start <= 2; ++start) {
        TeacherWindow teacher(m_broker, folder.path());
        QVERIFY(listens(teacher, m_broker));
        publish(m_broker, "station/banco-1/rt2047/reading", reading(start + 1, 0.5, start));
        QTRY_COMPARE_WITH_TIMEOUT(lastSeq(teacher.board, "banco-1/rt2047"), start + 1, 10000);
    }
    // The header and the two live readings.
    QCOMPARE(contents(copy).count('\n'), 3);
}

void ClassWindowTest::nothingMissedWhileTheTeacherIsAway()
{
    QVERIFY2(m_broker.start(), qPrintable(m_broker.failure()));
    QTemporaryDir folder;
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        TeacherWindow teacher(m_broker, folder.path(), id);
        QVERIFY(listens(teacher, m_broker));
        publish(m_broker, "station/banco-1/rt2047/reading", reading(1, 0.5, 1));
        QTRY_COMPARE_WITH_TIMEOUT(lastSeq(teacher.board, "banco-1/rt2047"), 1, 10000);
    } // gone without a goodbye, as when it crashes or its network goes
    for (int seq = 2; seq <= 5; ++seq)
        publish(m_broker, "station/banco-1/rt2047/reading", reading(seq, 0.5, seq));
    QVERIFY2(m_broker.restart(), qPrintable(m_broker.failure()));
    publish(m_broker, "station/banco-1/rt2047/reading", reading(6, 0.5, 6));
    TeacherWindow teacher(m_broker, folder.path(), id);
    QTRY_COMPARE_WITH_TIMEOUT(lastSeq(teacher.board, "banco-1/rt2047"), 6, 10000);
    QCOMPARE(teacher.board.tile(QStringLiteral("banco-1/rt2047"))->lost, 0);
    QTRY_COMPARE_WITH_TIMEOUT(contents(folder.filePath(QStringLiteral("banco-1-rt2047.csv"))).count('\n'), 7, 5000);
}

void ClassWindowTest::theTeachersIdIsMadeOnceAndKept()
{
    QTemporaryDir folder;
    const QString lab = folder.filePath(QStringLiteral("none.conf"));
    QString problem;
    StationSettings first(lab, folder.filePath(QStringLiteral("first.conf")));
    const QString id = teacherClientId(first, problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QVERIFY2(QRegularExpression(QStringLiteral("^station-class-[0-9a-f]{32}$")).match(id).hasMatch(), qPrintable(id));
    StationSettings again(lab, folder.filePath(QStringLiteral("first.conf")));
    QCOMPARE(teacherClientId(again, problem), id);
    StationSettings other(lab, folder.filePath(QStringLiteral("other.conf")));
    QVERIFY(teacherClientId(other, problem) != id);
}

void ClassWindowTest::aForeignFileIsLeftAloneAndTheRestGoesOn()
{
    QTemporaryDir folder;
    QFile foreign(folder.filePath(QStringLiteral("banco-1-rt2047.csv")));
    QVERIFY(foreign.open(QIODevice::WriteOnly));
    foreign.write("a,b\r\n1,2\r\n");
    foreign.close();
    ClassRecorder recorder(folder.path());
    QStringList alerts;
    recorder.setFailureAlert([&alerts](const QString &file, const QString &why) { alerts << file + ": " + why; });
    for (int seq = 1; seq <= 3; ++seq) {
        recorder.addReading(QStringLiteral("banco-1"), QStringLiteral("rt2047"), voltPass(reading(seq)));
        recorder.addReading(QStringLiteral("banco-2"), QStringLiteral("rt2047"), voltPass(reading(seq)));
    }
    // A name no station may have makes no file.
    recorder.addReading(QStringLiteral("a\nb"), QStringLiteral("rt2047"), voltPass(reading(1)));
    recorder.flush();
    QCOMPARE(alerts.size(), 1);
    QVERIFY(alerts.first().contains(QLatin1String("banco-1-rt2047.csv")));
    QCOMPARE(contents(foreign.fileName()), QByteArray("a,b\r\n1,2\r\n"));
    const QList<QByteArray> rows = contents(folder.filePath(QStringLiteral("banco-2-rt2047.csv"))).split('\n');
    QCOMPARE(rows.size(), 5); // the header, three rows, nothing after the last line break
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 2);
}

void ClassWindowTest::doubleClickOpensTheStationsChart()
{
    ClassBoard board;
    ClassWindow window(board, QStringLiteral("mqtt://aula:1883"), [] { return QDateTime::currentMSecsSinceEpoch(); });
    window.show();
    board.take("station/banco-1/rt2047/reading", reading(1), QDateTime::currentMSecsSinceEpoch());
    StationTile *tile = window.tile(QStringLiteral("banco-1/rt2047"));
    QVERIFY(tile);
    QTest::mouseDClick(tile, Qt::LeftButton);
    QWidget *chart = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->windowTitle() == QLatin1String("Grafico - banco-1 (rt2047)"))
            chart = widget;
    }
    QVERIFY(chart);
    QVERIFY(chart->isVisible());
    QCOMPARE(chart->parentWidget(), &window);
}

void ClassWindowTest::aTileRepaintsAtTheFramesPaceNotAtEachMessage()
{
    ClassBoard board;
    ClassWindow window(board, QStringLiteral("mqtt://aula:1883"), [] { return QDateTime::currentMSecsSinceEpoch(); });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QByteArray topic = "station/banco-1/rt2047/reading";
    board.take(topic, reading(1, 0.1), QDateTime::currentMSecsSinceEpoch());
    StationTile *tile = window.tile(QStringLiteral("banco-1/rt2047"));
    QVERIFY(tile);
    QTRY_VERIFY(tile->text().reading.startsWith(QLocale().toString(0.1)));
    struct PaintCount : QObject
    {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } count;
    tile->installEventFilter(&count);
    // Every message another reading, each in its own turn of the event loop, as from the broker.
    QElapsedTimer elapsed;
    elapsed.start();
    constexpr int Messages = 300;
    for (int seq = 2; seq <= Messages; ++seq) {
        board.take(topic, reading(seq, seq / 100.0), QDateTime::currentMSecsSinceEpoch());
        QCoreApplication::processEvents();
    }
    const QString last = QLocale().toString(Messages / 100.0);
    QTRY_VERIFY(tile->text().reading.startsWith(last));
    QTest::qWait(ClassWindow::FrameMs);
    const int frames = int(elapsed.elapsed() / ClassWindow::FrameMs) + 2;
    QVERIFY2(count.paints <= frames, qPrintable(QStringLiteral("%1 paints in %2 frames").arg(count.paints).arg(frames)));
    QVERIFY(count.paints >= 1);
}

QTEST_MAIN(ClassWindowTest)
#include "classwindowtest.moc"
