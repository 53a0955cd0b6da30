#include "workbook.h"

#include <QDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

namespace station {

namespace {

constexpr int MaxSheetRows = LXW_ROW_MAX;
// Widths in characters, as a spreadsheet counts them, with a little room for the header's bold.
constexpr int MinWidth = 6;
constexpr int MaxWidth = 60;
constexpr char TimeFormat[] = "yyyy-mm-dd hh:mm:ss.000";
constexpr int TimeWidth = 24;
// What a cell holds, in characters.
constexpr qsizetype LongestCellText = 32767;
constexpr int FirstSheetYear = 1900;
constexpr int LastSheetYear = 9999;

int widthOf(const Cell &cell)
{
    if (const auto *text = std::get_if<QString>(&cell))
        return int(text->size());
    if (const auto *number = std::get_if<double>(&cell))
        return int(QString::number(*number, 'g', 15).size());
    if (std::holds_alternative<QDateTime>(cell))
        return TimeWidth;
    return 0;
}

// The library writes numbers with the C library's printf, which follows LC_NUMERIC: under a
// locale with the decimal comma the sheet would hold 23,5 where its XML needs 23.5. Every call
// into it runs under the C numbers.
class CNumbers
{
public:
    CNumbers() : m_previous(std::setlocale(LC_NUMERIC, nullptr)) { std::setlocale(LC_NUMERIC, "C"); }
    ~CNumbers() { std::setlocale(LC_NUMERIC, m_previous.c_str()); }
    CNumbers(const CNumbers &) = delete;
    CNumbers &operator=(const CNumbers &) = delete;

private:
    std::string m_previous;
};

} // namespace

QString utcOffsetText(const QDateTime &time)
{
    const int minutes = time.offsetFromUtc() / 60;
    const int magnitude = std::abs(minutes);
    return QStringLiteral("%1%2:%3")
        .arg(minutes < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(magnitude / 60, 2, 10, QLatin1Char('0'))
        .arg(magnitude % 60, 2, 10, QLatin1Char('0'));
}

Workbook::Workbook(const QString &path) : m_path(path)
{
    const CNumbers numbers;
    lxw_workbook_options options{};
    // Rows go to a temporary file as they are written instead of staying in memory.
    options.constant_memory = LXW_TRUE;
    m_book = workbook_new_opt(QDir::toNativeSeparators(path).toLocal8Bit().constData(), &options);
    if (!m_book)
        return;
    m_bold = workbook_add_format(m_book);
    format_set_bold(m_bold);
    m_time = workbook_add_format(m_book);
    format_set_num_format(m_time, TimeFormat);
}

Workbook::~Workbook()
{
    if (m_book)
        close();
}

void Workbook::beginTable(const QString &sheetName, const QStringList &header)
{
    const CNumbers numbers;
    fitColumns();
    m_sheetName = sheetName;
    m_header = header;
    m_sheetCount = 0;
    startSheet();
}

void Workbook::startSheet()
{
    if (!m_book)
        return;
    ++m_sheetCount;
    const QString name = m_sheetCount == 1 ? m_sheetName : QStringLiteral("%1 (%2)").arg(m_sheetName).arg(m_sheetCount);
    m_sheet = workbook_add_worksheet(m_book, name.left(LXW_SHEETNAME_MAX).toUtf8().constData());
    m_widths.clear();
    for (int column = 0; column < m_header.size(); ++column) {
        worksheet_write_string(m_sheet, 0, lxw_col_t(column), m_header[column].toUtf8().constData(), m_bold);
        m_widths << int(m_header[column].size()) + 1;
    }
    worksheet_freeze_panes(m_sheet, 1, 0);
    m_sheetRow = 1;
}

void Workbook::addRow(const QList<Cell> &cells)
{
    const CNumbers numbers;
    if (!m_sheet)
        return;
    if (m_sheetRow == MaxSheetRows) {
        fitColumns();
        startSheet();
    }
    for (int column = 0; column < cells.size(); ++column) {
        writeCell(m_sheetRow, column, cells[column]);
        if (column >= m_widths.size())
            m_widths << 0;
        m_widths[column] = std::max(m_widths[column], widthOf(cells[column]));
    }
    ++m_sheetRow;
}

void Workbook::writeCell(int row, int column, const Cell &cell)
{
    const auto r = lxw_row_t(row);
    const auto c = lxw_col_t(column);
    if (const auto *number = std::get_if<double>(&cell)) {
        // A sheet's XML has no infinity: one such cell and the whole workbook is refused.
        if (std::isfinite(*number))
            worksheet_write_number(m_sheet, r, c, *number, nullptr);
        else
            writeCell(row, column, QString::number(*number));
    } else if (const auto *text = std::get_if<QString>(&cell)) {
        QString shown = *text;
        if (shown.size() > LongestCellText) {
            // Longer, the library writes nothing at all.
            shown.truncate(shown.at(LongestCellText - 1).isHighSurrogate() ? LongestCellText - 1 : LongestCellText);
            ++m_textsCut;
        }
        worksheet_write_string(m_sheet, r, c, shown.toUtf8().constData(), nullptr);
    } else if (const auto *time = std::get_if<QDateTime>(&cell)) {
        const QDate date = time->date();
        // A spreadsheet's dates start in 1900: an earlier one would be a negative day.
        if (date.year() < FirstSheetYear || date.year() > LastSheetYear) {
            writeCell(row, column, time->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
            return;
        }
        const QTime clock = time->time();
        lxw_datetime stamp{date.year(), date.month(), date.day(), clock.hour(), clock.minute(),
                           clock.second() + clock.msec() / 1000.0};
        worksheet_write_datetime(m_sheet, r, c, &stamp, m_time);
    }
}

void Workbook::fitColumns()
{
    if (!m_sheet)
        return;
    for (int column = 0; column < m_widths.size(); ++column)
        worksheet_set_column(m_sheet, lxw_col_t(column), lxw_col_t(column),
                             std::clamp(m_widths[column] + 2, MinWidth, MaxWidth), nullptr);
    m_sheet = nullptr;
}

void Workbook::addPairs(const QString &sheetName, const QList<std::pair<QString, Cell>> &pairs)
{
    const CNumbers numbers;
    fitColumns();
    if (!m_book)
        return;
    m_sheet = workbook_add_worksheet(m_book, sheetName.left(LXW_SHEETNAME_MAX).toUtf8().constData());
    m_widths = {0, 0};
    m_sheetRow = 0;
    for (const auto &[what, value] : pairs) {
        worksheet_write_string(m_sheet, lxw_row_t(m_sheetRow), 0, what.toUtf8().constData(), m_bold);
        writeCell(m_sheetRow, 1, value);
        m_widths[0] = std::max(m_widths[0], int(what.size()) + 1);
        m_widths[1] = std::max(m_widths[1], widthOf(value));
        ++m_sheetRow;
    }
    fitColumns();
}

QString Workbook::close()
{
    if (!m_book)
        return QStringLiteral("cannot create %1").arg(m_path);
    const CNumbers numbers;
    fitColumns();
    const lxw_error error = workbook_close(m_book);
    m_book = nullptr;
    if (error != LXW_NO_ERROR)
        return QStringLiteral("cannot write %1: %2").arg(m_path, QString::fromUtf8(lxw_strerror(error)));
    return {};
}

} // namespace station
