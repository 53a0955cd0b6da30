#include "readinglog.h"

#include <QDateTime>
#include <QTest>

using namespace station;

// The rows' local time, its offset kept between the zone's changes of offset.
class LocalTimeTest : public QObject
{
    Q_OBJECT

private slots:
    void followsTheZonesChangesOfOffset();
};

void LocalTimeTest::followsTheZonesChangesOfOffset()
{
    // In Rome (the test's TZ) summer time starts at 01:00 UTC on 2026-03-29 and ends at 01:00 UTC
    // on 2026-10-25: in order, back and forth, each as the C library's local time has it.
    const QStringList moments{"2026-03-29T00:59:59.999Z", "2026-03-29T01:00:00.000Z", "2026-03-29T01:00:00.001Z",
                              "2026-03-28T12:00:00.000Z", "2026-10-25T00:59:59.999Z", "2026-10-25T01:00:00.000Z",
                              "2026-03-29T02:30:00.000Z"};
    const QStringList expected{"2026-03-29T01:59:59.999+01:00", "2026-03-29T03:00:00.000+02:00",
                               "2026-03-29T03:00:00.001+02:00", "2026-03-28T13:00:00.000+01:00",
                               "2026-10-25T02:59:59.999+02:00", "2026-10-25T02:00:00.000+01:00",
                               "2026-03-29T04:30:00.000+02:00"};
    for (qsizetype i = 0; i < moments.size(); ++i) {
        const qint64 at = QDateTime::fromString(moments[i], Qt::ISODateWithMs).toMSecsSinceEpoch();
        QCOMPARE(localTimeText(at), expected[i]);
        const QDateTime local = QDateTime::fromMSecsSinceEpoch(at);
        QCOMPARE(localTimeText(at), local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODateWithMs));
    }
    // Now, as the rows take it.
    const QDateTime field = QDateTime::fromString(localTimeField(), Qt::ISODateWithMs);
    QVERIFY(field.isValid());
    QCOMPARE(field.offsetFromUtc(), QDateTime::currentDateTime().offsetFromUtc());
}

QTEST_GUILESS_MAIN(LocalTimeTest)
#include "localtimetest.moc"
