#include "recordreader.h"

#include <QFile>

namespace station {

namespace {

constexpr qint64 BlockSize = 1 << 20;
// A row is some hundred bytes: more than this without a line ending is no row at all.
constexpr qint64 MaxRowBytes = 1 << 20;
// Enough of the file's start to tell it from a file that replaced it.
constexpr qint64 IdentityBytes = 512;

enum class TextEnd { Open, Final };

// Where the record that starts the text ends (after its line feed, or a carriage return alone, as
// an old Mac or a spreadsheet may end lines), or -1 while it has none yet. A carriage return that
// ends the text ends a record only at the file's end: a line feed may follow in the next block.
qsizetype recordEnd(const QByteArray &text, qsizetype from, TextEnd end = TextEnd::Open)
{
    bool quoted = false;
    for (qsizetype i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"')
            quoted = !quoted;
        else if (c == '\n' && !quoted)
            return i + 1;
        else if (c == '\r' && !quoted && (i + 1 < text.size() ? text[i + 1] != '\n' : end == TextEnd::Final))
            return i + 1;
    }
    return -1;
}

int countOutsideQuotes(const QByteArray &line, char wanted)
{
    int count = 0;
    bool quoted = false;
    for (const char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (c == wanted && !quoted)
            ++count;
    }
    return count;
}

} // namespace

RecordReader::RecordReader(QString path) : m_path(std::move(path)) {}

void RecordReader::reset()
{
    m_header.clear();
    m_format = CsvFormat::Comma;
    m_offset = 0;
    m_identity.clear();
    m_pending.clear();
    m_rows = 0;
    m_skipped = 0;
    m_firstSkipped = 0;
}

ReadOutcome RecordReader::readMore(const RowSink &sink, ReadUntil until)
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_failure = file.errorString();
        return ReadOutcome::Failed;
    }
    m_failure.clear();
    const QByteArray start = file.read(IdentityBytes);
    if (file.size() < m_offset || !start.startsWith(m_identity.left(start.size()))) {
        reset();
        return ReadOutcome::Restarted;
    }
    if (m_identity.size() < IdentityBytes)
        m_identity = start;
    if (!file.seek(m_offset)) {
        m_failure = file.errorString();
        return ReadOutcome::Failed;
    }
    for (;;) {
        const QByteArray block = file.read(BlockSize);
        m_offset += block.size();
        m_pending += block;
        const TextEnd textEnd = block.isEmpty() ? TextEnd::Final : TextEnd::Open;
        if (block.isEmpty() && !m_pending.endsWith('\r'))
            break;
        qsizetype from = 0;
        for (qsizetype end; (end = recordEnd(m_pending, from, textEnd)) >= 0; from = end) {
            const QByteArray record = m_pending.mid(from, end - from);
            if (!hasHeader()) {
                m_format = countOutsideQuotes(record, ';') > countOutsideQuotes(record, ',') ? CsvFormat::Semicolon
                                                                                              : CsvFormat::Comma;
            }
            takeRecord(csvFields(record, m_format), sink);
            if (until == ReadUntil::Header && hasHeader()) {
                // The rows after it are read again by the next read.
                m_offset -= m_pending.size() - end;
                m_pending.clear();
                return ReadOutcome::Read;
            }
        }
        m_pending.remove(0, from);
        if (textEnd == TextEnd::Final)
            break;
        if (m_pending.size() > MaxRowBytes) {
            // No row is this long: leave it out up to the next line ending.
            const qsizetype lineEnd = m_pending.indexOf('\n');
            m_pending = lineEnd < 0 ? QByteArray() : m_pending.mid(lineEnd + 1);
            if (m_skipped++ == 0)
                m_firstSkipped = m_rows + m_skipped;
        }
    }
    return ReadOutcome::Read;
}

void RecordReader::takeRecord(const QStringList &texts, const RowSink &sink)
{
    if (!hasHeader()) {
        m_header = texts;
        return;
    }
    // A blank line, or the header again where the file was started over by its writer.
    if ((texts.size() == 1 && texts.first().isEmpty()) || texts == m_header)
        return;
    if (texts.size() != m_header.size()) {
        if (m_skipped++ == 0)
            m_firstSkipped = m_rows + m_skipped;
        return;
    }
    ++m_rows;
    if (sink)
        sink(texts);
}

} // namespace station
