#include "lightshows.h"

namespace station {

namespace {

// first, first + stride, ... as long as the value does not pass last.
std::vector<int> counting(int first, int last, int stride)
{
    std::vector<int> values;
    for (int n = first; stride > 0 ? n <= last : n >= last; n += stride)
        values.push_back(n);
    return values;
}

std::vector<int> joined(std::vector<int> head, const std::vector<int> &tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// F2: each forward position 1 to 8 is followed by a backward one from 8 down to 1; the forward
// light's all-off position 0 has no backward step after it.
std::vector<int> forwardBackward()
{
    std::vector<int> positions;
    for (int forward = 1; forward <= 8; ++forward) {
        positions.push_back(forward);
        positions.push_back(9 - forward);
    }
    positions.push_back(0);
    return positions;
}

const std::vector<int> SingleLamps = {1, 2, 4, 8, 16, 32, 64, 128};

} // namespace

// The series stand as the users know them, also where the tooltip says otherwise: F1 walks a fixed
// order, F4 lights the even lamps only, F5 skips 255, F10 writes the values ending in 1.
const std::array<LightShow, LightShowCount> &lightShows()
{
    static const std::array<LightShow, LightShowCount> shows = {{
        {QStringLiteral("Command7"), QStringLiteral("F1"), QStringLiteral("Random"), {128, 16, 32, 4, 1, 8, 64, 2},
         StepSource::StepTable, counting(1, 8, 1)},
        {QStringLiteral("Command4"), QStringLiteral("F2"), QStringLiteral("Avanti -Indietro"), SingleLamps,
         StepSource::StepTable, forwardBackward()},
        // Up to lamp 4, then from position 8 down to the all-off position 0.
        {QStringLiteral("Command5"), QStringLiteral("F3"), QStringLiteral("Sequenza 1-4 8-4"), SingleLamps,
         StepSource::StepTable, joined(counting(1, 4, 1), counting(8, 0, -1))},
        {QStringLiteral("Command6"), QStringLiteral("F4"), QStringLiteral("Sequenza 1-8 passo 1"), SingleLamps,
         StepSource::StepTable, counting(2, 8, 2)},
        {QStringLiteral("Command3"), QStringLiteral("F5"), QStringLiteral("Counter 1-255"), {}, StepSource::Values,
         joined(counting(1, 254, 1), {0})},
        {QStringLiteral("Command8"), QStringLiteral("F6"), QStringLiteral("Sequenza 2 a 2 da  2 a 8"), {3, 12, 48, 192},
         StepSource::StepTable, counting(1, 4, 1)},
        {QStringLiteral("Command9"), QStringLiteral("F7"), QStringLiteral("Solo i numeri pari"), {}, StepSource::Values,
         counting(2, 254, 2)},
        {QStringLiteral("Command10"), QStringLiteral("F8"), QStringLiteral("Solo i numeri dispari"), {},
         StepSource::Values, counting(1, 255, 2)},
        {QStringLiteral("Command11"), QStringLiteral("F9"), QStringLiteral("Numeri  divisibili per 3"), {},
         StepSource::Values, joined(counting(3, 252, 3), {0})},
        {QStringLiteral("Command12"), QStringLiteral("F10"), QStringLiteral("Numeri  divisibili per 10"), {},
         StepSource::Values, counting(1, 251, 10)},
    }};
    return shows;
}

std::vector<int> cycleValues(const LightShow &show)
{
    if (show.source == StepSource::Values)
        return show.cycle;
    std::vector<int> values;
    for (const int position : show.cycle)
        values.push_back(position == 0 ? 0 : show.tableFill.at(static_cast<size_t>(position - 1)));
    return values;
}

} // namespace station
