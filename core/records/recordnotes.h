#pragma once

#include <QString>

#include <vector>

namespace station {

// A note the user put at a moment of a recording.
struct Note
{
    qint64 at = 0; // ms since the epoch
    QString text;
};

// The notes of a recording are kept in a small CSV file of their own beside it, so that the
// recording's own layout stays as it is: lezione.csv has its notes in lezione.note.csv, under the
// header "ora,nota", the time as the recording writes it (local, with milliseconds and the offset).
QString notesPathOf(const QString &recordPath);

struct NotesReading
{
    std::vector<Note> notes; // oldest first
    int rowsSkipped = 0;     // rows without a time or a text
    QString failure;         // why the file could not be read; a missing file is no failure
};

NotesReading readNotes(const QString &notesPath);
// Writes the notes whole, in place of the file's old ones, or leaves the file as it was. Gives why
// it could not, or an empty text. A line break in a text is written as a space.
QString writeNotes(const QString &notesPath, const std::vector<Note> &notes);

} // namespace station
