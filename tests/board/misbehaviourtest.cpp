/*
 * Checks the faults a board can be told to make: lost replies, stray bytes and delays.
 * Misbehaviour draws the fate of one reply at a time from its settings and seed, so the tests draw
 * many fates and count them, or compare two runs. On the console side a typed line becomes a
 * mischief in the outcome, and the schedule decides when a stray byte and a reply leave. Moments
 * are passed in as values, so no test waits for a real clock.
 */
#include "boardmodel.h"
#include "byteschedule.h"
#include "consolecommands.h"
#include "misbehaviour.h"

#include <QTest>

using namespace station::board;
using namespace std::chrono_literals;

// Lets the settings travel in a QVariant, which is how a test column hands them to QFETCH. The
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Misbehaviour::Settings)

class MisbehaviourTest : public QObject
{
    Q_OBJECT

private slots:
    void fatesFollowTheSettings_data();
    void fatesFollowTheSettings();
    void aSeedRepeatsTheRun();
    void loseLosesTheNextReplyOnly();
    void consoleMischief_data();
    void consoleMischief();
    void strayByteGoesOutAheadOfItsReply();
};

namespace {

// The two delays start at the opposite extremes so that the first fate counted replaces both.
// After a tally of no replies they would still hold those extremes.
struct Tally
{
    int lost = 0;
    int stray = 0;
    Misbehaviour::Duration shortest = Misbehaviour::Duration::max();
    Misbehaviour::Duration longest = Misbehaviour::Duration::min();
};

// Each nextReply moves the generator on, so a tally uses up that many fates of the object passed
// in.
Tally tally(Misbehaviour &misbehaviour, int replies)
{
    Tally counted;
    for (int i = 0; i < replies; ++i) {
        const Misbehaviour::Fate fate = misbehaviour.nextReply();
        counted.lost += fate.reply == Misbehaviour::Fate::Reply::Lost ? 1 : 0;
        counted.stray += fate.strayBefore ? 1 : 0;
        counted.shortest = std::min(counted.shortest, fate.delay);
        counted.longest = std::max(counted.longest, fate.delay);
    }
    return counted;
}

// The seed is fixed at 11, so the counts are the same in each run and a failure can be repeated.
// The rates for lose and noise are per thousand replies.
Misbehaviour::Settings settings(Misbehaviour::Duration latency, Misbehaviour::Duration jitter, int lose, int noise)
{
    return Misbehaviour::Settings{latency, jitter, lose, noise, 11};
}

} // namespace

void MisbehaviourTest::fatesFollowTheSettings_data()
{
    QTest::addColumn<Misbehaviour::Settings>("settings");
    QTest::addColumn<int>("lostAtLeast");
    QTest::addColumn<int>("lostAtMost");
    QTest::addColumn<int>("strayAtLeast");
    QTest::addColumn<int>("strayAtMost");
    // Out of 10,000 replies.
    QTest::newRow("a board that behaves") << settings(0ms, 0ms, 0, 0) << 0 << 0 << 0 << 0;
    QTest::newRow("every reply lost") << settings(0ms, 0ms, 1000, 0) << 10000 << 10000 << 0 << 0;
    QTest::newRow("every reply led by a stray byte") << settings(0ms, 0ms, 0, 1000) << 0 << 0 << 10000 << 10000;
    // Ten in a thousand of 10,000 replies is 100 on average, with a standard deviation of about
    // 10, so the bounds of 50 and 150 leave wide room for another seed or generator.
    QTest::newRow("ten in a thousand each") << settings(0ms, 0ms, 10, 10) << 50 << 150 << 50 << 150;
    QTest::newRow("latency and jitter") << settings(5ms, 3ms, 0, 0) << 0 << 0 << 0 << 0;
}

void MisbehaviourTest::fatesFollowTheSettings()
{
    QFETCH(Misbehaviour::Settings, settings);
    QFETCH(int, lostAtLeast);
    QFETCH(int, lostAtMost);
    QFETCH(int, strayAtLeast);
    QFETCH(int, strayAtMost);
    Misbehaviour misbehaviour(settings);
    const Tally counted = tally(misbehaviour, 10000);
    QVERIFY2(counted.lost >= lostAtLeast && counted.lost <= lostAtMost, qPrintable(QString::number(counted.lost)));
    QVERIFY2(counted.stray >= strayAtLeast && counted.stray <= strayAtMost, qPrintable(QString::number(counted.stray)));
    QVERIFY(counted.shortest >= settings.latency);
    // For a latency of 5 ms and a jitter of 3 ms the delays lie from 5 to 8 ms, both ends allowed.
    // With no jitter the two checks together pin each delay to the latency.
    QVERIFY(counted.longest <= settings.latency + settings.jitter);
    // The jitter spreads the delays over its whole width.
    if (settings.jitter > Misbehaviour::Duration::zero())
        QVERIFY(counted.longest - counted.shortest > settings.jitter / 2);
}

