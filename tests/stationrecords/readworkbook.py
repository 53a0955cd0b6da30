#!/usr/bin/env python3
"""Reads an .xlsx workbook with openpyxl and prints its sheets as JSON: each cell's type and value,
the frozen panes, whether the first row is bold, the column widths."""
import datetime
import json
import sys

import openpyxl


def cell_of(cell):
    value = cell.value
    if value is None:
        return None
    if cell.is_date:
        # The serial number keeps milliseconds to within a microsecond.
        value = value + datetime.timedelta(microseconds=500)
        return {"type": "date", "value": value.strftime("%Y-%m-%dT%H:%M:%S") + ".%03d" % (value.microsecond // 1000)}
    if isinstance(value, (int, float)):
        return {"type": "number", "value": value}
    return {"type": "text", "value": value}


def main():
    book = openpyxl.load_workbook(sys.argv[1])
    sheets = []
    for sheet in book.worksheets:
        rows = [[cell_of(cell) for cell in row] for row in sheet.iter_rows()]
        first = next(sheet.iter_rows(max_row=1), ())
        sheets.append({
            "title": sheet.title,
            "freeze": sheet.freeze_panes,
            "boldFirstRow": bool(first) and all(cell.font.b for cell in first if cell.value is not None),
            "widths": [sheet.column_dimensions[openpyxl.utils.get_column_letter(i + 1)].width
                       for i in range(sheet.max_column)],
            "rows": rows,
        })
    json.dump({"sheets": sheets}, sys.stdout)


if __name__ == "__main__":
    main()
