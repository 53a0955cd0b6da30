#include "sparkline.h"

#include <QTest>

#include <cmath>
#include <map>

using namespace station;

namespace {
constexpr qint64 TenMinutes = 10 * 60 * 1000;
constexpr qint64 SpanMs = TenMinutes / Sparkline::Spans;
} // namespace

class SparklineTest : public QObject
{
    Q_OBJECT

private slots:
    void keepsEachSpansLowestAndHighestOfTheLastTenMinutes();
    void aReadingWithinTheSpansRangeChangesNothingDrawn();
};

void SparklineTest::keepsEachSpansLowestAndHighestOfTheLastTenMinutes()
{
    // Eleven minutes of a voltmeter's passes, 58 a second, on a wave.
    Sparkline line(TenMinutes);
    std::map<qint64, std::pair<double, double>> expected; // span start -> lowest, highest
    const qint64 begin = 1'700'000'000'000;
    qint64 ms = begin;
    for (int pass = 0; pass < 11 * 60 * 58; ++pass) {
        ms = begin + qint64(pass) * 1000 / 58;
        const double volts = std::sin(pass / 300.0) * 5 + (pass % 7) * 0.01;
        line.add(ms, volts);
        line.forgetBefore(ms - TenMinutes);
        auto [at, fresh] = expected.try_emplace(ms - ms % SpanMs, volts, volts);
        at->second = {std::min(at->second.first, volts), std::max(at->second.second, volts)};
    }
    QVERIFY(line.spans().size() <= Sparkline::Spans + 1);
    QVERIFY(line.spans().front().startMs + SpanMs > ms - TenMinutes);
    for (const Sparkline::Span &span : line.spans()) {
        const auto found = expected.find(span.startMs);
        QVERIFY(found != expected.end());
        QCOMPARE(span.low, found->second.first);
        QCOMPARE(span.high, found->second.second);
    }
    QCOMPARE(line.spans().back().startMs, expected.rbegin()->first);
}

void SparklineTest::aReadingWithinTheSpansRangeChangesNothingDrawn()
{
    Sparkline line(TenMinutes);
    line.add(0, 1.0);
    line.add(10, 3.0);
    const quint64 drawn = line.revision();
    line.add(20, 2.0);
    line.add(30, 3.0);
    QCOMPARE(line.revision(), drawn);
    line.add(40, 0.5);
    QVERIFY(line.revision() != drawn);
    const quint64 lowered = line.revision();
    line.add(SpanMs, 2.0); // the next span
    QVERIFY(line.revision() != lowered);
    QCOMPARE(line.spans().size(), size_t(2));
}

QTEST_GUILESS_MAIN(SparklineTest)
#include "sparklinetest.moc"
