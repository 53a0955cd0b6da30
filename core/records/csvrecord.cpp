#include "csvrecord.h"

#include <QFileInfo>

namespace station {

QByteArray csvLine(const QStringList &fields)
{
    QStringList quoted;
    for (QString field : fields) {
        if (field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('"')) || field.contains(QLatin1Char('\n'))
            || field.contains(QLatin1Char('\r')))
            field = QLatin1Char('"') + field.replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
        quoted << field;
    }
    return quoted.join(QLatin1Char(',')).toUtf8() + "\r\n";
}

CsvRecord::CsvRecord(QString path, QStringList header) : m_file(std::move(path)), m_header(std::move(header))
{
}

CsvOpening CsvRecord::open()
{
    // A device such as /dev/full has no size and is treated as a new, empty file.
    const bool plainFile = QFileInfo(m_file.fileName()).isFile();
    const qint64 size = plainFile ? QFileInfo(m_file.fileName()).size() : 0;
    QByteArray separator;
    if (size > 0) {
        QFile existing(m_file.fileName());
        if (!existing.open(QIODevice::ReadOnly)) {
            fail(existing.errorString());
            return CsvOpening::Unwritable;
        }
        QByteArray first = existing.readLine(1 << 16);
        while (first.endsWith('\n') || first.endsWith('\r'))
            first.chop(1);
        if (first + "\r\n" != csvLine(m_header))
            return CsvOpening::ForeignColumns;
        existing.seek(size - 1);
        if (existing.read(1) != "\n")
            separator = "\r\n"; // the last row was cut short: start on a line of its own
    }
    // Appending seeks, which a device cannot; a file that is not there yet is empty either way.
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Unbuffered;
    if (!m_file.open(plainFile ? mode | QIODevice::Append : mode)) {
        fail(m_file.errorString());
        return CsvOpening::Unwritable;
    }
    if (size == 0)
        separator = csvLine(m_header);
    if (!separator.isEmpty() && (m_file.write(separator) != separator.size() || !m_file.flush())) {
        fail(m_file.errorString());
        m_file.close();
        return CsvOpening::Unwritable;
    }
    return CsvOpening::Ready;
}

void CsvRecord::writeRow(const QStringList &fields)
{
    if (!m_file.isOpen()) {
        ++m_lost;
        fail(m_firstFailure.isEmpty() ? QStringLiteral("the file is not open") : m_firstFailure);
        return;
    }
    const QByteArray line = csvLine(fields);
    if (m_file.write(line) != line.size() || !m_file.flush()) {
        ++m_lost;
        fail(m_file.errorString());
        return;
    }
    ++m_written;
}

void CsvRecord::fail(const QString &why)
{
    if (m_firstFailure.isEmpty())
        m_firstFailure = why;
    if (m_alerted || !m_alert || m_lost == 0)
        return;
    m_alerted = true;
    m_alert(m_firstFailure);
}

QString CsvRecord::summary() const
{
    QString text = QStringLiteral("%1 rows written to %2").arg(m_written).arg(m_file.fileName());
    if (m_lost > 0)
        text += QStringLiteral(", %1 lost; first failure: %2").arg(m_lost).arg(m_firstFailure);
    return text;
}

} // namespace station
