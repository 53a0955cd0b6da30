#include "chartscale.h"

#include <QDateTime>
#include <QLocale>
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
    void roundTimes_data();
    void roundTimes();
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

namespace {
qint64 at(const char *time)
{
    return QDateTime(QDate(2027, 1, 4), QTime::fromString(QString::fromLatin1(time), QStringLiteral("HH:mm:ss.zzz"))).toMSecsSinceEpoch();
}
} // namespace

void ChartScaleTest::roundTimes_data()
{
    QTest::addColumn<qint64>("from");
    QTest::addColumn<qint64>("to");
    QTest::addColumn<qint64>("span"); // 0: the whole of from to to
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("3 s") << at("08:55:08.911") << at("08:55:11.911") << qint64(0)
                         << QStringList{"08:55:08", "08:55:09", "08:55:10", "08:55:11", "08:55:12"};
    QTest::newRow("sub-second") << at("08:55:08.911") << at("08:55:10.100") << qint64(0)
                                << QStringList{"08:55:08.5", "08:55:09.0", "08:55:09.5", "08:55:10.0", "08:55:10.5"};
    QTest::newRow("hundredths") << at("08:55:08.911") << at("08:55:09.100") << qint64(0)
                                << QStringList{"08:55:08.9", "08:55:08.95", "08:55:09.0", "08:55:09.05", "08:55:09.1"};
    QTest::newRow("an hour") << at("08:14:59.300") << at("09:14:58.900") << qint64(0)
                             << QStringList{"08:00", "08:15", "08:30", "08:45", "09:00", "09:15"};
    QTest::newRow("last minute") << qint64(0) << at("10:59:59.000") << qint64(60'000)
                                 << QStringList{"10:59:00", "10:59:15", "10:59:30", "10:59:45", "11:00:00"};
    QTest::newRow("last ten minutes") << qint64(0) << at("10:55:08.911") << qint64(600'000)
                                      << QStringList{"10:46", "10:48", "10:50", "10:52", "10:54", "10:56"};
}

void ChartScaleTest::roundTimes()
{
    QFETCH(qint64, from);
    QFETCH(qint64, to);
    QFETCH(qint64, span);
    QFETCH(QStringList, labels);
    QLocale::setDefault(QLocale::c());
    const TimeScale scale = span == 0 ? timeScale(from, to) : spanScale(to, span);
    QStringList shown;
    for (int i = 0; i < scale.ticks; ++i)
        shown << QDateTime::fromMSecsSinceEpoch(scale.min + i * scale.interval).toString(timeFormat(scale.interval));
    QCOMPARE(shown, labels);
    QCOMPARE(scale.max, scale.min + (scale.ticks - 1) * scale.interval);
    if (span == 0)
        QVERIFY(scale.min <= from && scale.max >= to);
    else
        QVERIFY(scale.max - scale.min == span && scale.max >= to);
    // Under Italian settings the fraction has the decimal comma.
    QLocale::setDefault(QLocale(QStringLiteral("it_IT")));
    QCOMPARE(timeFormat(500), QStringLiteral("HH:mm:ss,z"));
    QLocale::setDefault(QLocale::c());
}

QTEST_MAIN(ChartScaleTest)
#include "chartscaletest.moc"