void MisbehaviourTest::aSeedRepeatsTheRun()
{
    // Starts a fresh Misbehaviour for each call, so the seed alone decides the list. Each fate is
    // written as text, which lets two whole runs be compared at once.
    const auto fates = [](std::uint32_t seed) {
        Misbehaviour misbehaviour({2ms, 30ms, 100, 100, seed});
        QList<QString> drawn;
        for (int i = 0; i < 200; ++i) {
            const Misbehaviour::Fate fate = misbehaviour.nextReply();
            drawn << QStringLiteral("%1 %2 %3")
                         .arg(fate.reply == Misbehaviour::Fate::Reply::Lost)
                         .arg(fate.strayBefore.value_or(-1))
                         .arg(fate.delay.count());
        }
        return drawn;
    };
    QCOMPARE(fates(7), fates(7));
    QVERIFY(fates(7) != fates(8));
}

void MisbehaviourTest::loseLosesTheNextReplyOnly()
{
    // With both rates at zero, a lost reply can come from loseNext and from nothing else.
    Misbehaviour misbehaviour(settings(0ms, 0ms, 0, 0));
    misbehaviour.loseNext();
    QCOMPARE(misbehaviour.nextReply().reply, Misbehaviour::Fate::Reply::Lost);
    QCOMPARE(misbehaviour.nextReply().reply, Misbehaviour::Fate::Reply::Sent);
}

// A break is expected as a stray byte of value 0, the same kind as noise. A refused line, such as
// 256, which does not fit a byte, brings a usage text and no mischief, so its byte column is not
// compared.
void MisbehaviourTest::consoleMischief_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("kind"); // -1: none
    QTest::addColumn<int>("byte");
    QTest::addColumn<QString>("replyPart");
    const int lose = int(ConsoleCommands::Mischief::Kind::LoseNextReply);
    const int stray = int(ConsoleCommands::Mischief::Kind::StrayByte);
    QTest::newRow("lose") << "lose" << lose << 0 << "persa";
    QTest::newRow("noise in decimal") << "noise 85" << stray << 85 << "disturbo 85";
    QTest::newRow("noise in hexadecimal") << "noise 0xff" << stray << 255 << "disturbo 255";
    // What a real UART delivers for a break.
    QTest::newRow("break") << "break" << stray << 0 << "break";
    QTest::newRow("noise out of range") << "noise 256" << -1 << 0 << "uso: noise BYTE";
    QTest::newRow("noise without a byte") << "noise" << -1 << 0 << "uso: noise BYTE";
    QTest::newRow("help lists them") << "help" << -1 << 0 << "noise B";
}

void MisbehaviourTest::consoleMischief()
{
    QFETCH(QString, line);
    QFETCH(int, kind);
    QFETCH(int, byte);
    QFETCH(QString, replyPart);
    BoardModel board(makeCard(QStringLiteral("rt2045")));
    ConsoleCommands commands(board);
    const ConsoleCommands::Outcome outcome = commands.handle(line);
    QVERIFY2(outcome.reply.contains(replyPart), qPrintable(outcome.reply));
    QCOMPARE(outcome.mischief.has_value(), kind >= 0);
    if (outcome.mischief) {
        QCOMPARE(int(outcome.mischief->kind), kind);
        QCOMPARE(int(outcome.mischief->byte), byte);
    }
}

void MisbehaviourTest::strayByteGoesOutAheadOfItsReply()
{
    const ByteSchedule::TimePoint start = ByteSchedule::TimePoint{} + 10s;
    ByteSchedule schedule(LinePacer::LineRate2400);
    schedule.stray(0x55, start);
    schedule.reply(160, start);
    // Both were queued at start, yet nothing is due at once: a byte takes one byte time on the
    // line before it has gone out.
    QCOMPARE(schedule.dueReply(start), std::nullopt);
    QCOMPARE(schedule.dueReply(start + LinePacer::LineRate2400), std::optional<std::uint8_t>(0x55));
    QVERIFY(schedule.dueIsStray());
    // Tells the schedule that the byte in front has left, so that the reply behind it can take its
    // turn. The stray check has to come before this call, while the stray byte is still in front.
    schedule.replySent();
    // The reply follows one byte time later, as it would on the wire.
    QCOMPARE(schedule.dueReply(start + LinePacer::LineRate2400), std::nullopt);
    QCOMPARE(schedule.dueReply(start + 2 * LinePacer::LineRate2400), std::optional<std::uint8_t>(160));
    QVERIFY(!schedule.dueIsStray());
}

QTEST_GUILESS_MAIN(MisbehaviourTest)
#include "misbehaviourtest.moc"
