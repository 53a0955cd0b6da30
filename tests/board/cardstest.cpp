#include "boardmodel.h"
#include "boardprotocol.h"
#include "card.h"
#include "lampcard.h"
#include "thermometercard.h"
#include "voltmetercard.h"

#include <QTest>

#include <chrono>

using namespace station::board;
using namespace std::chrono_literals;

namespace {

struct Bench
{
    explicit Bench(const QString &card) : board(makeCard(card)) {}

    // Sends bytes as the programs do; gives the replies.
    QByteArray send(const QList<int> &bytes)
    {
        QByteArray replies;
        for (int byte : bytes) {
            if (const auto reply = board.receive(static_cast<std::uint8_t>(byte)))
                replies.append(static_cast<char>(*reply));
        }
        return replies;
    }
    QString command(const QString &line)
    {
        QString reply;
        if (!board.card().command(line, &reply))
            return QStringLiteral("<unknown>");
        return reply;
    }
    int readA() { return static_cast<unsigned char>(send({READ_A}).at(0)); }

    BoardModel board;
};

} // namespace

class CardsTest : public QObject
{
    Q_OBJECT

private slots:
    void everyNameMakesItsCard();
    void digitalIo_data();
    void digitalIo();
    void switchCommands_data();
    void switchCommands();
    void lampsAndDigit_data();
    void lampsAndDigit();
    void sensorByte_data();
    void sensorByte();
    void thermometerOverTheBoard();
    void temperatureDrifts();
    void voltmeter_data();
    void voltmeter();
    void voltmeterShowsItsRange();
    void powerSupply_data();
    void powerSupply();
    void unknownCommandsAreRefused_data();
    void unknownCommandsAreRefused();
};

void CardsTest::everyNameMakesItsCard()
{
    for (const QString &name : cardNames()) {
        const auto card = makeCard(name);
        QVERIFY2(card, qPrintable(name));
        QCOMPARE(card->name(), name);
        QVERIFY(!card->commandHelp().isEmpty());
    }
    QCOMPARE(cardNames().size(), 5);
    QVERIFY(!makeCard(QStringLiteral("rt2048")));
}

void CardsTest::digitalIo_data()
{
    QTest::addColumn<QString>("switches");
    QTest::addColumn<QList<int>>("bytes");
    QTest::addColumn<QString>("show");
    QTest::addColumn<QByteArray>("replies");

    QTest::newRow("LEDs from port A") << QString() << QList<int>{0, 255, 4, 165}
                                      << "LED 1 0 1 0 0 1 0 1  (165)   DIP 0 0 0 0 0 0 0 0  (0)" << QByteArray();
    QTest::newRow("only output lines light") << QString() << QList<int>{0, 0x0F, 4, 0xFF}
                                             << "LED 1 1 1 1 0 0 0 0  (15)   DIP 0 0 0 0 0 0 0 0  (0)" << QByteArray();
    QTest::newRow("switch test") << "switches 165" << QList<int>{1, 0, 0, 255, 3, 4, 165}
                                 << "LED 1 0 1 0 0 1 0 1  (165)   DIP 1 0 1 0 0 1 0 1  (165)" << QByteArray("\xA5", 1);
    QTest::newRow("switches under output lines of B") << "switches 15" << QList<int>{1, 0xF0, 5, 0x30, 3}
                                                      << "LED 0 0 0 0 0 0 0 0  (0)   DIP 1 1 1 1 0 0 0 0  (15)"
                                                      << QByteArray("\x3F", 1);
}

void CardsTest::digitalIo()
{
    QFETCH(QString, switches);
    QFETCH(QList<int>, bytes);
    QFETCH(QString, show);
    QFETCH(QByteArray, replies);
    Bench bench(QStringLiteral("rt2041"));
    if (!switches.isEmpty())
        bench.command(switches);
    QCOMPARE(bench.send(bytes), replies);
    QCOMPARE(bench.board.card().show(), show);
}

void CardsTest::switchCommands_data()
{
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<int>("switches");
    QTest::addColumn<QString>("lastReply");

    QTest::newRow("all") << QStringList{"switches 255"} << 255 << "DIP 1 1 1 1 1 1 1 1  (255)";
    QTest::newRow("one on") << QStringList{"switch 1 on"} << 1 << "DIP 1 0 0 0 0 0 0 0  (1)";
    QTest::newRow("top one on") << QStringList{"SWITCH 8 ON"} << 128 << "DIP 0 0 0 0 0 0 0 1  (128)";
    QTest::newRow("one off") << QStringList{"switches 255", "switch 3 off"} << 251 << "DIP 1 1 0 1 1 1 1 1  (251)";
    QTest::newRow("too big") << QStringList{"switches 5", "switches 256"} << 5 << "uso: switches N   (N da 0 a 255, DIP 1 = bit 0)";
    QTest::newRow("not a number") << QStringList{"switches five"} << 0 << "uso: switches N   (N da 0 a 255, DIP 1 = bit 0)";
    QTest::newRow("no switch 9") << QStringList{"switch 9 on"} << 0 << "uso: switch I on|off   (I da 1 a 8)";
    QTest::newRow("no state") << QStringList{"switch 2"} << 0 << "uso: switch I on|off   (I da 1 a 8)";
}

