/*
 * Runs the panel's thermostat and thermometer modes on a simulated bench and compares the bytes
 * sent, the pauses and the text boxes with expected values. A mode loops until something throws,
 * so each test stages an action at a numbered pump, and a stop or a lost link unwinds the click
 * handler. Pumps happen in the wait before each pass: pump 1 precedes the first decision and pump
 * 2 follows it. Traces therefore show exactly which pass an action landed between. The thermostat
 * switches its relay on when the rounded-down temperature is at least the rounded-down threshold
 * minus 3.
 */
#include "operationabandoned.h"
#include "numbertext.h"
#include "rt2045fixture.h"
#include "thermostat.h"

#include <QLocale>
#include <QTest>

#include <limits>

using namespace station;
using namespace station::test;

// Lets QTest carry a pointer to a panel method as a data column. It has to stand at global scope,
// and the alias below names the same type, so it needs no declaration of its own.
Q_DECLARE_METATYPE(void (Rt2045Panel::*)())

namespace {
using ModeClick = void (Rt2045Panel::*)();
} // namespace

class ThermostatTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row. The default locale is global
    // to the process, so without the reset a comma locale set by one row would leak into the tests
    // after it.
    void init() { QLocale::setDefault(QLocale::c()); }
    void thermostatSendsItsBytes();
    void decision_data();
    void decision();
    void celsiusTextReadsBack_data();
    void celsiusTextReadsBack();
    void thresholdTypedDuringTheWaitApplies();
    void relayTestBytesAndTexts();
    void relayTestDuringTheThermostatWait();
    void modeSwitchDuringTheWait_data();
    void modeSwitchDuringTheWait();
    void thousandSwitchesKeepTheStackFlat();
    void linkLostEndsTheMode_data();
    void linkLostEndsTheMode();
};

void ThermostatTest::thermostatSendsItsBytes()
{
    Rt2045Fixture f;
    f.setText("Text1", "25");
    f.setTemperature(20);
    f.bench.choosePort();
    // The leading 1 255 0 0 2 belongs to the start; each pass then adds P9000, the relay bytes 5
    // 0, its pauses and a closing 2. The relay is released on both passes, because 20 and the 0
    // that early passes read are both below 25 - 3 = 22.
    QVERIFY(f.runPasses(&Rt2045Panel::clickTstat, 2));
    // A release costs one more pause than an activation.
    QCOMPARE(f.bench.trace.text(), QStringLiteral("1 255 0 0 2 P9000 5 0 P600000 P600000 2 P9000 5 0 P600000 P600000 2"));
    QCOMPARE(f.text("Text5"), QStringLiteral("Non Attivato"));
    QCOMPARE(f.text("Text1"), QStringLiteral("25"));
    QCOMPARE(f.bench.line.board().portB().direction, 255);
}

