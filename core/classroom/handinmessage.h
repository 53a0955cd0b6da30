#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace station {

// What a station hands in: the run's workbook, or its CSV record where no workbook was written.
enum class HandInKind { Workbook, Csv };

// The largest hand-in the class takes: an hour of a reading a second is a few hundred KiB.
inline constexpr qsizetype LargestHandIn = 8 * 1024 * 1024;
inline constexpr qsizetype LargestHandInMessage = LargestHandIn * 4 / 3 + 1024;

struct HandIn
{
    QString lessonId;
    QDateTime time;
    HandInKind kind = HandInKind::Workbook;
    QByteArray content;
};

// The retained message under station/NAME/PROGRAM/handin: {"lesson", "time", "kind" ("xlsx" or
// "csv"), "content" (base64)}.
QByteArray handInMessage(const HandIn &handIn);
// The hand-in a message holds, or why it is refused: too large, a key unknown or missing, a time
// that is none, content that is not base64, a workbook that is no zip, a CSV that is not text.
std::optional<HandIn> readHandIn(const QByteArray &payload, QString &why);
// "xlsx" or "csv".
QString handInExtension(HandInKind kind);

} // namespace station
