#include "chartpoints.h"

#include <QTest>

#include <cmath>

using namespace station;

namespace {

ChartPoint volts(double value, const QString &range = {})
{
    return ChartPoint{value, std::nullopt, RelayState::None, range};
}

QList<double> valuesOf(const std::vector<TimedValue> &readings)
{
    QList<double> values;
    for (const TimedValue &reading : readings)
        values << reading.value;
    return values;
}

} // namespace

class ChartPointsTest : public QObject
{
    Q_OBJECT

private slots:
    void keepsEveryReadingAndWhereItsExtrasChange();
    void forgetsFromTheFront();
    void nearestAndSpans_data();
    void nearestAndSpans();
    void columnsKeepTheirExtremesInTheirOrder_data();
    void columnsKeepTheirExtremesInTheirOrder();
    void anHourOfReadingsFitsInThirtyTwoBytesEach();
};

void ChartPointsTest::keepsEveryReadingAndWhereItsExtrasChange()
{
    ChartPoints points;
    const QList<ChartPoint> added{
        {20.0, 25.0, RelayState::Released, {}}, {21.0, 25.0, RelayState::Released, {}},
        {26.0, 25.0, RelayState::Activated, {}}, {26.5, 27.5, RelayState::Activated, {}},
        {27.0, std::nullopt, RelayState::None, {}},
    };
    for (qsizetype i = 0; i < added.size(); ++i)
        points.add(1000 * i, added[i]);
    QCOMPARE(points.size(), size_t(added.size()));
    for (qsizetype i = 0; i < added.size(); ++i) {
        const ChartPoint point = points.point(size_t(i));
        QCOMPARE(points.readings()[size_t(i)].at, 1000 * i);
        QCOMPARE(point.value, added[i].value);
        QCOMPARE(point.threshold, added[i].threshold);
        QCOMPARE(point.relay, added[i].relay);
    }
    // The second reading changes nothing: four changes, the first in force from reading 0.
    const std::vector<ChartPoints::Change> changes = points.changes(0, points.size());
    QCOMPARE(changes.size(), size_t(4));
    QCOMPARE(changes[1].index, size_t(2));
    QCOMPARE(changes[1].relay, RelayState::Activated);
    // From the middle: the change in force there first, at the span's first reading.
    const std::vector<ChartPoints::Change> later = points.changes(1, 3);
    QCOMPARE(later.size(), size_t(2));
    QCOMPARE(later[0].index, size_t(1));
    QCOMPARE(later[0].relay, RelayState::Released);
    QVERIFY(points.anyThreshold());
    QVERIFY(points.anyRelay());
    QVERIFY(!points.anyRange());
}

void ChartPointsTest::forgetsFromTheFront()
{
    ChartPoints points;
    for (int i = 0; i < 10'000; ++i)
        points.add(i, volts(i, i < 5000 ? QStringLiteral("1 V") : QStringLiteral("10 V")));
    points.forgetBefore(4000);
    QCOMPARE(points.size(), size_t(6000));
    QCOMPARE(points.readings().front().at, 4000);
    QCOMPARE(points.point(0).range, QStringLiteral("1 V"));
    points.forgetFirst(1500);
    QCOMPARE(points.readings().front().value, 5500.0);
    QCOMPARE(points.point(0).range, QStringLiteral("10 V"));
    QCOMPARE(points.changes(0, points.size()).size(), size_t(1));
    points.add(20'000, volts(-1, QStringLiteral("10 V")));
    QCOMPARE(points.readings().back().value, -1.0);
    points.forgetFirst(points.size() + 5);
    QVERIFY(points.empty());
    QVERIFY(!points.nearest(0));
    points.add(30'000, volts(2));
    QCOMPARE(points.point(0).range, QString());
}

void ChartPointsTest::nearestAndSpans_data()
{
    QTest::addColumn<qint64>("at");
    QTest::addColumn<qint64>("nearest");
    QTest::newRow("before the first") << qint64(-50) << qint64(0);
    QTest::newRow("on one") << qint64(200) << qint64(200);
    QTest::newRow("nearer the later") << qint64(260) << qint64(300);
    QTest::newRow("halfway: the earlier") << qint64(250) << qint64(200);
    QTest::newRow("after the last") << qint64(5000) << qint64(900);
}

void ChartPointsTest::nearestAndSpans()
{
    QFETCH(qint64, at);
    QFETCH(qint64, nearest);
    ChartPoints points;
    for (qint64 ms = 0; ms < 1000; ms += 100)
        points.add(ms, volts(double(ms)));
    QCOMPARE(points.readings()[*points.nearest(at)].at, nearest);
    // Both ends included.
    const auto [first, last] = points.between(200, 500);
    QCOMPARE(first, size_t(2));
    QCOMPARE(last, size_t(6));
}

void ChartPointsTest::columnsKeepTheirExtremesInTheirOrder_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QList<double>>("drawn");
    // Ten readings a column: each column's lowest and highest, the earlier first.
    QList<double> wave;
    for (int i = 0; i < 40; ++i)
        wave << (i == 13 ? 9.0 : i == 17 ? -9.0 : i == 31 ? 5.0 : double(i % 10) / 10);
    QTest::newRow("a peak and a dip in one column") << wave << 4 << QList<double>{0, 0.9, 9, -9, 0, 0.9, 0, 5};
    QTest::newRow("no more than two a column: all of them") << QList<double>{3, 1, 2, 5} << 2 << QList<double>{3, 1, 2, 5};
    QTest::newRow("a steady column: one point") << QList<double>(30, 1.5) << 3 << QList<double>{1.5, 1.5, 1.5};
}

void ChartPointsTest::columnsKeepTheirExtremesInTheirOrder()
{
    QFETCH(QList<double>, values);
    QFETCH(int, columns);
    QFETCH(QList<double>, drawn);
    std::vector<TimedValue> readings;
    for (qsizetype i = 0; i < values.size(); ++i)
        readings.push_back(TimedValue{qint64(i) * 100, values[i]});
    const std::vector<TimedValue> shown = columnExtremes(readings, 0, qint64(values.size()) * 100, columns);
    QCOMPARE(valuesOf(shown), drawn);
    QVERIFY(std::is_sorted(shown.begin(), shown.end(), [](const TimedValue &a, const TimedValue &b) { return a.at < b.at; }));
}

void ChartPointsTest::anHourOfReadingsFitsInThirtyTwoBytesEach()
{
    // An hour of the voltmeter's passes, 58 a second, on the live chart's sliding hour: the array
    // and the room it keeps in hand.
    ChartPoints points;
    constexpr qint64 Hour = 3600 * 1000;
    size_t most = 0;
    for (qint64 pass = 0; pass < 2 * 3600 * 58; ++pass) {
        const qint64 ms = pass * 1000 / 58;
        points.add(ms, volts(std::sin(double(pass) / 300), pass % 5000 < 2500 ? QStringLiteral("1 V") : QStringLiteral("10 V")));
        points.forgetBefore(ms - Hour);
        if (pass % 1000 == 0 && points.size() > 10'000)
            most = std::max(most, points.bytes() / points.size());
    }
    QVERIFY2(most <= 32, qPrintable(QString::number(most)));
}

QTEST_GUILESS_MAIN(ChartPointsTest)
#include "chartpointstest.moc"
