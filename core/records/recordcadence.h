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

// "pass", "mean" or a whole number of seconds from 1 to a day; none for anything else.
std::optional<RecordCadence> parseRecordCadence(const QString &text);
QString recordCadenceText(const RecordCadence &cadence);

} // namespace station
