#pragma once

#include "rt2047window.h"
#include "dialogs.h"
#include "windowfixture.h"

#include <QLineEdit>
#include <QTest>

#include <initializer_list>
#include <utility>

namespace station::test {

// Thrown at a staged pump to end a measurement that would otherwise never end.
struct StopMeasuring
{
};

// The real window on the in-memory board with the voltmeter card.
struct Rt2047Fixture : WindowFixture<Rt2047Window>
{
    Rt2047Fixture() : WindowFixture(QStringLiteral("rt2047")) {}

    // Readings the board gives from now on, in place of the card's own: runs of {byte, times}.
    void readings(std::initializer_list<std::pair<int, int>> runs)
    {
        QList<int> bytes;
        for (const auto &[byte, times] : runs)
            bytes += QList<int>(times, byte);
        bench.line.scriptReplyBytes(bytes);
    }
    void answer(const QList<Answer> &answers)
    {
        for (const Answer answer : answers)
            bench.dialogs.answerMessage(answer);
    }
    // Pumps are counted from the fixture's start; one pump is made in every pass's wait.
    void stopAtPump(int pump)
    {
        bench.platform.atPump(pump, [] { throw StopMeasuring{}; });
    }
    // Starts the measurement from the top and lets it make whole passes until the staged stop.
    void runUntilStopped()
    {
        QVERIFY_THROWS_EXCEPTION(StopMeasuring, panel().clickAtrange());
    }
    // A start and then `passes` whole passes.
    void measure(int passes)
    {
        stopAtPump(bench.platform.pumps() + passes + 1);
        runUntilStopped();
    }
};

// The bytes of one start of the measurement on an open link (1 volt range) and of one pass.
inline const QString StartBytes = QStringLiteral("1 255 5 7 P600000");
inline const QString PassBytes = QStringLiteral("0 0 2");

} // namespace station::test
