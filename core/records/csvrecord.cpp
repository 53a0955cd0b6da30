#include "csvrecord.h"

#include <algorithm>
#include <utility>

#include <QFileInfo>

#include <QFile>
#include <QRegularExpression>

namespace station {

namespace {

const QByteArray ByteOrderMark("\xEF\xBB\xBF");

QChar separatorOf(CsvFormat format)
{
    return format == CsvFormat::Semicolon ? QLatin1Char(';') : QLatin1Char(',');
}

const QString OffsetColumn = QStringLiteral("scarto da UTC");

// A number with a fraction, its decimal separator given: only such fields change between the formats.
bool isDecimal(const QString &field, QChar separator)
{
    static const QRegularExpression point(QStringLiteral("^[-+]?[0-9]*\\.[0-9]+([eE][-+]?[0-9]+)?$"));
    static const QRegularExpression comma(QStringLiteral("^[-+]?[0-9]+,[0-9]+([eE][-+]?[0-9]+)?$"));
    return (separator == QLatin1Char('.') ? point : comma).match(field).hasMatch();
}

// ".020" as "0,020", "-.5" as "-0,5": a spreadsheet reads a fraction without its 0 as text.
QString commaDecimal(QString field)
{
    const qsizetype point = field.indexOf(QLatin1Char('.'));
    if (point == 0 || (point == 1 && !field.at(0).isDigit()))
        field.insert(point, QLatin1Char('0'));
    return field.replace(QLatin1Char('.'), QLatin1Char(','));
}

// The time column, and a time in it, as the semicolon format writes them: two fields.
QStringList spreadsheetTime(const QString &field)
{
    if (field == recordTimeColumn())
        return {QStringLiteral("ora locale"), OffsetColumn};
    static const QRegularExpression iso(
        QStringLiteral("^([0-9]{4}-[0-9]{2}-[0-9]{2})T([0-9]{2}:[0-9]{2}:[0-9]{2})(?:\\.([0-9]+))?(Z|[-+][0-9]{2}:[0-9]{2})$"));
    const QRegularExpressionMatch time = iso.match(field);
    if (!time.hasMatch())
        return {field};
    QString local = time.captured(1) + QLatin1Char(' ') + time.captured(2);
    if (time.hasCaptured(3))
        local += QLatin1Char(',') + time.captured(3);
    return {local, time.captured(4) == QLatin1String("Z") ? QStringLiteral("+00:00") : time.captured(4)};
}

// The two fields back as one in ISO 8601, when they are a time and its offset or their header.
void isoTime(QStringList &fields)
{
    if (fields.size() < 2)
        return;
    if (fields.at(0) == QLatin1String("ora locale") && fields.at(1) == OffsetColumn) {
        fields.replace(0, recordTimeColumn());
        fields.removeAt(1);
        return;
    }
    static const QRegularExpression local(QStringLiteral("^([0-9]{4}-[0-9]{2}-[0-9]{2}) ([0-9]{2}:[0-9]{2}:[0-9]{2})(?:,([0-9]+))?$"));
    static const QRegularExpression offset(QStringLiteral("^[-+][0-9]{2}:[0-9]{2}$"));
    const QRegularExpressionMatch time = local.match(fields.at(0));
    if (!time.hasMatch() || !offset.match(fields.at(1)).hasMatch())
        return;
    QString iso = time.captured(1) + QLatin1Char('T') + time.captured(2);
    if (time.hasCaptured(3))
        iso += QLatin1Char('.') + time.captured(3);
    fields.replace(0, iso + fields.at(1));
    fields.removeAt(1);
}

} // namespace

QByteArray csvFileStart(CsvFormat format)
{
    return format == CsvFormat::Semicolon ? ByteOrderMark : QByteArray();
}

QString csvFormatName(CsvFormat format)
{
    return format == CsvFormat::Semicolon ? QStringLiteral("semicolon") : QStringLiteral("comma");
}

std::optional<CsvFormat> csvFormatNamed(const QString &name)
{
    for (const CsvFormat format : {CsvFormat::Comma, CsvFormat::Semicolon}) {
        if (name == csvFormatName(format))
            return format;
    }
    return std::nullopt;
}

QByteArray csvLine(const QStringList &fields, const QByteArray &ending, CsvFormat format)
{
    QByteArray line;
    appendCsvLine(line, fields, ending, format);
    return line;
}

namespace {

// Numbers and times, most of a record, are ASCII: copied as they are, without a UTF-8 text made
// for each field.
void appendUtf8(QByteArray &out, QStringView text)
{
    if (!std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        out += text.toUtf8();
        return;
    }
    const qsizetype at = out.size();
    out.resize(at + text.size());
    char *written = out.data() + at;
    for (const QChar c : text)
        *written++ = char(c.unicode());
}

} // namespace

void appendCsvLine(QByteArray &line, const QStringList &fields, const QByteArray &ending, CsvFormat format)
{
    const QChar separator = separatorOf(format);
    QStringList written = fields;
    if (format == CsvFormat::Semicolon && !written.isEmpty()) {
        const QStringList time = spreadsheetTime(written.takeFirst());
        written = time + written;
    }
    bool first = true;
    for (QString field : written) {
        if (!std::exchange(first, false))
            line += char(separator.unicode());
        if (format == CsvFormat::Semicolon && isDecimal(field, QLatin1Char('.')))
            field = commaDecimal(field);
        if (field.contains(separator) || field.contains(QLatin1Char('"')) || field.contains(QLatin1Char('\n'))
            || field.contains(QLatin1Char('\r')))
            field = QLatin1Char('"') + field.replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
        appendUtf8(line, field);
    }
    line += ending;
}

QStringList csvFields(const QByteArray &line, CsvFormat format)
{
    const QChar separator = separatorOf(format);
    QString text = QString::fromUtf8(line.startsWith(ByteOrderMark) ? line.sliced(ByteOrderMark.size()) : line);
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    // Each run of plain characters is taken at once: a viewer reads hundreds of thousands of rows.
    const QStringView view(text);
    QStringList fields;
    QString field;
    bool quoted = false;
    qsizetype run = 0;
    for (qsizetype at = 0; at < view.size(); ++at) {
        const QChar c = view[at];
        if (c == QLatin1Char('"')) {
            field += view.sliced(run, at - run);
            if (quoted && at + 1 < view.size() && view[at + 1] == QLatin1Char('"'))
                field += view[++at];
            else
                quoted = !quoted;
            run = at + 1;
        } else if (c == separator && !quoted) {
            field += view.sliced(run, at - run);
            fields << std::exchange(field, QString());
            run = at + 1;
        }
    }
    field += view.sliced(run);
    fields << field;
    if (format == CsvFormat::Semicolon) {
        isoTime(fields);
        for (QString &field : fields)
            if (isDecimal(field, QLatin1Char(',')))
                field.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    return fields;
}

CsvRecord::CsvRecord(QString path, QStringList header, CsvFormat format)
    : m_file(std::move(path)), m_header(std::move(header)), m_format(format)
{
}

CsvOpening CsvRecord::open()
{
    switch (m_file.open(LineFile::Start::Append)) {
    case LineFile::Opening::Opened:
        break;
    case LineFile::Opening::Refused:
        m_openFailure = m_file.errorString();
        return CsvOpening::Refused;
    case LineFile::Opening::Unwritable:
        m_openFailure = m_file.errorString();
        return CsvOpening::Unwritable;
    }
    QByteArray before;
    const CsvOpening opening = checkExisting(before);
    if (opening != CsvOpening::Ready) {
        m_file.close();
        return opening;
    }
    if (!before.isEmpty() && m_file.write(before) != before.size()) {
        m_openFailure = m_file.errorString();
        m_file.close();
        return CsvOpening::Unwritable;
    }
    m_released = false;
    return CsvOpening::Ready;
}

// A device such as /dev/full or a pipe has no size and is treated as a new, empty file.
CsvOpening CsvRecord::checkExisting(QByteArray &before)
{
    QFile existing(m_file.path());
    if (!m_file.isRegularFile() || QFileInfo(existing).size() == 0) {
        before = csvFileStart(m_format) + csvLine(m_header, m_ending, m_format);
        return CsvOpening::Ready;
    }
    // Not a new file for it (too many files open, say): the header is not written twice.
    if (!existing.open(QIODevice::ReadOnly)) {
        m_openFailure = existing.errorString();
        return CsvOpening::Unwritable;
    }
    const QByteArray first = existing.readLine(1 << 16);
    if (csvFields(first, m_format) != m_header) {
        const CsvFormat other = m_format == CsvFormat::Comma ? CsvFormat::Semicolon : CsvFormat::Comma;
        return csvFields(first, other) == m_header ? CsvOpening::OtherFormat : CsvOpening::ForeignColumns;
    }
    m_ending = first.endsWith("\r\n") || !first.endsWith('\n') ? QByteArray("\r\n") : QByteArray("\n");
    existing.seek(existing.size() - 1);
    if (existing.read(1) != "\n")
        before = m_ending; // the last row was cut short: start on a line of its own
    return CsvOpening::Ready;
}

void CsvRecord::release()
{
    m_file.close();
    m_released = true;
}

bool CsvRecord::reopen(QByteArray &before, int rows)
{
    if (m_file.open(LineFile::Start::Append) != LineFile::Opening::Opened) {
        m_tally.lost(m_file.errorString(), rows);
        return false;
    }
    const CsvOpening opening = checkExisting(before);
    if (opening == CsvOpening::Ready) {
        m_released = false;
        return true;
    }
    m_file.close();
    if (opening == CsvOpening::Unwritable) {
        m_tally.lost(m_openFailure, rows);
        return false;
    }
    m_released = false;
    m_openFailure = QStringLiteral("il file %1 ha ora altre colonne").arg(m_file.path());
    m_tally.lost(m_openFailure, rows);
    return false;
}

bool CsvRecord::prepare(QByteArray &before, int rows)
{
    if (m_released)
        return reopen(before, rows);
    switch (m_file.onDisk()) {
    case LineFile::OnDisk::Same:
        return true;
    case LineFile::OnDisk::Emptied:
        // Emptied under the program (log rotation copies and truncates): the header again.
        before = csvFileStart(m_format) + csvLine(m_header, m_ending, m_format);
        return true;
    case LineFile::OnDisk::Replaced:
        return reopen(before, rows);
    case LineFile::OnDisk::Gone:
        m_tally.lost(QStringLiteral("il file %1 non esiste più").arg(m_file.path()), rows);
        return false;
    }
    return true;
}

void CsvRecord::writeRows(std::span<const QStringList> rows)
{
    const int count = int(rows.size());
    if (count == 0)
        return;
    if (!m_file.isOpen() && !m_released) {
        m_tally.lost(m_openFailure, count);
        return;
    }
    QByteArray lines;
    if (!prepare(lines, count))
        return;
    // Header and rows in one write: another program appending to the file cannot come between.
    lines.reserve(lines.size() + count * 96);
    for (const QStringList &fields : rows)
        appendCsvLine(lines, fields, m_ending, m_format);
    if (m_file.write(lines) != lines.size()) {
        m_tally.lost(m_file.errorString(), count);
        return;
    }
    m_tally.written(count);
}

QString CsvRecord::summary() const
{
    const QString text = m_file.onDisk() == LineFile::OnDisk::Gone
        ? QStringLiteral("%1 rows recorded, but %2 no longer exists").arg(rowsWritten()).arg(path())
        : QStringLiteral("%1 rows written to %2").arg(rowsWritten()).arg(path());
    return text + m_tally.lossText();
}

} // namespace station
