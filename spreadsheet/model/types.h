// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// The workbook engine's vocabulary. Rows and columns are counted from 0 inside the engine
// (row 0 is row "1" of an A1 address, column 0 is "A"); addresses at the edges of the engine
// (automation, readers' error messages) speak A1.
namespace ss {

using RowIndex = std::uint32_t;
using ColIndex = std::uint32_t;

// The sheet size of the xlsx format; readers refuse anything beyond it.
inline constexpr RowIndex kMaxRows = 1048576;
inline constexpr ColIndex kMaxCols = 16384;

struct CellRef {
    RowIndex row = 0;
    ColIndex col = 0;
    friend bool operator==(const CellRef&, const CellRef&) = default;
};

// An inclusive block of cells, first <= last in both directions.
struct Range {
    RowIndex firstRow = 0;
    ColIndex firstCol = 0;
    RowIndex lastRow = 0;
    ColIndex lastCol = 0;

    bool contains(RowIndex r, ColIndex c) const
    {
        return r >= firstRow && r <= lastRow && c >= firstCol && c <= lastCol;
    }
    RowIndex rowCount() const { return lastRow - firstRow + 1; }
    ColIndex colCount() const { return lastCol - firstCol + 1; }
    friend bool operator==(const Range&, const Range&) = default;
};

// A1 names: columnName(0) is "A", columnName(26) is "AA"; cellName(0, 0) is "A1"; rangeName
// gives "A1:H2", or "A1" for a one-cell range.
std::string columnName(ColIndex col);
std::string cellName(RowIndex row, ColIndex col);
std::string rangeName(const Range& range);

// Every failure of the engine is one of these, with a message a user can read: it names the
// file (where there is one) and the fault.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file that cannot be read as a workbook: missing, unreadable, not a workbook, corrupt,
// encrypted, too large.
class FileError : public Error {
public:
    using Error::Error;
};

// An A1 address that is not valid, or a request outside the sheet.
class AddressError : public Error {
public:
    using Error::Error;
};

// A cell whose value is needed but unknown: a formula the file gave no result for and that could
// not be computed when it was read (Sheet::uncomputed).
class UncomputedFormulaError : public Error {
public:
    UncomputedFormulaError(std::string sheet, std::string cell, std::string formula, std::string reason);
    const std::string& sheet() const { return m_sheet; }
    const std::string& cell() const { return m_cell; }
    const std::string& formula() const { return m_formula; }
    const std::string& reason() const { return m_reason; }

private:
    std::string m_sheet, m_cell, m_formula, m_reason;
};

} // namespace ss
