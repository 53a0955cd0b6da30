#include "rt2047fixture.h"

#include "operationabandoned.h"

#include <QAction>

#include <algorithm>

using namespace station;
using namespace station::test;

// Starting the measurement: again while the link is open, during a reply wait, after a lost link.
class Rt2047StartTest : public QObject
{
    Q_OBJECT

private slots:
    void newStartPutsTheCardIntoOneVolt();
    void restartDuringAWaitLeavesTheOldLoop();
    void thousandRestartsKeepTheStackFlat();
    void lostLinkEndsTheLoopAndTheNextStartReopens();
    void portThatDoesNotOpenSendsNothing();
    void setupItemStartsTheMeasurement();
};

void Rt2047StartTest::newStartPutsTheCardIntoOneVolt()
{
    Rt2047Fixture f;
    f.readings({{255, 2}, {40, 30}});
    f.bench.choosePort();
    f.answer({Answer::Retry, Answer::Retry});
    f.measure(30);
    QCOMPARE(f.text("Text1"), QStringLiteral("10 volt"));
    // The two readings of 255 count in the first block.
    QCOMPARE(f.text("Text2"), QStringLiteral("57"));

    f.bench.trace.clear();
    f.bench.dialogs.clear();
    f.readings({{128, 48}});
    f.measure(48);
    QVERIFY(f.bench.dialogs.shown().isEmpty());
    QVERIFY(f.bench.trace.text().startsWith(StartBytes + ' ' + PassBytes + ' ' + PassBytes));
    QCOMPARE(f.bench.trace.text().count(StartBytes), 1);
    QCOMPARE(f.text("Text1"), QStringLiteral("1 volt"));
    QCOMPARE(f.panel().rangeIndex(), 0);
    QCOMPARE(f.panel().rangeScale(), 1.0);
    QCOMPARE(f.panel().rangeRaised(), RangeRaised::No);
    // The means start afresh and the reading is scaled for the 1 volt range.
    QCOMPARE(f.text("Text2"), QStringLiteral("128"));
    QCOMPARE(f.text("Text5"), QStringLiteral(" .501"));
}

void Rt2047StartTest::restartDuringAWaitLeavesTheOldLoop()
{
    Rt2047Fixture f;
    // The waiting pass reads 255: had the old loop gone on, it would ask its question.
    f.readings({{255, 2}, {40, 30}, {255, 1}, {128, 1}});
    f.bench.choosePort();
    f.answer({Answer::Retry, Answer::Retry});
    f.bench.platform.atPump(33, [&f] {
        f.bench.trace.clear();
        f.bench.dialogs.clear();
        f.panel().clickAtrange();
        QVERIFY(f.bench.trace.text().isEmpty());
    });
    f.stopAtPump(35);
    f.runUntilStopped();
    QVERIFY(f.bench.dialogs.shown().isEmpty());
    QCOMPARE(f.bench.trace.text(), StartBytes + ' ' + PassBytes + ' ' + PassBytes);
    QCOMPARE(f.text("Text1"), QStringLiteral("1 volt"));
    QCOMPARE(f.panel().rangeIndex(), 0);
    // The new run's first pass (128) is not part of a full block yet.
    QCOMPARE(f.text("Text2"), QStringLiteral("0"));
}

void Rt2047StartTest::thousandRestartsKeepTheStackFlat()
{
    constexpr int Restarts = 1000;
    Rt2047Fixture f;
    f.bench.choosePort();
    int restarts = 0;
    std::uintptr_t lowest = UINTPTR_MAX;
    std::uintptr_t highest = 0;
    f.bench.platform.everyPump([&] {
        const volatile char marker = 0;
        const auto depth = reinterpret_cast<std::uintptr_t>(&marker);
        lowest = std::min(lowest, depth);
        highest = std::max(highest, depth);
        if (restarts == Restarts)
            throw StopMeasuring{};
        ++restarts;
        f.panel().clickAtrange();
    });
    f.runUntilStopped();
    QCOMPARE(restarts, Restarts);
    // Nested runs would need some hundred bytes of stack each, a thousand of them far more than this.
    QVERIFY(highest - lowest < 1024);
    // Each run: its start and one pass, nothing more of any earlier run.
    QCOMPARE(f.bench.trace.bytes().size(), (Restarts + 1) * 7);
}

void Rt2047StartTest::lostLinkEndsTheLoopAndTheNextStartReopens()
{
    Rt2047Fixture f;
    f.readings({{255, 2}, {40, 10}});
    f.bench.choosePort();
    f.answer({Answer::Retry, Answer::Retry});
    f.bench.platform.atPump(5, [&f] {
        f.bench.dialogs.clear();
        f.bench.line.loseDevice();
    });
    runHandler([&f] { f.panel().clickAtrange(); });
    QVERIFY(f.bench.trace.text().endsWith(QStringLiteral("lost")));
    QCOMPARE(f.bench.dialogs.shown().size(), 1);
    QVERIFY(f.bench.dialogs.shown().first().prompt.contains(QStringLiteral("Collegamento perso")));
    QCOMPARE(f.text("Text1"), QStringLiteral("10 volt"));

    // Reopened on the port chosen before, without asking, and back on the 1 volt scale.
    f.bench.trace.clear();
    f.bench.dialogs.clear();
    f.readings({{128, 48}});
    f.measure(48);
    QVERIFY(f.bench.dialogs.shown().isEmpty());
    QCOMPARE(f.bench.line.openCount(), 2);
    QVERIFY(f.bench.trace.text().startsWith(StartBytes + ' ' + PassBytes));
    QCOMPARE(f.panel().rangeScale(), 1.0);
    QCOMPARE(f.text("Text5"), QStringLiteral(" .501"));
}

void Rt2047StartTest::portThatDoesNotOpenSendsNothing()
{
    Rt2047Fixture f;
    f.bench.choosePort();
    f.bench.line.failNextOpen(LineFault::NotFound);
    try {
        f.panel().clickAtrange();
        QFAIL("the start went on without a port");
    } catch (const OperationAbandoned &abandoned) {
        QCOMPARE(abandoned.reason(), OperationAbandoned::Reason::PortNotOpened);
    }
    QCOMPARE(f.bench.trace.text(), QString());
    QCOMPARE(f.bench.dialogs.shown().size(), 3);

    // The next start asks again and measures.
    f.bench.choosePort();
    f.measure(1);
    QCOMPARE(f.bench.trace.text(), StartBytes + ' ' + PassBytes + ' ' + PassBytes);
}

void Rt2047StartTest::setupItemStartsTheMeasurement()
{
    Rt2047Fixture f;
    QAction *setup = f.window.findChild<QAction *>(QStringLiteral("atrange"));
    QVERIFY(setup);
    QCOMPARE(setup->text(), QStringLiteral("Setup"));
    f.bench.choosePort();
    // Ends by a lost link, which the window's handler takes quietly.
    f.bench.platform.atPump(2, [&f] { f.bench.line.loseDevice(); });
    setup->trigger();
    QCOMPARE(f.bench.trace.text(), StartBytes + ' ' + PassBytes + ' ' + PassBytes + " lost");
    QCOMPARE(f.text("Text1"), QStringLiteral("1 volt"));
}

QTEST_MAIN(Rt2047StartTest)
#include "rt2047starttest.moc"
