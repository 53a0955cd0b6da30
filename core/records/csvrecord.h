#pragma once

#include "linefile.h"
#include "readingvalues.h"
#include "writetally.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <span>

namespace station {

// Refused: the path must not be used (see LineFile); OtherFormat: the same columns in the other
// format; Unwritable: told at the first row.
enum class CsvOpening { Ready, ForeignColumns, OtherFormat, Refused, Unwritable };

// The two ways a record file is written: RFC 4180 with the decimal point, and the one a spreadsheet
// set for Italian opens (semicolons, the decimal comma, a byte order mark at the start).
enum class CsvFormat { Comma, Semicolon };

// One line of RFC 4180 text: fields joined by the format's separator, a field holding it, a quote
// or a line break quoted with its quotes doubled, ended by ending. Fields give numbers with the
// decimal point and the time in ISO 8601. The semicolon format writes what a spreadsheet set for
// Italian reads as numbers and a date-time: every decimal number with the comma (".020" as
// "0,020"), and a first field that is the time column or a time as two, the local date-time
// ("2027-01-04 08:55:08,911") and the offset ("+01:00").
QByteArray csvLine(const QStringList &fields, const QByteArray &ending = "\r\n", CsvFormat format = CsvFormat::Comma);
// The same line put at the end of line.
void appendCsvLine(QByteArray &line, const QStringList &fields, const QByteArray &ending, CsvFormat format);
// The fields of one line of such text, as a spreadsheet may save it: a byte order mark before
// it, any field quoted; numbers with the decimal point and the time in ISO 8601 whatever the format.
QStringList csvFields(const QByteArray &line, CsvFormat format = CsvFormat::Comma);
// What a format's file starts with, before its header.
QByteArray csvFileStart(CsvFormat format);
QString csvFormatName(CsvFormat format);
// The format of that name, or none.
std::optional<CsvFormat> csvFormatNamed(const QString &name);

// A CSV file of rows under a header that names each column: new files get the header, a file
// with the same header is appended to in its own line ending, a file with other columns is left
// alone. A file emptied or replaced under the program gets the header again.
class CsvRecord
{
public:
    CsvRecord(QString path, QStringList header, CsvFormat format = CsvFormat::Comma);

    CsvOpening open();
    bool isOpen() const { return m_file.isOpen(); }
    // Lets the file go until the next row or open(), which open it again: a program that keeps
    // many records holds only a few files open.
    void release();
    bool isReleased() const { return m_released; }
    void setLinks(LineFile::Links links) { m_file.setLinks(links); }
    QString path() const { return m_file.path(); }
    // Why open() did not give Ready.
    QString openFailure() const { return m_openFailure; }

    // Writes the row whole or not at all. Each cause of a failure is told to the alert once;
    // later rows are still tried.
    void writeRow(const QStringList &fields) { writeRows(std::span(&fields, 1)); }
    // The rows in one write, all of them or none, the file looked at once for all.
    void writeRows(std::span<const QStringList> rows);
    void setFailureAlert(std::function<void(const QString &)> alert) { m_tally.setAlert(std::move(alert)); }

    int rowsWritten() const { return m_tally.writtenCount(); }
    int rowsLost() const { return m_tally.lostCount(); }
    // Rows written and lost and the first failure, for standard error at the end.
    QString summary() const;

private:
    // What must go before the next rows for the file as it is now; false when they cannot go,
    // and are counted lost.
    bool prepare(QByteArray &before, int rows);
    CsvOpening checkExisting(QByteArray &before);
    bool reopen(QByteArray &before, int rows);

    LineFile m_file;
    QStringList m_header;
    CsvFormat m_format;
    QByteArray m_ending = "\r\n";
    QString m_openFailure;
    bool m_released = false;
    WriteTally m_tally;
};

} // namespace station
