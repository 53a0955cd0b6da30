#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>
#include <variant>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace station {

// A cell of a sheet: empty, a number, a text, or a time shown as its own wall clock (the offset
// from UTC, which a spreadsheet's date cannot hold, goes in a column of its own).
using Cell = std::variant<std::monostate, double, QString, QDateTime>;

// The offset of a time from UTC as ISO 8601 writes it: "+01:00".
QString utcOffsetText(const QDateTime &time);

// An .xlsx file written as its rows come, so that a long recording needs no more memory than a
// short one. Tables get a bold, frozen header and columns as wide as their texts; a table longer
// than a sheet goes on in a second sheet under the same header.
class Workbook
{
public:
    explicit Workbook(const QString &path);
    ~Workbook();
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    void beginTable(const QString &sheetName, const QStringList &header);
    void addRow(const QList<Cell> &cells);
    // A sheet of two columns: what, and its value.
    void addPairs(const QString &sheetName, const QList<std::pair<QString, Cell>> &pairs);
    // Writes the file. Gives why it could not, or an empty text.
    QString close();
    // Texts longer than a cell holds (32,767 characters), written cut to that length.
    int textsCut() const { return m_textsCut; }

private:
    void startSheet();
    void writeCell(int row, int column, const Cell &cell);
    void fitColumns();

    QString m_path;
    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    lxw_format *m_bold = nullptr;
    lxw_format *m_time = nullptr;
    QString m_sheetName;
    QStringList m_header;
    QList<int> m_widths;
    int m_sheetCount = 0;
    int m_sheetRow = 0;
    int m_textsCut = 0;
};

} // namespace station