void ThermostatTest::decision_data()
{
    QTest::addColumn<QString>("threshold");
    QTest::addColumn<double>("celsius");
    QTest::addColumn<int>("passes");
    QTest::addColumn<bool>("activated");
    // Rows come in pairs on either side of the limit. With 25 the limit is 22, so 22 activates and
    // 21 does not. Both numbers round down, not toward zero: -2.5 becomes -3 with limit -6, and
    // -6.5 becomes -7, just below it.
    QTest::newRow("25: 21 releases") << "25" << 21.0 << 24 << false;
    QTest::newRow("25: 22 activates") << "25" << 22.0 << 24 << true;
    QTest::newRow("25.9 is 25: 22 activates") << "25.9" << 22.0 << 24 << true;
    QTest::newRow("25.9 is 25: 21.5 releases") << "25.9" << 21.5 << 24 << false;
    QTest::newRow("-2.5 is -3: -6 activates") << "-2.5" << -6.0 << 24 << true;
    QTest::newRow("-2.5 is -3: -6.5 is -7, releases") << "-2.5" << -6.5 << 24 << false;
    QTest::newRow("blanks around 30: 27 activates") << "  30  " << 27.0 << 24 << true;
    // This row proves that the blanks are skipped: read as 30 the limit is 27 and 26 releases,
    // while text taken as 0 would activate.
    QTest::newRow("blanks around 30: 26.5 releases") << "  30  " << 26.5 << 24 << false;
    QTest::newRow("letters are 0: -3 activates") << "abc" << -3.0 << 24 << true;
    QTest::newRow("letters are 0: -3.5 releases") << "abc" << -3.5 << 24 << false;
    QTest::newRow("empty is 0: -3 activates") << "" << -3.0 << 24 << true;
    QTest::newRow("3: -0.5 is -1, releases") << "3" << -0.5 << 24 << false;
    QTest::newRow("far-off threshold") << "1e300" << 63.5 << 24 << false;
    // An overflowing threshold keeps its sign and size instead of falling back to 0. With 0 the
    // limit would be -3, so 63.5 would activate here and -64 would release in the next row, the
    // opposite of both expectations.
    QTest::newRow("beyond a double: 63.5 releases") << "1e400" << 63.5 << 24 << false;
    QTest::newRow("beyond a double, negative: -64 activates") << "-1e400" << -64.0 << 24 << true;
    // The set temperature does not count until pass 24; up to then the decision works on 0. The
    // last two rows pick temperatures that would give the opposite result if used: 30 would
    // activate against 4, and -30 would release against 3.
    QTest::newRow("first pass reads 0: 3 activates") << "3" << 30.0 << 1 << true;
    QTest::newRow("23rd pass reads 0: 4 releases") << "4" << 30.0 << 23 << false;
    QTest::newRow("23rd pass reads 0: 3 activates") << "3" << -30.0 << 23 << true;
}

void ThermostatTest::decision()
{
    QFETCH(QString, threshold);
    QFETCH(double, celsius);
    QFETCH(int, passes);
    QFETCH(bool, activated);
    Rt2045Fixture f;
    f.setText("Text1", threshold);
    f.setTemperature(celsius);
    f.bench.choosePort();
    QVERIFY(f.runPasses(&Rt2045Panel::clickTstat, passes));
    QCOMPARE(f.portBRelay(), activated);
    QCOMPARE(f.text("Text5"), activated ? QStringLiteral("Attivato") : QStringLiteral("Non Attivato"));
    // Only the end of the trace is compared, since earlier passes decide on a reading of 0 and may
    // set the relay differently.
    const QString lastPass = activated ? QStringLiteral("P9000 5 1 P600000 2") : QStringLiteral("P9000 5 0 P600000 P600000 2");
    QVERIFY2(f.bench.trace.text().endsWith(lastPass), qPrintable(f.bench.trace.text()));
    QCOMPARE(f.text("Text1"), threshold);
}

// The Celsius text is written and read back with the separator of the default locale.
void ThermostatTest::celsiusTextReadsBack_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("celsius");
    QTest::addColumn<double>("current");
    const QList<QPair<QByteArray, QLocale>> locales{{"C", QLocale::c()},
                                                    {"Italian", QLocale(QLocale::Italian, QLocale::Italy)},
                                                    {"German", QLocale(QLocale::German, QLocale::Germany)}};
    for (const auto &[name, locale] : locales) {
        QTest::newRow(name + " 20.25") << locale << 20.25 << 20.0;
        // 1000/48 is 20.8333..., which has no finite decimal text, so the written number is
        // rounded before it is read back and cut down to 20.
        QTest::newRow(name + " 20 and five sixths") << locale << 1000.0 / 48 << 20.0;
        QTest::newRow(name + " -0.5") << locale << -0.5 << -1.0;
        QTest::newRow(name + " -64") << locale << -64.0 << -64.0;
        QTest::newRow(name + " 0") << locale << 0.0 << 0.0;
        QTest::newRow(name + " 63.5") << locale << 63.5 << 63.0;
    }
}

void ThermostatTest::celsiusTextReadsBack()
{
    QFETCH(QLocale, locale);
    QFETCH(double, celsius);
    QLocale::setDefault(locale);
    QTEST(currentTemperature(numberText(celsius)), "current");
}

