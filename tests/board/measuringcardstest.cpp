/*
 * Checks the thermometer and voltmeter cards in three ways: through the static conversion from
 * degrees to a byte, on a card object whose clock the test moves by hand, and through a bench that
 * takes typed console lines and port commands. In the bytes sent, 0 and 1 set the direction of
 * ports A and B, where a set bit is an output, 5 writes the latch of port B and 2 reads port A.
 * The order of setup matters: port A must be an input for a measurement to be read, and the
 * voltmeter needs its range lines driven.
 */
#include "cardbench.h"
#include "thermometercard.h"
#include "voltmetercard.h"

#include <QTest>

#include <chrono>

using namespace station::board;
using namespace station::board::test;
using namespace std::chrono_literals;

// The measuring cards: thermometer with its relay, voltmeter with its ranges.
class MeasuringCardsTest : public QObject
{
    Q_OBJECT

private slots:
    void sensorByte_data();
    void sensorByte();
    void thermometerOverTheBoard();
    void temperatureDrifts();
    void lateReadAnswersItsMoment();
    void voltmeter_data();
    void voltmeter();
    void voltmeterShowsItsRange();
    void consoleValues_data();
    void consoleValues();
    void voltWithNoRangeSelected_data();
    void voltWithNoRangeSelected();
    void driftStopsAtTheLimit();
};

// The rows follow 128 + 2 x celsius, with halves rounded away from zero before the 128 is added:
// 25.25 gives 50.5, then 51, then 179, and -0.25 gives -0.5, then -1, then 127. Results outside 0
// to 255 stop at the nearer end, so 100 °C gives 255 and not 328.
void MeasuringCardsTest::sensorByte_data()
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


void MeasuringCardsTest::sensorByte()
{
    QFETCH(double, celsius);
    QFETCH(int, byte);
    QCOMPARE(int(ThermometerCard::sensorByte(celsius)), byte);
}


// One bench serves the whole test, so each step starts from the port directions, latches and
// temperature that the steps before it left.
void MeasuringCardsTest::thermometerOverTheBoard()
{
    CardBench bench(QStringLiteral("rt2045"));
    // A decimal comma is taken and shown back as a point. 25.5 °C is 128 + 51 = 179, the 0xB3 read
    // next.
    QCOMPARE(bench.command(QStringLiteral("temp 25,5")), QStringLiteral("temperatura 25.5 °C  (179)"));
    // The thermometer mode: all of port A inputs, then a read.
    QCOMPARE(bench.send({0, 0, 2}), QByteArray("\xB3", 1));
    QCOMPARE(bench.show(), QStringLiteral("temperatura 25.5 °C  (179)   relè non attivato"));
    // Relay on and off as the thermostat switches it.
    bench.send({1, 255, 5, 1});
    QVERIFY(bench.show().endsWith(QStringLiteral("relè attivato")));
    bench.send({5, 0});
    QVERIFY(bench.show().endsWith(QStringLiteral("relè non attivato")));
    // A relay line that is an input is not driven.
    bench.send({5, 1, 1, 0});
    QVERIFY(bench.show().endsWith(QStringLiteral("relè non attivato")));
    QCOMPARE(bench.command(QStringLiteral("temp warm")), QStringLiteral("uso: temp C   (gradi Celsius, per esempio 25.5)"));
    // The refused word has left the temperature alone, and port A is still an input, so the byte
    // is 179 as before.
    QCOMPARE(bench.readA(), 179);
}


