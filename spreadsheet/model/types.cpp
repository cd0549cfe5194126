// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/model/types.h"

#include <iterator>

namespace ss {

std::string columnName(ColIndex col)
{
    char buf[8];
    int n = 0;
    // Letters work as base 26 with no zero digit. Example: col 26 gives c = 27, the first letter
    // is 'A' ((27-1)%26 = 0) and c becomes 1, then a second 'A' and c = 0, giving "AA".
    std::uint64_t c = std::uint64_t(col) + 1;
    while (c > 0 && n < 8) {
        buf[n++] = char('A' + (c - 1) % 26);
        c = (c - 1) / 26;
    }
    // Letters were produced least significant first, so they are reversed here.
    return std::string(std::make_reverse_iterator(buf + n), std::make_reverse_iterator(buf));
}

std::string cellName(RowIndex row, ColIndex col)
{
    return columnName(col) + std::to_string(std::uint64_t(row) + 1);
}

std::string rangeName(const Range& range)
{
    std::string s = cellName(range.firstRow, range.firstCol);
    if (range.lastRow != range.firstRow || range.lastCol != range.firstCol)
        s += ':' + cellName(range.lastRow, range.lastCol);
    return s;
}

} // namespace ss
