#include "recordnotes.h"

#include "csvrecord.h"
#include "recordreader.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>

namespace station {

namespace {

const QStringList NotesHeader{QStringLiteral("ora"), QStringLiteral("nota")};

QString timeField(qint64 at)
{
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(at);
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

} // namespace

QString notesPathOf(const QString &recordPath)
{
    const QFileInfo record(recordPath);
    const QString base = record.suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0
                             ? record.completeBaseName()
                             : record.fileName();
    return record.dir().filePath(base + QStringLiteral(".note.csv"));
}

NotesReading readNotes(const QString &notesPath)
{
    NotesReading reading;
    if (!QFileInfo::exists(notesPath))
        return reading;
    RecordReader reader(notesPath);
    const ReadOutcome outcome = reader.readMore([&reading](const QStringList &fields) {
        const QDateTime at = QDateTime::fromString(fields.value(0), Qt::ISODateWithMs);
        if (!at.isValid() || fields.value(1).isEmpty()) {
            ++reading.rowsSkipped;
            return;
        }
        reading.notes.push_back(Note{at.toMSecsSinceEpoch(), fields.value(1)});
    });
    if (outcome == ReadOutcome::Failed) {
        reading.failure = reader.failure();
        return reading;
    }
    if (reader.hasHeader() && reader.header() != NotesHeader) {
        reading.notes.clear();
        reading.failure = QStringLiteral("%1 is not a file of notes: its columns are %2")
                              .arg(notesPath, reader.header().join(QStringLiteral(" | ")));
        return reading;
    }
    reading.rowsSkipped += reader.rowsSkipped();
    std::stable_sort(reading.notes.begin(), reading.notes.end(),
                     [](const Note &a, const Note &b) { return a.at < b.at; });
    return reading;
}

QString writeNotes(const QString &notesPath, const std::vector<Note> &notes)
{
    static const QRegularExpression lineBreaks(QStringLiteral("[\\r\\n]+"));
    QByteArray text = csvFileStart(CsvFormat::Comma) + csvLine(NotesHeader);
    for (const Note &note : notes)
        text += csvLine({timeField(note.at), QString(note.text).replace(lineBreaks, QStringLiteral(" "))});
    QSaveFile file(notesPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        return file.errorString();
    return {};
}

} // namespace station
