#pragma once

#include "fakeplatform.h"
#include "memoryline.h"
#include "scripteddialogs.h"
#include "stationshell.h"

namespace station::test {

// The three test seams together, on the in-memory board with the given card.
struct TestBench
{
    explicit TestBench(const QString &card) : line(trace, card), platform(trace) {}
    Seams seams() { return Seams{line, dialogs, platform}; }
    // Answers the port question Yes and the port input with port.
    void choosePort(const QString &port = QStringLiteral("2"))
    {
        dialogs.answerMessage(Answer::Yes);
        dialogs.answerInput(port);
    }

    // Replies take their time as on a real line: each lands at the program's next step (a byte
    // sent, a pause, a wait); a wait with none on its way lasts until its deadline.
    void repliesTravel()
    {
        line.setReplies(MemoryLine::Replies::OnTheWay);
        platform.whenIdle([this] {
            if (!line.land())
                platform.passTimeToDeadline();
        });
        platform.everyPause([this] { line.land(); });
    }

    // Replies take the time of a line that carries a byte in byteTime, latency late (see
    // MemoryLine::timeReplies); a wait lasts until the next byte lands or its deadline.
    void repliesTimed(Platform::Clock::duration byteTime, Platform::Clock::duration latency)
    {
        line.timeReplies([this] { return platform.now(); }, byteTime, latency);
        platform.everyPump([this] { line.landDue(); });
        platform.whenIdle([this] {
            const std::optional<Platform::Clock::time_point> landing = line.nextLanding();
            if (!landing || *landing > platform.deadline())
                return platform.passTimeToDeadline();
            platform.passTimeTo(*landing);
            line.landDue();
        });
    }

    WireTrace trace;
    MemoryLine line;
    ScriptedDialogs dialogs;
    FakePlatform platform;
};

} // namespace station::test
