#include "byteschedule.h"
#include "protocol.h"

#include <QTest>

#include <vector>

using namespace station::board;
using namespace std::chrono_literals;
using Wake = ByteSchedule::Deadline::Wake;
using Kind = ByteSchedule::TimedByte::Kind;
using station::wire::byteOf;
using station::wire::Command;

class ByteScheduleTest : public QObject
{
    Q_OBJECT

private slots:
    void deadlineOfBytesInWait_data();
    void deadlineOfBytesInWait();
    void bytesAreTakenAtTheirMoments();
    void replyKeepsItsMomentAndWaitsForRoom();
    void closingDropsRepliesUntilItIsTaken();
    void fullQueuesHoldTheLineBack();
    void wakeLead_data();
    void wakeLead();
};

namespace {
const ByteSchedule::TimePoint Start = ByteSchedule::TimePoint{} + 10s;
constexpr ByteSchedule::Duration ByteTime = LinePacer::LineRate2400;

void receive(ByteSchedule &schedule, const std::vector<std::uint8_t> &bytes, ByteSchedule::TimePoint arrival)
{
    schedule.receive(bytes, arrival);
}
} // namespace

void ByteScheduleTest::deadlineOfBytesInWait_data()
{
    QTest::addColumn<std::vector<std::uint8_t>>("bytes"); // all sent at Start, each a byte time after the one before
    QTest::addColumn<int>("byteTimes");                   // the deadline after Start; -1 for none
    QTest::addColumn<Wake>("wake");

    QTest::newRow("nothing") << std::vector<std::uint8_t>{} << -1 << Wake::Timer;
    QTest::newRow("a write: the last byte, on a timer")
        << std::vector<std::uint8_t>{byteOf(Command::WRITE_A), 0x55} << 2 << Wake::Timer;
    QTest::newRow("a read: one byte time after it")
        << std::vector<std::uint8_t>{byteOf(Command::READ_B)} << 2 << Wake::Precise;
    QTest::newRow("a read after a write") << std::vector<std::uint8_t>{byteOf(Command::WRITE_A), 7, byteOf(Command::READ_B)}
                                          << 4 << Wake::Precise;
    QTest::newRow("an argument with a read's value")
        << std::vector<std::uint8_t>{byteOf(Command::WRITE_A), byteOf(Command::READ_A)} << 3 << Wake::Precise;
    QTest::newRow("the first read, not the bytes after it")
        << std::vector<std::uint8_t>{byteOf(Command::READ_A), byteOf(Command::WRITE_B), 1} << 2 << Wake::Precise;
}

void ByteScheduleTest::deadlineOfBytesInWait()
{
    QFETCH(std::vector<std::uint8_t>, bytes);
    QFETCH(int, byteTimes);
    QFETCH(Wake, wake);
    ByteSchedule schedule(ByteTime);
    receive(schedule, bytes, Start);
    const ByteSchedule::Deadline deadline = schedule.nextDeadline();
    QCOMPARE(deadline.at, byteTimes < 0 ? ByteSchedule::TimePoint::max() : Start + byteTimes * ByteTime);
    QCOMPARE(deadline.wake, wake);
}

void ByteScheduleTest::bytesAreTakenAtTheirMoments()
{
    ByteSchedule schedule(ByteTime);
    receive(schedule, {4, 9}, Start);
    QVERIFY(!schedule.takeDue(Start + ByteTime - 1ns));
    const auto first = schedule.takeDue(Start + ByteTime);
    QVERIFY(first);
    QCOMPARE(first->byte, 4);
    QCOMPARE(first->due, Start + ByteTime);
    QVERIFY(!schedule.takeDue(Start + ByteTime));
    // Taken late, a byte keeps its own moment.
    const auto second = schedule.takeDue(Start + 1s);
    QVERIFY(second);
    QCOMPARE(second->byte, 9);
    QCOMPARE(second->due, Start + 2 * ByteTime);
    QVERIFY(!schedule.hasIncoming());
}

