/*
 * Drives the light shows with scripted clicks and checks the bytes that reach port A. A show runs
 * inside its button's click, so whatever the user does meanwhile is staged beforehand as a
 * callback at a numbered event pump. A step pumps once, then lights the lamps, then writes its
 * value, so a click made in the pump writes ahead of the step. Shows started inside a step nest,
 * and share the pump count and the current step value with the show around them. The results are
 * read from the trace, the lamp row, the text boxes and the driven port.
 */
#include "lightsequences.h"
#include "lightshows.h"
#include "rt2043fixture.h"

#include "operationabandoned.h"
#include "dialogs.h"

#include <algorithm>

using namespace station;
using namespace station::test;

namespace {

// first, first + stride, ... up to last.
QList<int> series(int first, int last, int stride)
{
    QList<int> values;
    // The stride must be positive or the loop does not end. The last value appears only if a
    // stride lands on it: series(1, 251, 10) gives 1, 11 and so on to 251, 26 values. A first
    // beyond last gives an empty list.
    for (int n = first; n <= last; n += stride)
        values << n;
    return values;
}

// Far beyond every staged stop: a show still running there is stopped by the bound.
constexpr int PumpBound = 600;

} // namespace

class SequencesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void showRunsItsCycleAndWraps_data();
    void showRunsItsCycleAndWraps();
    void showButtonsCarryTheirTooltips();
    void tableShowsFillTheirPositions();
    void accendiLampadeAtTheThirdStepOfF5();
    void accendiDisplayEndsAShowWithZero();
    void digitClickedDuringAStepReplacesItsValue();
    void secondShowRunsInsideTheFirstAndBothEnd();
    void showStartedAtTheNestingBoundTakesTheInnermostPlace();
    void endlessClicksKeepTheNestingBoundedAndStopPromptly();
    void scrollBarDuringAShowPreviewsAndGoesOn();
    void esciDuringAShowEndsAtOnce();
    void firstStepAsksForThePortWithTheLampsShowingIt();
    void noToThePortQuestionEndsTheProgram();
    void linkLostInAnInnerShowEndsTheOuterOne();
};

// A row gives a button's object name and the values of one whole cycle. Object names do not follow
// the F numbers: F1 is Command7, F5 is Command3. Four of the cycles, F2, F3, F5 and F9, pass
// through 0 before they begin again; the others go from their last value straight to their first.
void SequencesTest::showRunsItsCycleAndWraps_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QList<int>>("cycle");
    QTest::newRow("F1") << "Command7" << QList<int>{128, 16, 32, 4, 1, 8, 64, 2};
    QTest::newRow("F2") << "Command4" << QList<int>{1, 128, 2, 64, 4, 32, 8, 16, 16, 8, 32, 4, 64, 2, 128, 1, 0};
    QTest::newRow("F3") << "Command5" << QList<int>{1, 2, 4, 8, 128, 64, 32, 16, 8, 4, 2, 1, 0};
    QTest::newRow("F4") << "Command6" << QList<int>{2, 8, 32, 128};
    QTest::newRow("F5") << "Command3" << series(1, 254, 1) + QList<int>{0};
    QTest::newRow("F6") << "Command8" << QList<int>{3, 12, 48, 192};
    QTest::newRow("F7") << "Command9" << series(2, 254, 2);
    QTest::newRow("F8") << "Command10" << series(1, 255, 2);
    QTest::newRow("F9") << "Command11" << series(3, 252, 3) + QList<int>{0};
    QTest::newRow("F10") << "Command12" << series(1, 251, 10);
}

