#include "recordrun.h"

#include <QTest>

using namespace station;

namespace {

struct Pass
{
    qint64 ms;
    NewMean mean = NewMean::No;
};

// A pass every 10 ms for ten seconds, every 24th showing a new mean.
QList<Pass> passes(int count = 1000)
{
    QList<Pass> list;
    for (int i = 1; i <= count; ++i)
        list << Pass{5000 + i * 10, i % 24 == 0 ? NewMean::Yes : NewMean::No};
    return list;
}

} // namespace

Q_DECLARE_METATYPE(RecordCadence)
Q_DECLARE_METATYPE(RunLimit)

// Which passes a record takes: its cadence, within a run from its first row to its limit.
class RecordRunTest : public QObject
{
    Q_OBJECT

private slots:
    void takes_data();
    void takes();
    void aGapStartsTheScheduleAgain();
    void timeRunsOutWithoutAPass();
    void theTeacherEndsTheRunBeforeItsLimit();
    void cadenceTexts_data();
    void cadenceTexts();
};

void RecordRunTest::takes_data()
{
    QTest::addColumn<RecordCadence>("cadence");
    QTest::addColumn<RunLimit>("limit");
    QTest::addColumn<QList<qint64>>("firstTaken"); // ms of the first rows taken
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("state");

    using Kind = RecordCadence::Kind;
    const RunLimit none;
    QTest::newRow("every pass") << RecordCadence{} << none << QList<qint64>{5010, 5020, 5030} << 1000
                                << int(RecordRun::State::Running);
    QTest::newRow("every mean") << RecordCadence{Kind::EveryMean, 0} << none << QList<qint64>{5240, 5480, 5720} << 41
                                << int(RecordRun::State::Running);
    QTest::newRow("every second, on a schedule")
        << RecordCadence{Kind::EverySeconds, 1} << none << QList<qint64>{5010, 6010, 7010} << 10
        << int(RecordRun::State::Running);
    QTest::newRow("a minute, longer than the passes")
        << RecordCadence{} << RunLimit{RunLimit::Kind::Minutes, 1} << QList<qint64>{5010} << 1000
        << int(RecordRun::State::Running);
    QTest::newRow("five rows") << RecordCadence{} << RunLimit{RunLimit::Kind::Readings, 5}
                               << QList<qint64>{5010, 5020, 5030, 5040, 5050} << 5 << int(RecordRun::State::Ended);
    QTest::newRow("three means") << RecordCadence{Kind::EveryMean, 0} << RunLimit{RunLimit::Kind::Readings, 3}
                                 << QList<qint64>{5240, 5480, 5720} << 3 << int(RecordRun::State::Ended);
}

void RecordRunTest::takes()
{
    QFETCH(RecordCadence, cadence);
    QFETCH(RunLimit, limit);
    QFETCH(QList<qint64>, firstTaken);
    QFETCH(int, rows);
    QFETCH(int, state);

    RecordRun run(cadence, limit);
    QList<RecordRun::State> states;
    run.setStateAlert([&states](RecordRun::State now) { states << now; });
    QList<qint64> taken;
    for (const Pass &pass : passes()) {
        if (run.takes(pass.mean, pass.ms))
            taken << pass.ms;
    }
    QCOMPARE(taken.mid(0, firstTaken.size()), firstTaken);
    QCOMPARE(int(taken.size()), rows);
    QCOMPARE(run.rows(), rows);
    QCOMPARE(int(run.state()), state);
    if (rows > 0)
        QCOMPARE(run.startedMs(), firstTaken.first());
    QCOMPARE(int(states.last()), state);
}

void RecordRunTest::aGapStartsTheScheduleAgain()
{
    RecordRun run(RecordCadence{RecordCadence::Kind::EverySeconds, 2}, RunLimit{});
    QVERIFY(run.takes(NewMean::No, 0));
    QVERIFY(!run.takes(NewMean::No, 1999));
    QVERIFY(run.takes(NewMean::No, 2000));
    // Measuring paused for a minute: one row when it goes on, the next two seconds after it.
    QVERIFY(run.takes(NewMean::No, 62500));
    QVERIFY(!run.takes(NewMean::No, 64000));
    QVERIFY(run.takes(NewMean::No, 64500));
    QCOMPARE(run.rows(), 4);
}

void RecordRunTest::timeRunsOutWithoutAPass()
{
    RecordRun run(RecordCadence{}, RunLimit{RunLimit::Kind::Minutes, 2});
    QCOMPARE(run.msLeft(0), 120000);
    run.checkTime(500000);
    QCOMPARE(run.state(), RecordRun::State::Waiting);
    QVERIFY(run.takes(NewMean::No, 1000));
    QCOMPARE(run.state(), RecordRun::State::Running);
    QVERIFY(run.startedAt().isValid());
    QCOMPARE(run.msLeft(61000), 60000);
    QVERIFY(run.takes(NewMean::No, 120999));
    run.checkTime(121000);
    QCOMPARE(run.state(), RecordRun::State::Ended);
    QVERIFY(run.endedAt().isValid());
    QCOMPARE(run.msLeft(121000), 0);
    // The rows stop inside the run; the program goes on measuring.
    QVERIFY(!run.takes(NewMean::Yes, 121001));
    QCOMPARE(run.rows(), 2);
}

void RecordRunTest::theTeacherEndsTheRunBeforeItsLimit()
{
    RecordRun run(RecordCadence{}, RunLimit{RunLimit::Kind::Minutes, 30});
    QList<RecordRun::State> told;
    run.setStateAlert([&told](RecordRun::State state) { told << state; });
    QVERIFY(run.takes(NewMean::No, 1000));
    QVERIFY(run.takes(NewMean::No, 2000));
    run.end();
    run.end();
    QCOMPARE(run.state(), RecordRun::State::Ended);
    QCOMPARE(told, (QList<RecordRun::State>{RecordRun::State::Running, RecordRun::State::Ended}));
    QVERIFY(run.endedAt().isValid());
    QCOMPARE(run.msLeft(3000), 0);
    QVERIFY(!run.takes(NewMean::No, 3000));
    QCOMPARE(run.rows(), 2);
}

void RecordRunTest::cadenceTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("pass") << "pass" << true;
    QTest::newRow("mean") << "mean" << true;
    QTest::newRow("1") << "1" << true;
    QTest::newRow("86400") << "86400" << true;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("86401") << "86401" << false;
    QTest::newRow("+5") << "+5" << false;
    QTest::newRow(" 5") << " 5" << false;
    QTest::newRow("1.5") << "1.5" << false;
    QTest::newRow("Mean") << "Mean" << false;
    QTest::newRow("empty") << "" << false;
}

void RecordRunTest::cadenceTexts()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    const std::optional<RecordCadence> cadence = parseRecordCadence(text);
    QCOMPARE(cadence.has_value(), valid);
    if (cadence)
        QCOMPARE(recordCadenceText(*cadence), text);
}

QTEST_GUILESS_MAIN(RecordRunTest)
#include "recordruntest.moc"
