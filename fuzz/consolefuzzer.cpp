// The board's console: any lines typed to any card are answered, and the card's state stays sound.
#include "boardmodel.h"
#include "consolecommands.h"
#include "thermometercard.h"

#include "fuzzinput.h"

#include <algorithm>
#include <chrono>

using namespace station::board;
using station::fuzz::require;

namespace {

using Clock = std::chrono::steady_clock;

// Time that passes between two lines: from a second to decades, chosen by the line's length; the
// clock stops two centuries on, well within its range.
Clock::time_point after(Clock::time_point now, const QByteArray &line)
{
    constexpr auto Latest = Clock::time_point{} + std::chrono::hours(24 * 365 * 200);
    return std::min(now + std::chrono::seconds(1LL << (line.size() % 31)), Latest);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString name = station::fuzz::cardOf(data, size);
    // The thermometer drifts by a clock of the input's own, so that long drifts are tried too.
    auto now = Clock::time_point{};
    std::unique_ptr<Card> card = name == QLatin1String("rt2045")
        ? std::make_unique<ThermometerCard>([&now] { return now; })
        : makeCard(name);
    BoardModel model(std::move(card));
    ConsoleCommands console(model);
    const QByteArray typed(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QByteArray &line : typed.mid(1).split('\n')) {
        const ConsoleCommands::Outcome outcome = console.handle(QString::fromUtf8(line));
        if (outcome.next == ConsoleCommands::Next::Quit)
            break;
        now = after(now, line);
        // What the card shows and puts on the lines after every command.
        require(!model.card().show().isEmpty());
        model.linesA();
        model.linesB();
    }
    return 0;
}