void MeasuringCardsTest::temperatureDrifts()
{
    auto now = std::chrono::steady_clock::time_point{} + 1h;
    // The card asks this lambda for the time, and the lambda holds now by reference: adding to now
    // makes time pass for the card without any real waiting.
    ThermometerCard card([&now] { return now; });
    QString reply;
    QVERIFY(card.command(QStringLiteral("temp 20"), &reply));
    QCOMPARE(card.refreshInterval(), 0ms);
    QVERIFY(card.command(QStringLiteral("drift 1"), &reply));
    QCOMPARE(reply, QStringLiteral("deriva 1 °C al minuto"));
    QVERIFY(card.refreshInterval() > 0ms);
    now += 30s;
    // Half a minute at 1 °C a minute gives 20.5 °C, so 128 + 41 = 169. A further minute gives 21.5
    // °C and 171.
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


void MeasuringCardsTest::lateReadAnswersItsMoment()
{
    // The board takes a read a little after its moment on the line: a drifting sensor must
    // answer what it gave at that moment, not what it gives when the read is taken.
    auto now = std::chrono::steady_clock::time_point{} + 1h;
    BoardModel board(std::make_unique<ThermometerCard>([&now] { return now; }));
    QString reply;
    QVERIFY(board.card().command(QStringLiteral("temp 20"), &reply));
    QVERIFY(board.card().command(QStringLiteral("drift 60"), &reply));
    // At 60 °C a minute the sensor gains 1 °C a second: it stands at 21 °C, byte 170, at moment
    // and at 22 °C, byte 172, at now.
    const auto moment = now + 1s;
    now += 2s;
    QCOMPARE(board.receive(byteOf(Command::READ_A), moment), std::optional<std::uint8_t>(170));
    QCOMPARE(board.receive(byteOf(Command::READ_A)), std::optional<std::uint8_t>(172));
    // Output lines read back their latch at any moment.
    QCOMPARE(feed(board, {byteOf(Command::DIR_A), 0x0F, byteOf(Command::WRITE_A), 0x05}), QByteArray());
    // Mask 0x0F makes the low four lines outputs, which give the latched 5, while the high four
    // still give the sensor's bits at moment: 170 is 0xAA, so the answer is 0xA0 | 0x05 = 165.
    QCOMPARE(board.receive(byteOf(Command::READ_A), moment), std::optional<std::uint8_t>((170 & 0xF0) | 0x05));
}

// A range is selected by a single zero among the low four bits of the code: 7 is 0111, 11 is 1011,
// 13 is 1101 and 14 is 1110. The byte is volts / full scale x 255, rounded and kept within 0 to
// 255: 20 V on 100 V gives 51, and 0.5 V on 1 V gives 127.5, so 128. Codes 0 and 3 have more than
// one zero bit and read 0.
void MeasuringCardsTest::voltmeter_data()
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


void MeasuringCardsTest::voltmeter()
{
    QFETCH(int, rangeCode);
    QFETCH(double, volts);
    QFETCH(int, byte);
    CardBench bench(QStringLiteral("rt2047"));
    bench.command(QStringLiteral("volt %1").arg(volts));
    // The voltmeter's range write, then its measuring pass.
    QCOMPARE(bench.send({1, 255, 5, rangeCode, 0, 0, 2}), QByteArray(1, static_cast<char>(byte)));
}


void MeasuringCardsTest::voltmeterShowsItsRange()
{
    CardBench bench(QStringLiteral("rt2047"));
    QCOMPARE(bench.show(), QStringLiteral("nessuna portata  (codice 0)   tensione 0 V  (0)"));
    QCOMPARE(bench.command(QStringLiteral("volt 5")), QStringLiteral("tensione 5 V  (0)"));
    bench.send({1, 255, 5, 11});
    QCOMPARE(bench.show(), QStringLiteral("portata 10 V  (codice 11)   tensione 5 V  (128)"));
    // The range lines must be outputs to count.
    bench.send({1, 0});
    QCOMPARE(bench.show(), QStringLiteral("nessuna portata  (codice 0)   tensione 5 V  (0)"));
    QCOMPARE(VoltmeterCard::fullScale(14), 1000.0);
}


// Two kinds of odd value are told apart. One that the card's input cannot reach, such as 70 °C, is
// accepted, shown as typed and read as the end of the scale. One that is not finite or is far
// beyond reason, such as nan, 1e400 or -300 °C, is refused, and the byte keeps its starting value,
// 178 for 25 °C or 128 for 5 V.
void MeasuringCardsTest::consoleValues_data()
{
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("byte"); // port A read afterwards: thermometer 25 °C before, voltmeter 5 V on 10 V

    const QString kept = QStringLiteral("nulla è cambiato");
    QTest::newRow("temp above the sensor") << "rt2045" << "temp 70"
        << "temperatura 70 °C  (255): fuori dal campo del sensore (da -64 a 63.5 °C), la scheda segna 63.5 °C" << 255;
    QTest::newRow("temp below the sensor") << "rt2045" << "temp -70"
        << "temperatura -70 °C  (0): fuori dal campo del sensore (da -64 a 63.5 °C), la scheda segna -64 °C" << 0;
    QTest::newRow("temp at the sensor's end") << "rt2045" << "temp 63.5" << "temperatura 63.5 °C  (255)" << 255;
    QTest::newRow("temp nan") << "rt2045" << "temp nan" << kept << 178;
    QTest::newRow("temp inf") << "rt2045" << "temp -inf" << kept << 178;
    QTest::newRow("temp beyond a double") << "rt2045" << "temp 1e400" << kept << 178;
    QTest::newRow("temp below absolute zero") << "rt2045" << "temp -300" << kept << 178;
    QTest::newRow("drift huge") << "rt2045" << "drift 1.79e308" << kept << 178;
    QTest::newRow("drift inf") << "rt2045" << "drift inf" << kept << 178;
    QTest::newRow("temp no number") << "rt2045" << "temp 25x" << "uso: temp C" << 178;
    QTest::newRow("volt below zero") << "rt2047" << "volt -5"
        << "tensione -5 V  (0): fuori campo (portata 10 V: da 0 a 10 V), la scheda misura 0 V" << 0;
    QTest::newRow("volt above the range") << "rt2047" << "volt 12"
        << "tensione 12 V  (255): fuori campo (portata 10 V: da 0 a 10 V), la scheda misura 10 V" << 255;
    QTest::newRow("volt at full scale") << "rt2047" << "volt +10" << "tensione 10 V  (255)" << 255;
    QTest::newRow("volt absurd") << "rt2047" << "volt 1e6" << kept << 128;
    QTest::newRow("volt nan") << "rt2047" << "volt NaN" << kept << 128;
}

void MeasuringCardsTest::consoleValues()
{
    QFETCH(QString, card);
    QFETCH(QString, line);
    QFETCH(QString, reply);
    QFETCH(int, byte);
    CardBench bench(card);
    // Both branches make port A an input, because output lines would read back their latch in
    // place of the measurement. The voltmeter also gets code 11, its 10 V range, without which its
    // byte would be 0.
    if (card == QLatin1String("rt2045")) {
        QVERIFY(bench.command(QStringLiteral("temp 25")).startsWith(QStringLiteral("temperatura 25 °C")));
        bench.send({0, 0});
    } else {
        bench.send({1, 255, 5, 11, 0, 0});
        bench.command(QStringLiteral("volt 5"));
    }
    const QString shownBefore = bench.show();
    const QString answer = bench.command(line);
    QVERIFY2(answer.contains(reply), qPrintable(answer));
    QCOMPARE(bench.readA(), byte);
    // A refused value must leave the whole display as it was. The byte alone would miss a change
    // smaller than half a step.
    if (reply.contains(QStringLiteral("nulla")))
        QCOMPARE(bench.show(), shownBefore);
}

// The byte is 0 for any voltage here, so the reply text is what tells the rows apart. 1000 V, the
// highest full scale, still counts as within range.
void MeasuringCardsTest::voltWithNoRangeSelected_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("reply");
    QTest::newRow("within the highest range") << "volt 999" << "tensione 999 V  (0)";
    QTest::newRow("at the highest full scale") << "volt 1000" << "tensione 1000 V  (0)";
    QTest::newRow("beyond every range")
        << "volt 2000" << "tensione 2000 V  (0): fuori campo (oltre 1000 V, il fondo scala più alto), la scheda misura 0 V";
    QTest::newRow("below zero") << "volt -5" << "tensione -5 V  (0): fuori campo (sotto 0 V), la scheda misura 0 V";
}