void SequencesTest::showRunsItsCycleAndWraps()
{
    QFETCH(QString, button);
    QFETCH(QList<int>, cycle);
    Rt2043Fixture f;
    f.boundShows(PumpBound);
    f.bench.choosePort();
    // Stopped at the first step of the second cycle: the button writes the scroll bar's 0, the
    // step goes on with the series' first value, and the run ends with 0.
    f.accendiLampadeAtPump(int(cycle.size()) + 1);
    f.click(button);

    QList<int> writes;
    QVERIFY2(portAWrites(f.bench.trace, &writes), qPrintable(f.bench.trace.text()));
    QCOMPARE(writes, cycle + QList<int>({0, cycle.first(), 0}));
    // Only steps handle events: passes that write nothing take no pump and no pause.
    QCOMPARE(f.bench.platform.pumps(), int(cycle.size()) + 1);
    // The closing 0 goes to the port and to Text2 but not to the lamps, which keep the value of
    // the last step.
    QCOMPARE(f.lampRow(), lampRowOf(cycle.first()));
    QCOMPARE(f.text(QStringLiteral("Text2")), bitsOf(0));
    QCOMPARE(f.text(QStringLiteral("Text1")), QStringLiteral("0"));
    QCOMPARE(int(f.bench.line.board().portA().driven()), 0);
}

void SequencesTest::showButtonsCarryTheirTooltips()
{
    Rt2043Fixture f;
    const QList<std::pair<QString, QString>> buttons = {
        {"Command7", "Random"},
        {"Command4", "Avanti -Indietro"},
        {"Command5", "Sequenza 1-4 8-4"},
        {"Command6", "Sequenza 1-8 passo 1"},
        {"Command3", "Counter 1-255"},
        {"Command8", "Sequenza 2 a 2 da  2 a 8"},
        {"Command9", "Solo i numeri pari"},
        {"Command10", "Solo i numeri dispari"},
        {"Command11", "Numeri  divisibili per 3"},
        {"Command12", "Numeri  divisibili per 10"},
    };
    for (qsizetype index = 0; index < buttons.size(); ++index) {
        auto *button = f.find<QAbstractButton>(buttons.at(index).first);
        QCOMPARE(button->text(), QStringLiteral("F%1").arg(index + 1));
        QCOMPARE(button->toolTip(), buttons.at(index).second);
    }
}

// A table show fills its positions at the start: stopped in its first step, F1 has all eight
// values there. Position 0 stays 0, as the values begin at position 1.
void SequencesTest::tableShowsFillTheirPositions()
{
    Rt2043Fixture f;
    f.bench.choosePort();
    f.accendiLampadeAtPump(1);
    f.click(QStringLiteral("Command7"));
    const auto positions = [&](int from, int to) {
        QList<int> values;
        for (int position = from; position <= to; ++position)
            values << f.panel().state().stepTable.at(static_cast<size_t>(position));
        return values;
    };
    QCOMPARE(positions(0, 8), (QList<int>{0, 128, 16, 32, 4, 1, 8, 64, 2}));

    // F6 writes positions 1 to 4 only; F1's 5 to 8 stay.
    f.accendiLampadeAtPump(f.bench.platform.pumps() + 1);
    // The stop above is counted from pumps() because the count runs on from the first show; a
    // plain 1 would already be past.
    f.click(QStringLiteral("Command8"));
    QCOMPARE(positions(0, 8), (QList<int>{0, 3, 12, 48, 192, 1, 8, 64, 2}));
}

void SequencesTest::accendiLampadeAtTheThirdStepOfF5()
{
    Rt2043Fixture f;
    f.boundShows(PumpBound);
    f.bench.choosePort();
    f.accendiLampadeAtPump(3);
    f.click(QStringLiteral("Command3"));

    QList<int> writes;
    QVERIFY2(portAWrites(f.bench.trace, &writes), qPrintable(f.bench.trace.text()));
    QCOMPARE(writes, (QList<int>{1, 2, 0, 3, 0}));
    QCOMPARE(f.text(QStringLiteral("Text1")), QStringLiteral("0"));
    QCOMPARE(f.lampRow(), lampRowOf(3));
    QCOMPARE(f.text(QStringLiteral("Text2")), bitsOf(0));
    // Ending the show does not lower the flag: it is still raised when the click has returned.
    QCOMPARE(f.panel().state().stopFlag, StopFlag::Raised);
}

