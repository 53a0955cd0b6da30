#pragma once

#include "csvrecord.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace station {

enum class ReadOutcome {
    Read,      // the header and whatever whole rows were added are read
    Restarted, // the file was emptied or replaced: nothing read; the next read starts from its start
    Failed,
};

// How far a read goes: to the file's end, or only to its header.
enum class ReadUntil { End, Header };

// Reads a record file, and what was added to it since the last read, a whole row at a time: the
// part of a row still being written waits for its line ending. Fields come as the comma format
// writes them, numbers with the decimal point, whichever format the file has.
class RecordReader
{
public:
    using RowSink = std::function<void(const QStringList &fields)>;

    explicit RecordReader(QString path);

    ReadOutcome readMore(const RowSink &sink, ReadUntil until = ReadUntil::End);
    QString path() const { return m_path; }
    QString failure() const { return m_failure; }

    bool hasHeader() const { return !m_header.isEmpty(); }
    QStringList header() const { return m_header; }
    CsvFormat format() const { return m_format; }
    int rows() const { return m_rows; }
    // Rows whose number of fields is not the header's, left out, and the first of them (1 is the
    // line after the header).
    int rowsSkipped() const { return m_skipped; }
    int firstSkippedRow() const { return m_firstSkipped; }
    // Bytes at the end that make no whole row yet.
    qint64 bytesLeftOut() const { return m_pending.size(); }

private:
    void reset();
    void takeRecord(const QStringList &fields, const RowSink &sink);

    QString m_path;
    QString m_failure;
    QStringList m_header;
    CsvFormat m_format = CsvFormat::Comma;
    qint64 m_offset = 0;
    QByteArray m_identity;
    QByteArray m_pending;
    int m_rows = 0;
    int m_skipped = 0;
    int m_firstSkipped = 0;
};

} // namespace station
