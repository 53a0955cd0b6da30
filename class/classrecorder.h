#pragma once

#include "classboard.h"
#include "csvrecord.h"
#include "readinglog.h"

#include <QString>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace station {

// The record's layout of a program that measures, or none.
std::optional<RecordLayout> programRecordLayout(const QString &program);

// Why folder cannot hold the class's record, or empty when it can: anyone else who may write in
// it could put a link where a station's file goes and have the record written elsewhere. A folder
// that does not exist is made, for its user alone.
QString recordFolderProblem(const QString &folder);

// Every reading of every station into DIR/NAME-PROGRAM.csv, by the rules of a program's record:
// appended under the same header, a file with other columns left alone, rows written whole. No
// link in the folder is followed, and only the files of the stations heard last are kept open.
// The rows of the messages taken in one turn of the event loop go together, a write and one look
// at the file for each file, when the loop turns again: a class sends thousands a second.
class ClassRecorder
{
public:
    static constexpr std::size_t MostOpenFiles = 32;

    explicit ClassRecorder(QString folder, CsvFormat format = CsvFormat::Comma);
    ~ClassRecorder();

    void addReading(const QString &station, const QString &program, const CardReading &pass);
    // Writes every row that waits, as the timer does.
    void flush();
    // Told once for each file and cause: a file refused or unwritable; the rest goes on.
    void setFailureAlert(std::function<void(const QString &file, const QString &why)> alert) { m_alert = std::move(alert); }
    // One line a file: rows written and lost.
    QStringList summary() const;

private:
    struct Entry
    {
        std::unique_ptr<CsvRecord> record; // null: refused
        quint64 lastUse = 0;
        QList<QStringList> waiting;
    };
    Entry entryFor(const QString &key, const QString &station, const QString &program);
    CsvOpening openWithRoom(CsvRecord &record);
    // Lets the least used open file go when keep or more are open; whether one went.
    bool releaseLeastUsed(std::size_t keep);

    QString m_folder;
    CsvFormat m_format;
    std::map<QString, Entry> m_records;
    quint64 m_uses = 0;
    std::function<void(const QString &, const QString &)> m_alert;
    QTimer m_writing;
};

// Every reading the board's tiles accept goes into the recorder, once.
void recordAcceptedReadings(ClassBoard &board, ClassRecorder &recorder);

} // namespace station
