#include "cardbench.h"
#include "lampcard.h"

#include <QTest>

using namespace station::board;
using namespace station::board::test;

// The cards that only take outputs or give switches: digital I/O, lamps and digit, power supply.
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
                                      << "LED bit 0-7: 1 0 1 0 0 1 0 1  (165)   DIP bit 0-7: 0 0 0 0 0 0 0 0  (0)" << QByteArray();
    QTest::newRow("only output lines light") << QString() << QList<int>{0, 0x0F, 4, 0xFF}
                                             << "LED bit 0-7: 1 1 1 1 0 0 0 0  (15)   DIP bit 0-7: 0 0 0 0 0 0 0 0  (0)" << QByteArray();
    QTest::newRow("switch test") << "switches 165" << QList<int>{1, 0, 0, 255, 3, 4, 165}
                                 << "LED bit 0-7: 1 0 1 0 0 1 0 1  (165)   DIP bit 0-7: 1 0 1 0 0 1 0 1  (165)" << QByteArray("\xA5", 1);
    QTest::newRow("switches under output lines of B") << "switches 15" << QList<int>{1, 0xF0, 5, 0x30, 3}
                                                      << "LED bit 0-7: 0 0 0 0 0 0 0 0  (0)   DIP bit 0-7: 1 1 1 1 0 0 0 0  (15)"
                                                      << QByteArray("\x3F", 1);
}

void CardsTest::digitalIo()
{
    QFETCH(QString, switches);
    QFETCH(QList<int>, bytes);
    QFETCH(QString, show);
    QFETCH(QByteArray, replies);
    CardBench bench(QStringLiteral("rt2041"));
    if (!switches.isEmpty())
        bench.command(switches);
    QCOMPARE(bench.send(bytes), replies);
    QCOMPARE(bench.show(), show);
}

void CardsTest::switchCommands_data()
{
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<int>("switches");
    QTest::addColumn<QString>("lastReply");

    QTest::newRow("all") << QStringList{"switches 255"} << 255 << "DIP bit 0-7: 1 1 1 1 1 1 1 1  (255)";
    QTest::newRow("one on") << QStringList{"switch 1 on"} << 1 << "DIP bit 0-7: 1 0 0 0 0 0 0 0  (1)";
    QTest::newRow("top one on") << QStringList{"SWITCH 8 ON"} << 128 << "DIP bit 0-7: 0 0 0 0 0 0 0 1  (128)";
    QTest::newRow("one off") << QStringList{"switches 255", "switch 3 off"} << 251 << "DIP bit 0-7: 1 1 0 1 1 1 1 1  (251)";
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
    CardBench bench(QStringLiteral("rt2041"));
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
    QTest::newRow("point alone") << 128 << "." << "lampade bit 0-7: . . . . . . . *  (128)   cifra .  [dp]";
    QTest::newRow("digit and point") << 63 + 128 << "0." << QString();
    QTest::newRow("all on") << 255 << "8." << "lampade bit 0-7: * * * * * * * *  (255)   cifra 8.  [a b c d e f g dp]";
    QTest::newRow("dark") << 0 << "" << "lampade bit 0-7: . . . . . . . .  (0)   cifra spenta  []";
    QTest::newRow("no digit") << 165 << "?" << "lampade bit 0-7: * . * . . * . *  (165)   cifra ?  [a c f dp]";
    QTest::newRow("four with b lit is no table code") << 102 << "?" << QString();
}

void CardsTest::lampsAndDigit()
{
    QFETCH(int, code);
    QFETCH(QString, digit);
    QFETCH(QString, show);
    QCOMPARE(LampCard::digitOf(static_cast<std::uint8_t>(code)), digit);
    CardBench bench(QStringLiteral("rt2043"));
    // The lamp program's own port-A write.
    bench.send({1, 128, 5, 0, 0, 255, 4, code});
    if (!show.isEmpty())
        QCOMPARE(bench.show(), show);
    else
        QVERIFY(bench.show().contains(QStringLiteral("cifra %1  [").arg(digit)));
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
    CardBench bench(QStringLiteral("rt2049"));
    bench.send(bytes);
    QCOMPARE(bench.show(), show);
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
    CardBench bench(card);
    const QString before = bench.show();
    QCOMPARE(bench.command(line), QStringLiteral("<unknown>"));
    QCOMPARE(bench.show(), before);
}

QTEST_GUILESS_MAIN(CardsTest)
#include "cardstest.moc"
