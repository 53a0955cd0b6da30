#include "spanstatistics.h"

#include <QTest>

#include <cmath>
#include <vector>

using namespace station;

namespace {

struct Reading
{
    qint64 at;
    double value;
};

// The same figures the long way: two passes in long double, as a check worked out apart.
struct Reference
{
    long double mean = 0, sd = 0, slope = 0, intercept = 0, r2 = 0;
};

Reference reference(const std::vector<Reading> &readings, qint64 origin)
{
    Reference r;
    const auto n = static_cast<long double>(readings.size());
    long double meanT = 0;
    for (const Reading &reading : readings) {
        meanT += static_cast<long double>(reading.at - origin) / 1000.0L;
        r.mean += reading.value;
    }
    meanT /= n;
    r.mean /= n;
    long double stt = 0, svv = 0, stv = 0;
    for (const Reading &reading : readings) {
        const long double t = static_cast<long double>(reading.at - origin) / 1000.0L - meanT;
        const long double v = reading.value - r.mean;
        stt += t * t;
        svv += v * v;
        stv += t * v;
    }
    r.sd = std::sqrt(svv / (n - 1));
    r.slope = stv / stt;
    r.intercept = r.mean - r.slope * meanT;
    r.r2 = stv * stv / (stt * svv);
    return r;
}

SpanStatistics statisticsOf(const std::vector<Reading> &readings, qint64 origin)
{
    SpanStatistics statistics(origin);
    for (const Reading &reading : readings)
        statistics.add(reading.at, reading.value);
    return statistics;
}

bool near(double value, long double expected, double relative)
{
    return std::fabs(value - double(expected)) <= relative * std::max(1.0, std::fabs(double(expected)));
}

} // namespace

class SpanStatisticsTest : public QObject
{
    Q_OBJECT

private slots:
    void smallSpanByHand();
    void againstTwoPasses_data();
    void againstTwoPasses();
    void whereFiguresHaveNoMeaning_data();
    void whereFiguresHaveNoMeaning();
};

void SpanStatisticsTest::smallSpanByHand()
{
    const qint64 start = 1'800'000'000'000;
    const SpanStatistics statistics = statisticsOf({{start, 1}, {start + 1000, 3}, {start + 2000, 5}, {start + 3000, 8}}, start);
    const SpanSummary summary = statistics.summary();
    QCOMPARE(summary.count, 4);
    QCOMPARE(summary.min, 1.0);
    QCOMPARE(summary.max, 8.0);
    QCOMPARE(summary.mean, 4.25);
    QVERIFY(qFuzzyCompare(*summary.standardDeviation, std::sqrt(26.75 / 3)));
    QCOMPARE(summary.firstAt, start);
    QCOMPARE(summary.lastAt, start + 3000);
    const LineFit fit = statistics.fit();
    QVERIFY(qFuzzyCompare(*fit.slopePerSecond, 2.3));
    QVERIFY(qFuzzyCompare(*fit.intercept, 0.8));
    QVERIFY(qFuzzyCompare(*fit.rSquared, 132.25 / 133.75));
    QVERIFY(qFuzzyCompare(*fit.valueAt(10), 23.8));
}

void SpanStatisticsTest::againstTwoPasses_data()
{
    QTest::addColumn<double>("base");
    QTest::addColumn<double>("rise");
    QTest::addColumn<double>("noise");
    QTest::addColumn<int>("count");
    // An hour at the line's rate of water warming, and a voltage far from zero that barely moves:
    // summing squares would leave nothing of the second one's spread.
    QTest::newRow("warming water") << 18.0 << 0.004 << 0.3 << 216000;
    QTest::newRow("large and steady") << 1.0e9 << 0.0 << 0.001 << 216000;
    QTest::newRow("millivolts") << 0.002 << 1e-7 << 1e-5 << 5000;
}

void SpanStatisticsTest::againstTwoPasses()
{
    QFETCH(double, base);
    QFETCH(double, rise);
    QFETCH(double, noise);
    QFETCH(int, count);
    const qint64 start = 1'800'000'000'000;
    std::vector<Reading> readings;
    for (int i = 0; i < count; ++i) {
        const qint64 at = start + qint64(i) * 1000 / 60;
        readings.push_back({at, base + rise * double(at - start) / 1000.0 + noise * std::sin(i * 0.7) * std::cos(i * 0.013)});
    }
    const SpanStatistics statistics = statisticsOf(readings, start);
    const Reference expected = reference(readings, start);
    const SpanSummary summary = statistics.summary();
    QCOMPARE(summary.count, count);
    QVERIFY2(near(summary.mean, expected.mean, 1e-12), qPrintable(QString::number(summary.mean, 'g', 17)));
    QVERIFY2(near(*summary.standardDeviation, expected.sd, 1e-7),
             qPrintable(QStringLiteral("%1 against %2").arg(*summary.standardDeviation, 0, 'g', 17).arg(double(expected.sd), 0, 'g', 17)));
    const LineFit fit = statistics.fit();
    QVERIFY(near(*fit.slopePerSecond, expected.slope, 1e-7));
    QVERIFY(near(*fit.intercept, expected.intercept, 1e-9));
    QVERIFY2(near(*fit.rSquared, expected.r2, 1e-7), qPrintable(QStringLiteral("%1 against %2").arg(*fit.rSquared, 0, 'g', 17).arg(double(expected.r2), 0, 'g', 17)));
}

void SpanStatisticsTest::whereFiguresHaveNoMeaning_data()
{
    QTest::addColumn<QList<qint64>>("times");
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<bool>("deviation");
    QTest::addColumn<bool>("slope");
    QTest::addColumn<bool>("rSquared");
    QTest::newRow("none") << QList<qint64>{} << QList<double>{} << false << false << false;
    QTest::newRow("one reading") << QList<qint64>{5000} << QList<double>{21.5} << false << false << false;
    QTest::newRow("all equal") << QList<qint64>{0, 1000, 2000} << QList<double>{0.1, 0.1, 0.1} << true << true << false;
    QTest::newRow("at one moment") << QList<qint64>{1000, 1000} << QList<double>{1, 2} << true << false << false;
    QTest::newRow("not a number left out") << QList<qint64>{0, 1000, 2000} << QList<double>{1, NAN, 3} << true << true << true;
}

void SpanStatisticsTest::whereFiguresHaveNoMeaning()
{
    QFETCH(QList<qint64>, times);
    QFETCH(QList<double>, values);
    QFETCH(bool, deviation);
    QFETCH(bool, slope);
    QFETCH(bool, rSquared);
    SpanStatistics statistics;
    for (qsizetype i = 0; i < times.size(); ++i)
        statistics.add(times[i], values[i]);
    const SpanSummary summary = statistics.summary();
    QCOMPARE(summary.standardDeviation.has_value(), deviation);
    QVERIFY(std::isfinite(summary.mean));
    const LineFit fit = statistics.fit();
    QCOMPARE(fit.slopePerSecond.has_value(), slope);
    QCOMPARE(fit.intercept.has_value(), slope);
    QCOMPARE(fit.rSquared.has_value(), rSquared);
    if (QByteArray(QTest::currentDataTag()) == "all equal") {
        QCOMPARE(*summary.standardDeviation, 0.0);
        QCOMPARE(summary.mean, 0.1);
        QCOMPARE(*fit.slopePerSecond, 0.0);
        QCOMPARE(*fit.intercept, 0.1);
    }
    if (QByteArray(QTest::currentDataTag()) == "not a number left out")
        QCOMPARE(summary.count, 2);
}

QTEST_APPLESS_MAIN(SpanStatisticsTest)
#include "spanstatisticstest.moc"