void ThermostatTest::thresholdTypedDuringTheWaitApplies()
{
    Rt2045Fixture f;
    f.setText("Text1", "3");
    f.bench.choosePort();
    // Pump 2 lies between the two decisions. The first sees 0 against a limit of 3 - 3 = 0 and
    // activates; the second sees 0 against 10 - 3 = 7 and releases, so the box must be read again
    // on every pass.
    f.bench.platform.atPump(2, [&f] { f.setText("Text1", "10"); });
    QVERIFY(f.runPasses(&Rt2045Panel::clickTstat, 2));
    QCOMPARE(f.bench.trace.text(), QStringLiteral("1 255 0 0 2 P9000 5 1 P600000 2 P9000 5 0 P600000 P600000 2"));
    QCOMPARE(f.text("Text1"), QStringLiteral("10"));
}

void ThermostatTest::relayTestBytesAndTexts()
{
    Rt2045Fixture f;
    // Notes in the same trace as the bytes fix the order between them, which comparing the final
    // text could not show.
    QObject::connect(f.find<QLineEdit>("Text5"), &QLineEdit::textChanged,
                     [&f](const QString &text) { f.bench.trace.addNote(QLatin1Char('[') + text + QLatin1Char(']')); });
    f.bench.choosePort();
    f.menuItem("ProRele")->trigger();
    // Each state is shown once its byte is out, so the box ends naming the released relay.
    QCOMPARE(f.bench.trace.text(),
             QStringLiteral("1 255 5 0 [rele aperto] P60000 5 1 [Attivato] P60000 5 0 [Non Attivato]"));
    QCOMPARE(f.bench.dialogs.shown().first().prompt, QStringLiteral("Non hai selezionato la porta"));
    QVERIFY(!f.portBRelay());
}

void ThermostatTest::relayTestDuringTheThermostatWait()
{
    Rt2045Fixture f;
    f.setText("Text1", "3");
    f.bench.choosePort();
    QString afterTest;
    f.bench.platform.atPump(2, [&] {
        f.menuItem("ProRele")->trigger();
        // Taken inside the hook because the next thermostat decision overwrites the box.
        afterTest = f.text("Text5");
    });
    QVERIFY(f.runPasses(&Rt2045Panel::clickTstat, 2));
    // The test's bytes go out inside the wait; the thermostat's next decision sets the relay again.
    QCOMPARE(f.bench.trace.text(), QStringLiteral("1 255 0 0 2 P9000 5 1 P600000 2 1 255 5 0 P60000 5 1 P60000 5 0 "
                                                  "P9000 5 1 P600000 2"));
    QCOMPARE(afterTest, QStringLiteral("Non Attivato"));
    QCOMPARE(f.text("Text5"), QStringLiteral("Attivato"));
    QVERIFY(f.portBRelay());
}

void ThermostatTest::modeSwitchDuringTheWait_data()
{
    QTest::addColumn<ModeClick>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("trace");
    QTest::addColumn<QString>("threshold");
    QTest::addColumn<bool>("activated");
    // Starting the thermometer empties the threshold, so the thermostat that follows reads it as
    // 0. Its limit is -3, and the reading of 0 activates the relay.
    QTest::newRow("thermometer to thermostat")
        << &Rt2045Panel::clickTermo << "Tstat" << "0 0 2 P9000 P600000 2 1 255 0 0 2 P9000 5 1 P600000 2" << "" << true;
    // The relay keeps what the thermostat wrote; the threshold is emptied.
    QTest::newRow("thermostat to thermometer")
        << &Rt2045Panel::clickTstat << "termo" << "1 255 0 0 2 P9000 5 1 P600000 2 0 0 2 P9000 P600000 2" << "" << true;
    QTest::newRow("thermostat again") << &Rt2045Panel::clickTstat << "Tstat"
                                      << "1 255 0 0 2 P9000 5 1 P600000 2 1 255 0 0 2 P9000 5 1 P600000 2" << "3" << true;
    QTest::newRow("thermometer again")
        << &Rt2045Panel::clickTermo << "termo" << "0 0 2 P9000 P600000 2 0 0 2 P9000 P600000 2" << "" << false;
}

void ThermostatTest::modeSwitchDuringTheWait()
{
    QFETCH(ModeClick, first);
    QFETCH(QString, second);
    Rt2045Fixture f;
    f.bench.choosePort();
    f.setText("Text1", "3");
    // The switch falls in the first mode's second wait, which is then abandoned. That wait counts
    // toward the 3 below, so the expected traces hold only two whole passes, one from each mode.
    f.bench.platform.atPump(2, [&] { f.menuItem(second)->trigger(); });
    // The old mode makes no further pass: after the switch only the new mode's bytes go out.
    QVERIFY(f.runPasses(first, 3));
    QTEST(f.bench.trace.text(), "trace");
    QTEST(f.text("Text1"), "threshold");
    QTEST(f.portBRelay(), "activated");
}

