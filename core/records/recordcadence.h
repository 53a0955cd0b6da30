#pragma once

#include <QString>

#include <optional>

namespace station {

// How often a record takes a row: every pass, once a block of readings shows its mean, or at most
// one every so many seconds.
struct RecordCadence
{
    enum class Kind { EveryPass, EveryMean, EverySeconds };
    Kind kind = Kind::EveryPass;
    int seconds = 0;

    bool operator==(const RecordCadence &) const = default;
};

inline constexpr int LongestRecordInterval = 86400;

// How long a run on record lasts: without a limit, so many minutes, or so many rows recorded.
struct RunLimit
{
    enum class Kind { None, Minutes, Readings };
    Kind kind = Kind::None;
    int amount = 0;
};

// "pass", "mean" or a whole number of seconds from 1 to a day; none for anything else.
std::optional<RecordCadence> parseRecordCadence(const QString &text);
QString recordCadenceText(const RecordCadence &cadence);

} // namespace station