void CardsTest::switchCommands()
{
    QFETCH(QStringList, commands);
    QFETCH(int, switches);
    QFETCH(QString, lastReply);
    Bench bench(QStringLiteral("rt2041"));
    QString reply;
    for (const QString &line : commands)
        reply = bench.command(line);
    QCOMPARE(reply, lastReply);
    QCOMPARE(int(bench.board.card().inputB()), switches);
}

void CardsTest::lampsAndDigit_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("digit");
    QTest::addColumn<QString>("show");

    const QList<int> digitCodes = {63, 6, 91, 79, 100, 109, 125, 7, 127, 111};
    for (int digit = 0; digit < 10; ++digit)
        QTest::addRow("digit %d", digit) << digitCodes[digit] << QString::number(digit) << QString();
    QTest::newRow("point alone") << 128 << "." << "lampade . . . . . . . *  (128)   cifra .  [dp]";
    QTest::newRow("digit and point") << 63 + 128 << "0." << QString();
    QTest::newRow("all on") << 255 << "8." << "lampade * * * * * * * *  (255)   cifra 8.  [a b c d e f g dp]";
    QTest::newRow("dark") << 0 << "" << "lampade . . . . . . . .  (0)   cifra spenta  []";
    QTest::newRow("no digit") << 165 << "?" << "lampade * . * . . * . *  (165)   cifra ?  [a c f dp]";
    QTest::newRow("four with b lit is no table code") << 102 << "?" << QString();
}

void CardsTest::lampsAndDigit()
{
    QFETCH(int, code);
    QFETCH(QString, digit);
    QFETCH(QString, show);
    QCOMPARE(LampCard::digitOf(static_cast<std::uint8_t>(code)), digit);
    Bench bench(QStringLiteral("rt2043"));
    // The lamp program's own port-A write.
    bench.send({1, 128, 5, 0, 0, 255, 4, code});
    if (!show.isEmpty())
        QCOMPARE(bench.board.card().show(), show);
    else
        QVERIFY(bench.board.card().show().contains(QStringLiteral("cifra %1  [").arg(digit)));
}

void CardsTest::sensorByte_data()
{
    QTest::addColumn<double>("celsius");
    QTest::addColumn<int>("byte");

    QTest::newRow("0 C") << 0.0 << 128;
    QTest::newRow("25 C") << 25.0 << 178;
    QTest::newRow("quarter rounds up") << 25.25 << 179;
    QTest::newRow("below half a step") << 20.1 << 168;
    QTest::newRow("negative quarter") << -0.25 << 127;
    QTest::newRow("lowest") << -64.0 << 0;
    QTest::newRow("below the range") << -80.0 << 0;
    QTest::newRow("highest") << 63.5 << 255;
    QTest::newRow("above the range") << 100.0 << 255;
}

void CardsTest::sensorByte()
{
    QFETCH(double, celsius);
    QFETCH(int, byte);
    QCOMPARE(int(ThermometerCard::sensorByte(celsius)), byte);
}

void CardsTest::thermometerOverTheBoard()
{
    Bench bench(QStringLiteral("rt2045"));
    QCOMPARE(bench.command(QStringLiteral("temp 25,5")), QStringLiteral("temperatura 25.5 °C  (179)"));
    // The thermometer mode: all of port A inputs, then a read.
    QCOMPARE(bench.send({0, 0, 2}), QByteArray("\xB3", 1));
    QCOMPARE(bench.board.card().show(), QStringLiteral("temperatura 25.5 °C  (179)   relè non attivato"));
    // Relay on and off as the thermostat switches it.
    bench.send({1, 255, 5, 1});
    QVERIFY(bench.board.card().show().endsWith(QStringLiteral("relè attivato")));
    bench.send({5, 0});
    QVERIFY(bench.board.card().show().endsWith(QStringLiteral("relè non attivato")));
    // A relay line that is an input is not driven.
    bench.send({5, 1, 1, 0});
    QVERIFY(bench.board.card().show().endsWith(QStringLiteral("relè non attivato")));
    QCOMPARE(bench.command(QStringLiteral("temp warm")), QStringLiteral("uso: temp C   (gradi Celsius, per esempio 25.5)"));
    QCOMPARE(bench.readA(), 179);
}