// Before the program picks a range, a voltage no range could measure is still said to be out of range.
void MeasuringCardsTest::voltWithNoRangeSelected()
{
    QFETCH(QString, line);
    QFETCH(QString, reply);
    CardBench bench(QStringLiteral("rt2047"));
    QCOMPARE(bench.command(line), reply);
    QCOMPARE(bench.readA(), 0);
}

// A drift stops at the card's limits however long it runs: 1000 °C a minute for 100 years would
// otherwise add about 5 x 10^10 °C. The second drift starts from the limit that the first one
// reached.
void MeasuringCardsTest::driftStopsAtTheLimit()
{
    auto now = std::chrono::steady_clock::time_point{} + 1h;
    ThermometerCard card([&now] { return now; });
    QString reply;
    QVERIFY(card.command(QStringLiteral("drift 1000"), &reply));
    now += std::chrono::hours(24 * 365 * 100);
    QCOMPARE(card.celsius(), ThermometerCard::HighestCelsius);
    QVERIFY(card.command(QStringLiteral("drift -1000"), &reply));
    // The two spans of 876,000 hours come to about 6.3 x 10^18 ns, which a signed 64-bit count of
    // nanoseconds still holds; a third would overflow it.
    now += std::chrono::hours(24 * 365 * 100);
    QCOMPARE(card.celsius(), ThermometerCard::LowestCelsius);
    QCOMPARE(int(card.inputA()), 0);
}

// The moc file is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_GUILESS_MAIN(MeasuringCardsTest)
#include "measuringcardstest.moc"