void ByteScheduleTest::replyKeepsItsMomentAndWaitsForRoom()
{
    ByteSchedule schedule(ByteTime);
    receive(schedule, {byteOf(Command::READ_A)}, Start);
    const auto read = schedule.takeDue(Start + 1s);
    QVERIFY(read);
    schedule.reply(0x42, read->due);
    // Due one byte time after its command, however late that was handled.
    QCOMPARE(schedule.nextDeadline().at, Start + 2 * ByteTime);
    QCOMPARE(schedule.nextDeadline().wake, Wake::Precise);
    QVERIFY(!schedule.dueReply(Start + 2 * ByteTime - 1ns));
    QCOMPARE(schedule.dueReply(Start + 2 * ByteTime), std::optional<std::uint8_t>(0x42));

    schedule.holdReplies();
    QVERIFY(schedule.repliesHeld());
    QVERIFY(!schedule.dueReply(Start + 1s));
    QCOMPARE(schedule.nextDeadline().at, ByteSchedule::TimePoint::max());
    schedule.releaseReplies();
    QCOMPARE(schedule.dueReply(Start + 1s), std::optional<std::uint8_t>(0x42));
    schedule.replySent();
    QVERIFY(!schedule.dueReply(Start + 1s));
}

void ByteScheduleTest::closingDropsRepliesUntilItIsTaken()
{
    ByteSchedule schedule(ByteTime);
    receive(schedule, {byteOf(Command::READ_A), byteOf(Command::READ_B)}, Start);
    schedule.reply(1, schedule.takeDue(Start + ByteTime)->due);
    schedule.holdReplies();
    const auto closed = Start + ByteTime + 1ms;
    schedule.hangUp(closed);
    QVERIFY(!schedule.repliesHeld());
    QVERIFY(!schedule.dueReply(Start + 1s));
    // What was in wait is due at the closing, and the closing wakes the board precisely.
    QCOMPARE(schedule.nextDeadline().at, closed + ByteTime);
    const auto cutOff = schedule.takeDue(closed);
    QVERIFY(cutOff);
    QCOMPARE(cutOff->due, closed);
    schedule.reply(2, cutOff->due);
    QVERIFY(!schedule.dueReply(Start + 1s));
    QCOMPARE(schedule.nextDeadline().at, closed);
    QCOMPARE(schedule.nextDeadline().wake, Wake::Precise);
    QCOMPARE(schedule.takeDue(closed)->kind, Kind::HangUp);

    // The next program's read is answered again, on a line that kept no backlog.
    receive(schedule, {byteOf(Command::READ_A)}, closed);
    const auto next = schedule.takeDue(closed + ByteTime);
    QVERIFY(next);
    schedule.reply(3, next->due);
    QCOMPARE(schedule.dueReply(closed + 2 * ByteTime), std::optional<std::uint8_t>(3));
}

void ByteScheduleTest::fullQueuesHoldTheLineBack()
{
    ByteSchedule schedule(ByteSchedule::Duration::zero());
    receive(schedule, std::vector<std::uint8_t>(ByteSchedule::IncomingLimit - 1, 7), Start);
    QVERIFY(schedule.hasRoom());
    receive(schedule, {7}, Start);
    QVERIFY(!schedule.hasRoom());

    // Replies nobody takes: no byte more is read or handled until one has left.
    for (std::size_t i = 0; i < ByteSchedule::OutgoingLimit; ++i)
        schedule.reply(0, schedule.takeDue(Start)->due);
    receive(schedule, {7}, Start);
    QVERIFY(!schedule.hasRoom());
    QVERIFY(!schedule.takeDue(Start));
    QCOMPARE(schedule.nextDeadline().at, Start);
    schedule.holdReplies();
    QCOMPARE(schedule.nextDeadline().at, ByteSchedule::TimePoint::max());
    schedule.releaseReplies();
    schedule.replySent();
    QVERIFY(schedule.hasRoom());
    QVERIFY(schedule.takeDue(Start));
}

void ByteScheduleTest::wakeLead_data()
{
    QTest::addColumn<QList<int>>("latenessesUs"); // of the wakes, one after the other
    QTest::addColumn<qint64>("leadNs");

    QTest::newRow("no wake yet") << QList<int>{} << qint64(0);
    QTest::newRow("one late wake weighs an eighth") << QList<int>{400} << qint64(50000);
    QTest::newRow("two late wakes") << QList<int>{200, 200} << qint64(46875);
    QTest::newRow("an early wake counts as on time") << QList<int>{400, -300} << qint64(43750);
    QTest::newRow("a very late wake counts as 500 us") << QList<int>{5000} << qint64(62500);
}

void ByteScheduleTest::wakeLead()
{
    QFETCH(QList<int>, latenessesUs);
    QFETCH(qint64, leadNs);
    ByteSchedule schedule(ByteTime);
    for (const int lateness : latenessesUs)
        schedule.learnWakeLateness(Start, Start + std::chrono::microseconds(lateness));
    QCOMPARE(std::chrono::nanoseconds(schedule.wakeLead()).count(), leadNs);
}

QTEST_GUILESS_MAIN(ByteScheduleTest)
#include "bytescheduletest.moc"