void CardsTest::temperatureDrifts()
{
    auto now = std::chrono::steady_clock::time_point{} + 1h;
    ThermometerCard card([&now] { return now; });
    QString reply;
    QVERIFY(card.command(QStringLiteral("temp 20"), &reply));
    QCOMPARE(card.refreshInterval(), 0ms);
    QVERIFY(card.command(QStringLiteral("drift 1"), &reply));
    QCOMPARE(reply, QStringLiteral("deriva 1 °C al minuto"));
    QVERIFY(card.refreshInterval() > 0ms);
    now += 30s;
    QCOMPARE(int(card.inputA()), 169);
    now += 60s;
    QCOMPARE(card.show(), QStringLiteral("temperatura 21.5 °C  (171)   relè non attivato"));
    // Changing the drift keeps the temperature reached; stopping it holds the temperature.
    QVERIFY(card.command(QStringLiteral("drift -0.5"), &reply));
    now += 60s;
    QCOMPARE(card.celsius(), 21.0);
    QVERIFY(card.command(QStringLiteral("drift 0"), &reply));
    now += 10min;
    QCOMPARE(card.celsius(), 21.0);
    QCOMPARE(card.refreshInterval(), 0ms);
}

void CardsTest::voltmeter_data()
{
    QTest::addColumn<int>("rangeCode");
    QTest::addColumn<double>("volts");
    QTest::addColumn<int>("byte");

    QTest::newRow("1 V, half") << 7 << 0.5 << 128;
    QTest::newRow("1 V, full") << 7 << 1.0 << 255;
    QTest::newRow("1 V, over") << 7 << 2.0 << 255;
    QTest::newRow("10 V") << 11 << 5.0 << 128;
    QTest::newRow("100 V") << 13 << 20.0 << 51;
    QTest::newRow("1000 V") << 14 << 400.0 << 102;
    QTest::newRow("negative") << 7 << -1.0 << 0;
    QTest::newRow("no range code") << 0 << 5.0 << 0;
    QTest::newRow("two ranges at once") << 3 << 0.5 << 0;
    QTest::newRow("high nibble does not count") << 0xF7 << 0.5 << 128;
}

void CardsTest::voltmeter()
{
    QFETCH(int, rangeCode);
    QFETCH(double, volts);
    QFETCH(int, byte);
    Bench bench(QStringLiteral("rt2047"));
    bench.command(QStringLiteral("volt %1").arg(volts));
    // The voltmeter's range write, then its measuring pass.
    QCOMPARE(bench.send({1, 255, 5, rangeCode, 0, 0, 2}), QByteArray(1, static_cast<char>(byte)));
}

void CardsTest::voltmeterShowsItsRange()
{
    Bench bench(QStringLiteral("rt2047"));
    QCOMPARE(bench.board.card().show(), QStringLiteral("nessuna portata  (codice 0)   tensione 0 V  (0)"));
    QCOMPARE(bench.command(QStringLiteral("volt 5")), QStringLiteral("tensione 5 V  (0)"));
    bench.send({1, 255, 5, 11});
    QCOMPARE(bench.board.card().show(), QStringLiteral("portata 10 V  (codice 11)   tensione 5 V  (128)"));
    // The range lines must be outputs to count.
    bench.send({1, 0});
    QCOMPARE(bench.board.card().show(), QStringLiteral("nessuna portata  (codice 0)   tensione 5 V  (0)"));
    QCOMPARE(VoltmeterCard::fullScale(14), 1000.0);
}

void CardsTest::powerSupply_data()
{
    QTest::addColumn<QList<int>>("bytes");
    QTest::addColumn<QString>("show");

    QTest::newRow("0") << QList<int>{0, 255, 4, 0} << "uscita 0 V  (0)";
    QTest::newRow("0.1") << QList<int>{0, 255, 4, 1} << "uscita 0.1 V  (1)";
    QTest::newRow("12.3") << QList<int>{0, 255, 4, 123} << "uscita 12.3 V  (123)";
    QTest::newRow("whole volts") << QList<int>{0, 255, 4, 100} << "uscita 10 V  (100)";
    QTest::newRow("25.5") << QList<int>{0, 255, 4, 255} << "uscita 25.5 V  (255)";
    QTest::newRow("lines not outputs") << QList<int>{4, 123} << "uscita 0 V  (0)";
}

void CardsTest::powerSupply()
{
    QFETCH(QList<int>, bytes);
    QFETCH(QString, show);
    Bench bench(QStringLiteral("rt2049"));
    bench.send(bytes);
    QCOMPARE(bench.board.card().show(), show);
}

void CardsTest::unknownCommandsAreRefused_data()
{
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("line");

    QTest::newRow("power supply") << "rt2049" << "volt 3";
    QTest::newRow("lamps") << "rt2043" << "switches 3";
    QTest::newRow("thermometer") << "rt2045" << "volt 3";
    QTest::newRow("voltmeter") << "rt2047" << "temp 3";
    QTest::newRow("digital I/O") << "rt2041" << "temp 3";
}

void CardsTest::unknownCommandsAreRefused()
{
    QFETCH(QString, card);
    QFETCH(QString, line);
    Bench bench(card);
    const QString before = bench.board.card().show();
    QCOMPARE(bench.command(line), QStringLiteral("<unknown>"));
    QCOMPARE(bench.board.card().show(), before);
}

QTEST_GUILESS_MAIN(CardsTest)
#include "cardstest.moc"
