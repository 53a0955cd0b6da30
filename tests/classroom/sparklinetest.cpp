#include "sparkline.h"

#include <QImage>
#include <QPainter>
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
    void aWidenedLastSpanChangesOnlyItsColumn();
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

namespace {

QImage drawn(const Sparkline &line, const QRectF &area, qint64 endMs, const QRect &shown = {})
{
    QImage image(300, 100, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    if (shown.isValid())
        painter.setClipRect(shown);
    line.paint(painter, area, endMs, shown);
    return image;
}

} // namespace

void SparklineTest::aWidenedLastSpanChangesOnlyItsColumn()
{
    // Three minutes of a wave, then readings into the last span, some past its range.
    const QRectF area(10, 10, 280, 80);
    const qint64 begin = 1'700'000'000'000;
    Sparkline line(TenMinutes);
    qint64 ms = begin;
    for (int pass = 0; pass < 3 * 60 * 58; ++pass, ms = begin + qint64(pass) * 1000 / 58)
        line.add(ms, std::sin(pass / 500.0) * 5);
    const qint64 endMs = ms;
    int widened = 0;
    int changedInside = 0;
    const QList<double> values{0.1, 0.3, -0.2, 0.0, 2.0, -3.0, 4.9, -4.9, 1.0};
    for (const double volts : values) {
        const Sparkline before = line;
        line.add(++ms, volts);
        if (!line.widensLastOf(before))
            continue;
        ++widened;
        const QRect column = line.lastColumn(area, endMs).toAlignedRect().adjusted(-1, -1, 1, 1);
        const QImage old = drawn(before, area, endMs);
        const QImage now = drawn(line, area, endMs);
        // The column drawn alone, as a tile draws it again, is what the whole line has there.
        const QImage alone = drawn(line, area, endMs, column);
        for (int y = 0; y < now.height(); ++y) {
            for (int x = 0; x < now.width(); ++x) {
                if (column.contains(x, y)) {
                    changedInside += old.pixel(x, y) != now.pixel(x, y);
                    QVERIFY2(alone.pixel(x, y) == now.pixel(x, y), qPrintable(QStringLiteral("%1,%2 drawn alone").arg(x).arg(y)));
                } else {
                    QVERIFY2(old.pixel(x, y) == now.pixel(x, y), qPrintable(QStringLiteral("%1,%2 outside %3..%4").arg(x).arg(y).arg(column.left()).arg(column.right())));
                }
            }
        }
    }
    QVERIFY(widened >= 3);
    QVERIFY(changedInside > 0);
    // Past the scale, or in a new span: not a widened last span.
    Sparkline wider = line;
    wider.add(ms, 9.0);
    QVERIFY(!wider.widensLastOf(line));
    Sparkline next = line;
    next.add(ms + SpanMs, 0.0);
    QVERIFY(!next.widensLastOf(line));
}

QTEST_MAIN(SparklineTest)
#include "sparklinetest.moc"
