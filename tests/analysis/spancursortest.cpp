#include "spancursor.h"

#include <QTest>

#include <deque>

using namespace station;

namespace {

TimeLine timeLineOf(const std::deque<qint64> &times)
{
    return TimeLine{qsizetype(times.size()), [&times](qsizetype i) { return times[size_t(i)]; }};
}

} // namespace

class SpanCursorTest : public QObject
{
    Q_OBJECT

private slots:
    void snapsToNearest_data();
    void snapsToNearest();
    void steps_data();
    void steps();
    void stepsPastReadingsOfOneMoment();
    void staysOrFollowsAsReadingsCome();
    void spanBetween();
};

void SpanCursorTest::snapsToNearest_data()
{
    QTest::addColumn<qint64>("at");
    QTest::addColumn<qint64>("snapped");
    QTest::newRow("before the first") << qint64(-500) << qint64(0);
    QTest::newRow("on one") << qint64(1000) << qint64(1000);
    QTest::newRow("nearer the earlier") << qint64(1400) << qint64(1000);
    QTest::newRow("nearer the later") << qint64(1600) << qint64(2000);
    QTest::newRow("halfway goes earlier") << qint64(1500) << qint64(1000);
    QTest::newRow("after the last") << qint64(99000) << qint64(5000);
}

void SpanCursorTest::snapsToNearest()
{
    QFETCH(qint64, at);
    QFETCH(qint64, snapped);
    const std::deque<qint64> times{0, 1000, 2000, 5000};
    SpanCursor cursor;
    QVERIFY(!cursor.isPlaced());
    cursor.place(timeLineOf(times), at);
    QVERIFY(cursor.isPlaced());
    QCOMPARE(cursor.at(), snapped);
    QCOMPARE(cursor.hold(), snapped == 5000 ? CursorHold::FollowsNewest : CursorHold::Stays);
}

void SpanCursorTest::steps_data()
{
    QTest::addColumn<qint64>("from");
    QTest::addColumn<int>("steps");
    QTest::addColumn<qint64>("to");
    QTest::newRow("one on") << qint64(3000) << 1 << qint64(4000);
    QTest::newRow("one back") << qint64(3000) << -1 << qint64(2000);
    QTest::newRow("ten on") << qint64(3000) << 10 << qint64(13000);
    QTest::newRow("ten back stops at the first") << qint64(3000) << -10 << qint64(0);
    QTest::newRow("on stops at the last") << qint64(18000) << 10 << qint64(19000);
}

void SpanCursorTest::steps()
{
    QFETCH(qint64, from);
    QFETCH(int, steps);
    QFETCH(qint64, to);
    std::deque<qint64> times;
    for (qint64 i = 0; i < 20; ++i)
        times.push_back(i * 1000);
    SpanCursor cursor;
    cursor.place(timeLineOf(times), from);
    cursor.step(timeLineOf(times), steps);
    QCOMPARE(cursor.at(), to);
    cursor.toFirst(timeLineOf(times));
    QCOMPARE(cursor.at(), 0);
    cursor.toLast(timeLineOf(times));
    QCOMPARE(cursor.at(), 19000);
    QCOMPARE(cursor.hold(), CursorHold::FollowsNewest);
}

void SpanCursorTest::stepsPastReadingsOfOneMoment()
{
    const std::deque<qint64> times{0, 1000, 1000, 2000};
    SpanCursor cursor;
    cursor.place(timeLineOf(times), 1000);
    cursor.step(timeLineOf(times), 1);
    QCOMPARE(cursor.at(), 2000);
    cursor.step(timeLineOf(times), -1);
    QCOMPARE(cursor.at(), 1000);
    cursor.step(timeLineOf(times), -1);
    QCOMPARE(cursor.at(), 0);
}

void SpanCursorTest::staysOrFollowsAsReadingsCome()
{
    std::deque<qint64> times{0, 1000, 2000};
    SpanCursor staying;
    SpanCursor following;
    staying.place(timeLineOf(times), 1000);
    following.toLast(timeLineOf(times));
    // New readings come and the oldest go, as on a live chart.
    times.push_back(3000);
    times.pop_front();
    staying.follow(timeLineOf(times));
    following.follow(timeLineOf(times));
    QCOMPARE(staying.at(), 1000);
    QCOMPARE(following.at(), 3000);
    // The reading it stood on is gone: the nearest one left.
    times.pop_front();
    staying.follow(timeLineOf(times));
    QCOMPARE(staying.at(), 2000);
    // A step back from the newest stops following it.
    following.step(timeLineOf(times), -1);
    times.push_back(4000);
    following.follow(timeLineOf(times));
    QCOMPARE(following.at(), 2000);
    times.clear();
    staying.follow(timeLineOf(times));
    QVERIFY(!staying.isPlaced());
}

void SpanCursorTest::spanBetween()
{
    const CursorSpan span = cursorSpan(10'000, 20.0, 70'000, 26.0);
    QCOMPARE(span.seconds, 60.0);
    QCOMPARE(span.change, 6.0);
    QCOMPARE(*span.slopePerSecond, 0.1);
    QVERIFY(!cursorSpan(5000, 1.0, 5000, 2.0).slopePerSecond);
    // From B back to A: the time and the change are negative, the slope the same.
    QCOMPARE(*cursorSpan(70'000, 26.0, 10'000, 20.0).slopePerSecond, 0.1);
}

QTEST_APPLESS_MAIN(SpanCursorTest)
#include "spancursortest.moc"