void ThermostatTest::thousandSwitchesKeepTheStackFlat()
{
    constexpr int Switches = 1000;
    Rt2045Fixture f;
    f.bench.choosePort();
    quintptr lowest = std::numeric_limits<quintptr>::max();
    quintptr highest = 0;
    int switches = 0;
    f.bench.platform.everyPump([&] {
        // The address of a local variable stands for the stack depth at this pump; the spread
        // between the lowest and highest shows how much the stack grew.
        const int marker = 0;
        lowest = std::min(lowest, reinterpret_cast<quintptr>(&marker));
        highest = std::max(highest, reinterpret_cast<quintptr>(&marker));
        if (switches == Switches)
            throw Stop{};
        ++switches;
        // Each switch must go to the other mode: the run starts in the thermometer, so odd counts
        // pick the thermostat and even counts the thermometer.
        f.menuItem(switches % 2 ? QStringLiteral("Tstat") : QStringLiteral("termo"))->trigger();
    });
    QVERIFY_THROWS_EXCEPTION(Stop, f.panel().clickTermo());
    QCOMPARE(f.bench.platform.pumps(), Switches + 1);
    // Every wait pumps at the same depth; nested modes would take far more than this per switch.
    QVERIFY2(highest - lowest < 4096, qPrintable(QString::number(highest - lowest)));
    // Switches 998 to 1000 go to thermometer, thermostat and thermometer. Each is left in its
    // first wait, so only start bytes appear and no P9000 of a pass.
    QVERIFY(f.bench.trace.text().endsWith(QStringLiteral("0 0 2 1 255 0 0 2 0 0 2")));
}

void ThermostatTest::linkLostEndsTheMode_data()
{
    QTest::addColumn<bool>("byRelayTest");
    QTest::newRow("device gone during the wait") << false;
    QTest::newRow("relay test's write fails during the wait") << true;
}

void ThermostatTest::linkLostEndsTheMode()
{
    QFETCH(bool, byRelayTest);
    Rt2045Fixture f;
    f.setText("Text1", "3");
    f.bench.choosePort();
    f.bench.platform.atPump(2, [&] {
        // Drops the question about the port, so that the count of 1 below covers the lost-link
        // message alone.
        f.bench.dialogs.clear();
        if (byRelayTest) {
            // The relay test's first byte already fails, so nothing of the test reaches the trace
            // and both rows can expect the same text.
            f.bench.line.failNextWrite();
            f.menuItem("ProRele")->trigger();
        } else {
            f.bench.line.loseDevice();
        }
    });
    QVERIFY_THROWS_EXCEPTION(OperationAbandoned, f.panel().clickTstat());
    QCOMPARE(f.bench.trace.text(), QStringLiteral("1 255 0 0 2 P9000 5 1 P600000 2 lost"));
    QCOMPARE(f.bench.dialogs.shown().size(), 1);
    QVERIFY(f.bench.dialogs.shown().first().prompt.startsWith(QStringLiteral("Collegamento perso con la porta /dev/ttyS1")));

    // No mode runs now; the next one started reopens the port without asking.
    f.bench.trace.clear();
    // Pumps keep counting across modes, hence the offset: the first new pump opens the wait before
    // the pass, and the second stops the mode after one whole pass.
    f.bench.platform.atPump(f.bench.platform.pumps() + 2, [] { throw Stop{}; });
    QVERIFY_THROWS_EXCEPTION(Stop, f.panel().clickTermo());
    QCOMPARE(f.bench.trace.text(), QStringLiteral("0 0 2 P9000 P600000 2"));
    QCOMPARE(f.bench.line.openCount(), 2);
    // Still the one lost-link message from before, since the dialogs were not cleared again; a new
    // port question would make it 2.
    QCOMPARE(f.bench.dialogs.shown().size(), 1);
}

QTEST_MAIN(ThermostatTest)
#include "thermostattest.moc"
