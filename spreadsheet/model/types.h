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

// What kind of failure an Error is, so that a front end can say it in its own language
// (errortext.h); what() is the English text.
enum class ErrorKind {
    Other,            // the engine's own, said in English only
    FileNotFound,     // file(): the file
    PermissionDenied, // the file may not be read
    IsFolder,
    NotRegularFile,
    EmptyFile,
    NotAWorkbook,
    Unreadable,       // damaged, encrypted, of an unsupported version or too large: what() says
    InvalidAddress,
    UncomputedFormula,
    WindowMissing,    // the spreadsheet window program is not there
    WindowNotStarted,
};

// Every failure of the engine is one of these, with a message a user can read: it names the
// file (where there is one) and the fault.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message, ErrorKind kind = ErrorKind::Other, std::string file = {})
        : std::runtime_error(message)
        , m_kind(kind)
        , m_file(std::move(file))
    {
    }
    ErrorKind kind() const { return m_kind; }
    // The file the failure is about; empty when none or not known.
    const std::string& file() const { return m_file; }

private:
    ErrorKind m_kind;
    std::string m_file;
};

// A file that cannot be read as a workbook: missing, unreadable, not a workbook, corrupt,
// encrypted, too large.
class FileError : public Error {
public:
    explicit FileError(const std::string& message, ErrorKind kind = ErrorKind::Unreadable, std::string file = {})
        : Error(message, kind, std::move(file))
    {
    }
};

// An A1 address that is not valid, or a request outside the sheet.
class AddressError : public Error {
public:
    explicit AddressError(const std::string& message) : Error(message, ErrorKind::InvalidAddress) {}
};


} // namespace ss
