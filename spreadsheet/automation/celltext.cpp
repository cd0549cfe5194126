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

bool isDateFormat(std::string_view code)
{
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char ch = code[i];
        switch (ch) {
        case ';':
            return false;
        case '"': {
            const std::size_t end = code.find('"', i + 1);
            if (end == std::string_view::npos)
                return false;
            i = end;
            break;
        }
        case '\\':
        case '_':
        case '*':
            ++i; // the next character is literal text or padding
            break;
        case '[': {
            const std::size_t end = code.find(']', i + 1);
            if (end == std::string_view::npos)
                return false;
            // [h], [mm], [ss] are elapsed times; [Red], [$-804], [>100] are not dates.
            const std::string_view inner = code.substr(i + 1, end - i - 1);
            if (!inner.empty() && inner.find_first_not_of("hHmMsS") == std::string_view::npos)
                return true;
            i = end;
            break;
        }
        case 'y': case 'Y': case 'm': case 'M': case 'd': case 'D':
        case 'h': case 'H': case 's': case 'S':
            return true;
        default:
            break;
        }
    }
    return false;
}

namespace {

// Days since 1970-01-01 to a civil date (proleptic Gregorian), after H. Hinnant.
void civilFromDays(long long z, int& y, unsigned& m, unsigned& d)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long yy = (long long)(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = int(yy + (m <= 2));
}

} // namespace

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
        int y = 0;
        unsigned m = 0, d = 0;
        if (date1904) {
            civilFromDays(days - 24107, y, m, d); // 1904-01-01 is day -24107 of 1970
        } else if (days == 60) {
            y = 1900, m = 2, d = 29; // the 1900 system's phantom leap day
        } else {
            // Serials before the phantom day count from 1899-12-31, later ones from 1899-12-30.
            civilFromDays(days - (days < 60 ? 25568 : 25569), y, m, d);
        }
        n = std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", y, m, d);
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