void SequencesTest::accendiDisplayEndsAShowWithZero()
{
    Rt2043Fixture f;
    f.boundShows(PumpBound);
    // Clicked before the show, the digit image sends nothing itself: the first value in the trace
    // is the show's 1. Its 63 reaches the port only with Command2, in the second step.
    f.click(QStringLiteral("Image3"));
    f.bench.choosePort();
    f.bench.platform.atPump(2, [&] { f.click(QStringLiteral("Command2")); });
    f.click(QStringLiteral("Command5"));

    QList<int> writes;
    QVERIFY2(portAWrites(f.bench.trace, &writes), qPrintable(f.bench.trace.text()));
    QCOMPARE(writes, (QList<int>{1, 63, 2, 0}));
    QCOMPARE(f.text(QStringLiteral("Text1")), QStringLiteral("63"));
    QCOMPARE(int(f.bench.line.board().portA().driven()), 0);
}

void SequencesTest::digitClickedDuringAStepReplacesItsValue()
{
    Rt2043Fixture f;
    f.boundShows(PumpBound);
    f.bench.choosePort();
    QStringList lampsAfterTheClick;
    QStringList lampsAfterTheStep;
    f.bench.platform.atPump(3, [&] {
        // The click lights the lamps with the segment code at once but writes nothing; the waiting
        // step then picks up the digit's number in place of its own 3.
        f.click(QStringLiteral("Image9"));
        lampsAfterTheClick = f.lampRow();
    });
    f.bench.platform.atPump(4, [&] {
        lampsAfterTheStep = f.lampRow();
        f.click(QStringLiteral("Command1"));
    });
    f.click(QStringLiteral("Command3"));

    QList<int> writes;
    QVERIFY2(portAWrites(f.bench.trace, &writes), qPrintable(f.bench.trace.text()));
    // The third step writes the digit's number, 5; the counter goes on with 4.
    QCOMPARE(writes, (QList<int>{1, 2, 5, 0, 4, 0}));
    QCOMPARE(lampsAfterTheClick, lampRowOf(109));
    QCOMPARE(lampsAfterTheStep, lampRowOf(5));
    // 109 is 64 + 32 + 8 + 4 + 1, bits 0, 2, 3, 5 and 6 counted from segment a: a, c, d, f and g
    // are lit, while b and e leave two blanks each.
    QCOMPARE(f.text(QStringLiteral("Text4")), QStringLiteral(" a   c d   f g"));
    QCOMPARE(f.panel().state().segmentCode, 109);
}

void SequencesTest::secondShowRunsInsideTheFirstAndBothEnd()
{
    Rt2043Fixture f;
    f.boundShows(PumpBound);
    f.bench.choosePort();
    f.bench.platform.atPump(3, [&] { f.click(QStringLiteral("Command3")); });
    // Pumps are counted through both shows: 3 is F1's third step, 4 is F5's first and 5 its
    // second.
    f.accendiLampadeAtPump(5);
    f.click(QStringLiteral("Command7"));

    QList<int> writes;
    QVERIFY2(portAWrites(f.bench.trace, &writes), qPrintable(f.bench.trace.text()));
    // F1 writes 128 and 16; at its third step F5 runs: 1, then Accendi Lampade's 0, F5's step 2
    // and its end 0. F1's step goes on with F5's last value 2 and ends with a second 0.
    QCOMPARE(writes, (QList<int>{128, 16, 1, 0, 2, 0, 2, 0}));
    QCOMPARE(f.lampRow(), lampRowOf(2));
}

