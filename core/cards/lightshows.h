#pragma once

#include <QString>

#include <array>
#include <vector>

namespace station {

// Whether a show's cycle lists stepTable positions or the values themselves.
enum class StepSource { StepTable, Values };

// One of the ten programmed light shows: its button and one cycle of its endless series.
struct LightShow
{
    QString control;
    QString caption;
    QString toolTip;
    std::vector<int> tableFill; // stepTable from position 1 on, written at the start of every run
    StepSource source;
    std::vector<int> cycle;
};

inline constexpr int LightShowCount = 10;

// F1 to F10.
const std::array<LightShow, LightShowCount> &lightShows();

// The bytes one cycle of show writes when no other show runs inside it, stepTable's position 0
// (never filled) giving 0.
std::vector<int> cycleValues(const LightShow &show);

} // namespace station
