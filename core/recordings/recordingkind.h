#pragma once

#include "stamptime.h"

#include "cardregistry.h"
#include "recordreader.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace station {

// A program's record as station-records knows it, from the card's entry: its columns, and the
// pass a row tells.
struct RecordingKind
{
    QString program;
    RecordLayout layout;
    const ReadingKind *reading;
    // The name of the channel in a sigrok session, which says the unit of the point's value: the
    // session format keeps no unit of its own.
    QString sessionChannel;

    CardReading passOfRow(const QStringList &row) const { return reading->ofRow(row); }
};

// The kind whose columns the header names, or none.
const RecordingKind *kindOfHeader(const QStringList &header);
// Why a header is not a recording's, naming the columns each program writes.
QString unknownHeaderText(const QString &path, const QStringList &header);

// Why a reader gives no recording after a read that came to outcome: its file could not be read,
// or it has no header. Empty when it does.
QString unreadableText(const RecordReader &reader, ReadOutcome outcome);

// The station's name when the file is in a class's record folder (NAME-PROGRAM.csv), else empty.
QString stationOfFile(const QString &path, const QString &program);

} // namespace station