void SequencesTest::showStartedAtTheNestingBoundTakesTheInnermostPlace()
{
    // MaxNesting counts the outermost show too: with F1 running, the loop's Bound - 1 clicks fill
    // every place, and the click at pump Bound finds none free.
    constexpr int Bound = LightSequences::MaxNesting;
    Rt2043Fixture f;
    f.boundShows(PumpBound);
    f.bench.choosePort();
    // F1, then F5 started at the first step of each show until the bound is reached; there F6.
    for (int pump = 1; pump < Bound; ++pump)
        f.bench.platform.atPump(pump, [&] { f.click(QStringLiteral("Command3")); });
    f.bench.platform.atPump(Bound, [&] { f.click(QStringLiteral("Command8")); });
    int nestingAtTheStop = 0;
    // One pump later F6 is in its first step, in the place F5 had, so the nesting is still Bound.
    // It has to be read here, since it is back at 0 when the outer click returns.
    f.bench.platform.atPump(Bound + 1, [&] {
        nestingAtTheStop = f.panel().showNesting();
        f.click(QStringLiteral("Command1"));
    });
    f.click(QStringLiteral("Command7"));

    QList<int> writes;
    QVERIFY2(portAWrites(f.bench.trace, &writes), qPrintable(f.bench.trace.text()));
    // The innermost F5 finishes its step with 1 and goes on as F6: its first step (3) meets
    // Accendi Lampade's 0, and it ends with 0. Every show outside it then ends as nested shows do.
    QList<int> expected{1, 0, 3, 0};
    // The Bound - 1 shows outside each finish the step they were held in with the shared value 3,
    // then write their 0. A bound of 3 would add 3, 0, 3, 0.
    for (int outer = 1; outer < Bound; ++outer)
        expected << 3 << 0;
    QCOMPARE(writes, expected);
    QCOMPARE(nestingAtTheStop, Bound);
    QCOMPARE(f.panel().showNesting(), 0);
}

void SequencesTest::endlessClicksKeepTheNestingBoundedAndStopPromptly()
{
    // More clicks than the stack held before shows were bounded.
    constexpr int Clicks = 3000;
    // No boundShows here: the run needs 3000 pumps, far more than PumpBound.
    Rt2043Fixture f;
    f.bench.choosePort();
    int deepest = 0;
    qsizetype entriesAtTheStop = 0;
    f.bench.platform.everyPump([&] {
        const int pump = f.bench.platform.pumps();
        deepest = std::max(deepest, f.panel().showNesting());
        if (pump < Clicks) {
            f.panel().clickShow(pump % LightShowCount);
        } else if (pump == Clicks) {
            f.panel().clickCommand1();
            // Counted after the button has made its own write, so that only the writes of the
            // shows still unwinding are left in the difference.
            entriesAtTheStop = f.bench.trace.entries().size();
        } else {
            QFAIL("a stopped show handled events again");
        }
    });
    f.click(QStringLiteral("Command7"));

    // Equality checks two things: the bound is not passed, and the clicks really reached it.
    QCOMPARE(deepest, LightSequences::MaxNesting);
    QCOMPARE(f.panel().showNesting(), 0);
    // After the stop each pending show writes at most its step and its 0.
    constexpr qsizetype WriteEntries = 9;
    // One port write leaves nine trace entries, as in 1 128 5 0 0 255 4 16 P600000 with the value
    // in eighth place, so 18 entries count as 2 writes.
    const qsizetype writesAfterTheStop = (f.bench.trace.entries().size() - entriesAtTheStop) / WriteEntries;
    QVERIFY2(writesAfterTheStop <= 2 * LightSequences::MaxNesting, qPrintable(QString::number(writesAfterTheStop)));
    QCOMPARE(int(f.bench.line.board().portA().driven()), 0);
}

