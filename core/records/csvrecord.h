#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>

namespace station {

enum class CsvOpening { Ready, ForeignColumns, Unwritable };

// One line of RFC 4180 text: fields joined by commas, a field holding a comma, a quote or a line
// break quoted with its quotes doubled, ended by CR LF.
QByteArray csvLine(const QStringList &fields);

// A CSV file of rows under a header that names each column: new files get the header, a file
// with the same header is appended to, a file with other columns is left alone.
class CsvRecord
{
public:
    CsvRecord(QString path, QStringList header);

    CsvOpening open();
    QString path() const { return m_file.fileName(); }
    // Why the last open or write failed.
    QString failure() const { return m_firstFailure; }

    // Writes the row and flushes it. The first failure is told to the alert, once; later rows are
    // still tried.
    void writeRow(const QStringList &fields);
    void setFailureAlert(std::function<void(const QString &)> alert) { m_alert = std::move(alert); }

    int rowsWritten() const { return m_written; }
    int rowsLost() const { return m_lost; }
    // Rows written and lost and the first failure, for standard error at the end.
    QString summary() const;

private:
    void fail(const QString &why);

    QFile m_file;
    QStringList m_header;
    int m_written = 0;
    int m_lost = 0;
    QString m_firstFailure;
    bool m_alerted = false;
    std::function<void(const QString &)> m_alert;
};

} // namespace station
