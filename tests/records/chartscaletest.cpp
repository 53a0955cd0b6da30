#include "chartscale.h"

#include <QTest>

using namespace station;

class ChartScaleTest : public QObject
{
    Q_OBJECT

private slots:
    void roundIntervals_data();
    void roundIntervals();
    void scaleOverReadings_data();
    void scaleOverReadings();
};

void ChartScaleTest::roundIntervals_data()
{
    QTest::addColumn<double>("span");
    QTest::addColumn<double>("interval");
    QTest::addColumn<int>("decimals");
    QTest::newRow("ten") << 10.0 << 2.0 << 0;
    QTest::newRow("one") << 1.0 << 0.2 << 1;
    QTest::newRow("up to five") << 25.0 << 5.0 << 0;
    QTest::newRow("up to two") << 7.0 << 2.0 << 0;
    QTest::newRow("up to ten") << 30.0 << 10.0 << 0;
    QTest::newRow("thousands") << 990.0 << 200.0 << 0;
    QTest::newRow("hundredths") << 0.2 << 0.05 << 2;
    QTest::newRow("thousandths") << 0.0033 << 0.001 << 3;
    QTest::newRow("no span") << 0.0 << 1.0 << 0;
}

void ChartScaleTest::roundIntervals()
{
    QFETCH(double, span);
    QFETCH(double, interval);
    QFETCH(int, decimals);
    QCOMPARE(tickInterval(span), interval);
    QCOMPARE(tickDecimals(tickInterval(span)), decimals);
}

void ChartScaleTest::scaleOverReadings_data()
{
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("interval");
    QTest::newRow("room temperature") << 17.4 << 24.0 << 16.0 << 26.0 << 2.0;
    QTest::newRow("volts near zero stay above it") << 0.2 << 2.0 << 0.0 << 2.5 << 0.5;
    QTest::newRow("zero volts throughout") << 0.0 << 0.0 << 0.0 << 1.0 << 0.2;
    QTest::newRow("from zero") << 0.0 << 10.0 << 0.0 << 15.0 << 5.0;
    QTest::newRow("steady temperature") << 20.0 << 20.0 << 19.0 << 21.0 << 0.5;
    QTest::newRow("below zero") << -10.0 << -2.0 << -12.0 << 0.0 << 2.0;
    QTest::newRow("across zero") << -3.0 << 5.0 << -4.0 << 6.0 << 2.0;
    QTest::newRow("hundreds of volts") << 100.0 << 1000.0 << 0.0 << 1200.0 << 200.0;
    QTest::newRow("millivolts") << 0.001 << 0.004 << 0.0 << 0.005 << 0.001;
}

void ChartScaleTest::scaleOverReadings()
{
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, interval);
    const AxisScale scale = axisScale(low, high);
    QCOMPARE(scale.interval, interval);
    QCOMPARE(scale.min, min);
    QCOMPARE(scale.max, max);
    QVERIFY(scale.min <= low && scale.max >= high);
}

QTEST_MAIN(ChartScaleTest)
#include "chartscaletest.moc"
