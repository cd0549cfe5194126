// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/automation/celltext.h"

#include "spreadsheet/model/workbook.h"

#include <cmath>
#include <cstdio>

namespace ss {

std::string numberText(double value)
{
    if (!std::isfinite(value))
        throw Error("the number " + std::to_string(value) + " has no text form");
    if (value == 0)
        return "0";
    // %G with 15 digits is what the automation's variant-to-text conversion gives: the digits a
    // double holds reliably, so 0.1 + 0.2 reads "0.3", and the locale's decimal separator.
    char buf[32];
    const int n = std::snprintf(buf, sizeof buf, "%.15G", value);
    return std::string(buf, std::size_t(n));
}

std::string dateText(double serial, bool date1904)
{
    // 2958465 is 9999-12-31 in the 1900 system; beyond it no date is shown.
    if (!std::isfinite(serial) || serial < 0 || serial >= 2958466)
        return numberText(serial);
    // Round to the second first, so 0.99999999 is the next day's midnight, not 23:59:60.
    long long seconds = std::llround(serial * 86400.0);
    long long days = seconds / 86400;
    seconds %= 86400;

    char buf[40];
    int n = 0;
    const bool showDate = days != 0;
    if (showDate) {
        const CivilDate c = civilFromSerialDay(days, date1904);
        n = std::snprintf(buf, sizeof buf, "%04lld-%02u-%02u", static_cast<long long>(c.year), c.month, c.day);
    }
    if (seconds != 0 || !showDate) {
        n += std::snprintf(buf + n, sizeof buf - std::size_t(n), "%s%02lld:%02lld:%02lld",
                           showDate ? " " : "", seconds / 3600, seconds / 60 % 60, seconds % 60);
    }
    return std::string(buf, std::size_t(n));
}

std::string valueText(const Cell& cell, std::string_view text, const CellStyle& style, bool date1904)
{
    switch (cell.type) {
    case CellType::Empty:
        return {};
    case CellType::Text:
        return std::string(text);
    case CellType::Boolean:
        return cell.boolean ? "TRUE" : "FALSE";
    case CellType::Number:
        if (isDateFormat(style.numberFormat))
            return dateText(cell.number, date1904);
        return numberText(cell.number);
    case CellType::Error:
        return std::string(errorText(cell.error));
    }
    return {};
}

std::string cellValueText(const Sheet& sheet, const Cell* cell, RowIndex row, ColIndex col)
{
    if (!cell)
        return {};
    if (cell->type == CellType::Error)
        throw Error("cell " + cellName(row, col) + " holds the error value "
                    + std::string(errorText(cell->error)) + ", which has no text form");
    const Workbook& book = sheet.workbook();
    return valueText(*cell, sheet.text(*cell), book.styles().at(cell->style), book.date1904());
}

} // namespace ss
