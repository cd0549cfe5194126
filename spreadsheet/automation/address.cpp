// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/automation/address.h"

#include <string>
#include <utility>

namespace ss {

namespace {

[[noreturn]] void fail(std::string_view address)
{
    throw AddressError("invalid address \"" + std::string(address) + "\"");
}

// Reads one cell reference at `pos`, leaving `pos` after it; false when there is none.
bool readCell(std::string_view s, std::size_t& pos, RowIndex& row, ColIndex& col)
{
    // Works on a copy of the position, so `pos` moves only on success.
    std::size_t i = pos;
    if (i < s.size() && s[i] == '$')
        ++i;
    std::uint32_t c = 0;
    std::size_t letters = 0;
    while (i < s.size()) {
        char ch = s[i];
        if (ch >= 'a' && ch <= 'z')
            ch = char(ch - 'a' + 'A');
        if (ch < 'A' || ch > 'Z')
            break;
        // A fourth letter fails here, before the value can grow past what three letters give.
        if (++letters > 3)
            return false;
        // Letters count as base-26 digits from 1 to 26: "AB" gives 1 × 26 + 2 = 28, which is
        // column 27 counted from 0.
        c = c * 26 + std::uint32_t(ch - 'A' + 1);
        ++i;
    }
    if (letters == 0 || c > kMaxCols)
        return false;
    if (i < s.size() && s[i] == '$')
        ++i;
    // Seven digits reach past the last row, so longer runs cannot be rows and cannot overflow.
    std::uint32_t r = 0;
    std::size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        // A first digit of 0 fails, which rules out leading zeros and row 0 ("A0") alike.
        if (digits == 0 && s[i] == '0')
            return false;
        if (++digits > 7)
            return false;
        r = r * 10 + std::uint32_t(s[i] - '0');
        ++i;
    }
    if (digits == 0 || r > kMaxRows)
        return false;
    // Both values are 1-based here and at least 1, so the subtraction gives the 0-based index.
    row = r - 1;
    col = c - 1;
    pos = i;
    return true;
}

} // namespace

Range parseAddress(std::string_view address)
{
    Range range;
    std::size_t pos = 0;
    if (!readCell(address, pos, range.firstRow, range.firstCol))
        fail(address);
    if (pos == address.size()) {
        range.lastRow = range.firstRow;
        range.lastCol = range.firstCol;
        return range;
    }
    if (address[pos] != ':')
        fail(address);
    ++pos;
    // The second cell must end the text; anything after it fails.
    if (!readCell(address, pos, range.lastRow, range.lastCol) || pos != address.size())
        fail(address);
    // Rows and columns are ordered separately, so "A3:B1" becomes A1:B3.
    if (range.firstRow > range.lastRow)
        std::swap(range.firstRow, range.lastRow);
    if (range.firstCol > range.lastCol)
        std::swap(range.firstCol, range.lastCol);
    return range;
}

} // namespace ss
