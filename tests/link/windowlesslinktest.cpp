// The board link in a program without windows: a core application, a user that answers from its
// own arguments, and no Qt Widgets linked (the build checks the last).

#include "boardlink.h"
#include "fakeplatform.h"
#include "memoryline.h"
#include "operationabandoned.h"

#include <QTest>

using namespace station;
using namespace station::test;

namespace {

// A user given its port up front, as a command line would give it.
class ArgumentUser final : public LinkUser
{
public:
    explicit ArgumentUser(QString port) : m_port(std::move(port)) {}

    // An empty port stands for a user who declines the question. Otherwise an empty box is enough,
    // since the answer comes from portAnswer and not from the box.
    std::optional<PortBox> portQuestion() override
    {
        if (m_port.isEmpty())
            return std::nullopt;
        return PortBox{};
    }
    QString portAnswer(const PortBox &) override { return m_port; }
    void tellNoPortChosen() override { told << QStringLiteral("no port"); }
    void tellFault(const LinkFault &fault) override { told << fault.device; }

    // What the link told the user, in order: "no port" or the device of a fault. An empty list
    // means that nothing went wrong.
    QStringList told;

private:
    QString m_port;
};

// One link with its surroundings. The members are built in the order they stand: the trace comes
// before the line and the platform that take it, and the link comes last because it takes the
// other three.
struct WindowlessLink
{
    WindowlessLink(const QString &card, const QString &port) : line(trace, card), platform(trace), user(port) {}

    // Shared by line and platform, so bytes sent and the program's end appear in one sequence.
    WireTrace trace;
    MemoryLine line;
    FakePlatform platform;
    ArgumentUser user;
    BoardLink link{line, user, platform};
};

} // namespace

class WindowlessLinkTest : public QObject
{
    Q_OBJECT

private slots:
    void drivesTheCardsWithTheCommandVerbs();
    void readsTheSwitches();
    void aDeclinedPortEndsBeforeAnyByte();
    void aPortNumberOutOfRangeIsToldAndNothingSent();
};

void WindowlessLinkTest::drivesTheCardsWithTheCommandVerbs()
{
    WindowlessLink f(QStringLiteral("rt2043"), QStringLiteral("2"));
    f.link.apri_linea();
    f.link.setDirection(Port::A, AllOutput);
    f.link.write(Port::A, 0xA5);
    f.link.setDirection(Port::B, 0x80);
    f.link.write(Port::B, 0);
    // Four pairs, one for each call above: 0 255 and 1 128 set the directions of A and B, 4 165
    // and 5 0 write to them (0xA5 is 165, 0x80 is 128).
    QCOMPARE(f.trace.text(), QStringLiteral("0 255 4 165 1 128 5 0"));
    QCOMPARE(f.line.board().portA().latch, std::uint8_t{0xA5});
    QCOMPARE(f.line.board().portB().direction, std::uint8_t{0x80});
    QCOMPARE(f.line.commPort(), 2);
    QVERIFY(f.user.told.isEmpty());
}

void WindowlessLinkTest::readsTheSwitches()
{
    WindowlessLink f(QStringLiteral("rt2041"), QStringLiteral("1"));
    QString reply;
    // Sets the switches on the simulated card before the line is opened, so that the read below
    // has a known answer.
    QVERIFY(f.line.board().card().command(QStringLiteral("switches 165"), &reply));
    f.link.apri_linea();
    f.link.setDirection(Port::B, AllInput);
    QCOMPARE(f.link.read(Port::B), 165);
    // 1 0 makes port B an input and 3 asks for its value. The answer, 165, is not in the trace,
    // which holds only what was sent.
    QCOMPARE(f.trace.text(), QStringLiteral("1 0 3"));
}

void WindowlessLinkTest::aDeclinedPortEndsBeforeAnyByte()
{
    WindowlessLink f(QStringLiteral("rt2049"), QString());
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, f.link.apri_linea());
    QVERIFY(f.platform.ended());
    // "end" is the platform's entry, and with no number before it no byte went out first.
    QCOMPARE(f.trace.text(), QStringLiteral("end"));
}

void WindowlessLinkTest::aPortNumberOutOfRangeIsToldAndNothingSent()
{
    WindowlessLink f(QStringLiteral("rt2049"), QStringLiteral("3"));
    // A bad number abandons the operation where a declined question ends the program: the trace
    // below lacks even the "end" entry.
    QVERIFY_THROWS_EXCEPTION(OperationAbandoned, f.link.apri_linea());
    QCOMPARE(f.user.told, QStringList{QStringLiteral("no port")});
    QVERIFY(!f.link.PortOpen());
    QVERIFY(f.trace.text().isEmpty());
}

QTEST_GUILESS_MAIN(WindowlessLinkTest)
#include "windowlesslinktest.moc"
