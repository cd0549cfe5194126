// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "spreadsheet/model/dates.h"
#include "spreadsheet/model/sheet.h"

#include <string>
#include <string_view>

namespace ss {

// A cell's value as the automation interface gives it as text (see
// ExcelRange::valueAsText): "" for no cell, an empty cell or empty text; text as stored;
// numbers through numberText, or dateText when the cell's number format shows a date or a
// time; "TRUE" / "FALSE". An error value throws Error naming the cell (row, col).
std::string cellValueText(const Sheet& sheet, const Cell* cell, RowIndex row, ColIndex col);

// The same for a cell known by its text and style, with an error value as its error text
// ("#DIV/0!"): what a copied cell shows on the desktop clipboard.
std::string valueText(const Cell& cell, std::string_view text, const CellStyle& style, bool date1904);

// Up to 15 significant digits, no trailing zeros, exponent form from 1E+15 and below 1E-04,
// the decimal separator of the C library's current locale (LC_NUMERIC): 1234.5 gives
// "1234.5", 0.1 + 0.2 gives "0.3", 1e21 gives "1E+21". -0 gives "0". Infinity and NaN throw.
std::string numberText(double value);

// A serial date as "yyyy-mm-dd", "hh:mm:ss" (serials below 1) or "yyyy-mm-dd hh:mm:ss", in the
// 1900 system (serial 1 is 1900-01-01, 60 the phantom 1900-02-29) or the 1904 system. Serials
// below 0 or past 9999-12-31 fall back to numberText.
std::string dateText(double serial, bool date1904);

} // namespace ss