void SequencesTest::scrollBarDuringAShowPreviewsAndGoesOn()
{
    Rt2043Fixture f;
    f.boundShows(PumpBound);
    f.bench.choosePort();
    QStringList lampsWhileMoved;
    QString decimalWhileMoved;
    f.bench.platform.atPump(2, [&] {
        // Moving the bar lights the lamps and sets Text1 but sends nothing: 200 reaches the port
        // only when Accendi Lampade writes it at pump 4. The step in progress still writes its own
        // 16.
        f.scrollBar()->setValue(200);
        lampsWhileMoved = f.lampRow();
        decimalWhileMoved = f.text(QStringLiteral("Text1"));
    });
    f.accendiLampadeAtPump(4);
    f.click(QStringLiteral("Command7"));

    QList<int> writes;
    QVERIFY2(portAWrites(f.bench.trace, &writes), qPrintable(f.bench.trace.text()));
    QCOMPARE(writes, (QList<int>{128, 16, 32, 200, 4, 0}));
    QCOMPARE(lampsWhileMoved, lampRowOf(200));
    QCOMPARE(decimalWhileMoved, QStringLiteral("200"));
    QCOMPARE(f.lampRow(), lampRowOf(4));
}

void SequencesTest::esciDuringAShowEndsAtOnce()
{
    Rt2043Fixture f;
    f.boundShows(PumpBound);
    f.bench.choosePort();
    // Esci at pump 3 leaves the step by an exception, before its 32 is written and without the
    // closing 0 that a stopped show writes.
    f.bench.platform.atPump(3, [&] { f.window.shell().clickEsci(); });
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, f.panel().clickShow(0));
    QCOMPARE(f.bench.trace.text(), QStringLiteral("1 128 5 0 0 255 4 128 P600000 1 128 5 0 0 255 4 16 P600000 closed end"));
    // The card keeps the last value written.
    QCOMPARE(int(f.bench.line.board().portA().driven()), 16);
}

void SequencesTest::firstStepAsksForThePortWithTheLampsShowingIt()
{
    Rt2043Fixture f;
    f.boundShows(PumpBound);
    QStringList lampsWhileAsked;
    // The question comes up in the first step, after the lamps are lit and before anything is
    // written; the callback runs while the box is open.
    f.bench.dialogs.whileNextMessageOpen([&] { lampsWhileAsked = f.lampRow(); });
    f.bench.choosePort();
    f.accendiLampadeAtPump(2);
    f.click(QStringLiteral("Command7"));
    QCOMPARE(lampsWhileAsked, lampRowOf(128));
    QCOMPARE(f.bench.dialogs.shown().first().prompt, QStringLiteral("Non hai selezionato la porta"));
    QList<int> writes;
    QVERIFY2(portAWrites(f.bench.trace, &writes), qPrintable(f.bench.trace.text()));
    QCOMPARE(writes, (QList<int>{128, 0, 16, 0}));
}

void SequencesTest::noToThePortQuestionEndsTheProgram()
{
    Rt2043Fixture f;
    f.boundShows(PumpBound);
    f.bench.dialogs.answerMessage(Answer::No);
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, f.panel().clickShow(4));
    QCOMPARE(f.bench.trace.text(), QStringLiteral("end"));
}

void SequencesTest::linkLostInAnInnerShowEndsTheOuterOne()
{
    Rt2043Fixture f;
    f.boundShows(PumpBound);
    f.bench.choosePort();
    f.bench.platform.atPump(2, [&] { f.click(QStringLiteral("Command5")); });
    // Pump 2 started F3, so pump 4 is F3's second step; set in the pump, the failure hits that
    // step's write of 2.
    f.bench.platform.atPump(4, [&] { f.bench.line.failNextWrite(); });
    QVERIFY_THROWS_EXCEPTION(OperationAbandoned, f.panel().clickShow(0));

    // F1's first step, F3's first step, then the lost write of F3's second: nothing more, and the
    // port is not reopened behind the user's back.
    QCOMPARE(f.bench.trace.text(), QStringLiteral("1 128 5 0 0 255 4 128 P600000 1 128 5 0 0 255 4 1 P600000 lost"));
    QCOMPARE(f.bench.line.openCount(), 1);
    QCOMPARE(f.bench.dialogs.shown().size(), 3); // the port question, its input, the loss
    QVERIFY(f.bench.dialogs.shown().last().prompt.contains(QStringLiteral("Collegamento perso")));
}

QTEST_MAIN(SequencesTest)
#include "sequencestest.moc"
