// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "spreadsheet/model/stringpool.h"
#include "spreadsheet/model/style.h"
#include "spreadsheet/model/types.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ss {

class Workbook;

enum class CellType : std::uint8_t { Empty, Number, Text, Boolean, Error };

// Spreadsheet error values, as the formats write them ("#DIV/0!" and so on): the eight every
// format knows, then those of newer spreadsheet versions, which .xlsx carries as they are.
enum class ErrorCode : std::uint8_t {
    Null, Div0, Value, Ref, Name, Num, NA, GettingData,
    Spill, Calc, Field, Blocked, Connect, Unknown, Busy, Python
};
inline constexpr std::size_t kErrorCodeCount = 16;
std::string_view errorText(ErrorCode code);
std::optional<ErrorCode> errorFromText(std::string_view text);

// One cell: its column, its style and its value. An Empty cell still carries a style (a
// bordered blank). `formula` marks a value that is a formula's cached result; the engine keeps
// results, never formulas.
static_assert(kMaxCols <= 65536, "Cell::col holds a column in 16 bits");

struct Cell {
    // The value first and the column in 16 bits keep a cell at 16 bytes: a payroll's strips
    // hold millions of them.
    union {
        double number;
        StringId text;
        bool boolean;
        ErrorCode error;
    };
    StyleId style = 0;
    std::uint16_t col = 0; // a ColIndex; every column of a sheet fits
    CellType type = CellType::Empty;
    bool formula = false;

    Cell() : number(0) {}
    static Cell makeNumber(ColIndex c, double v, StyleId s = 0) { Cell x; x.col = std::uint16_t(c); x.style = s; x.type = CellType::Number; x.number = v; return x; }
    static Cell makeText(ColIndex c, StringId v, StyleId s = 0) { Cell x; x.col = std::uint16_t(c); x.style = s; x.type = CellType::Text; x.text = v; return x; }
    static Cell makeBoolean(ColIndex c, bool v, StyleId s = 0) { Cell x; x.col = std::uint16_t(c); x.style = s; x.type = CellType::Boolean; x.boolean = v; return x; }
    static Cell makeError(ColIndex c, ErrorCode v, StyleId s = 0) { Cell x; x.col = std::uint16_t(c); x.style = s; x.type = CellType::Error; x.error = v; return x; }
    static Cell makeEmpty(ColIndex c, StyleId s) { Cell x; x.col = std::uint16_t(c); x.style = s; return x; }
};
static_assert(sizeof(Cell) == 16);

// One row that holds cells or has a height of its own. Cells are sorted by column.
struct Row {
    RowIndex index = 0;
    double height = 0;        // points; used only when customHeight
    bool customHeight = false;
    bool hidden = false;
    std::vector<Cell> cells;

    const Cell* find(ColIndex col) const;
};

// A formula that the file gave no result for and that could not be computed when the workbook
// was read: its cell reads as empty, so whoever needs its value must refuse it instead.
struct UncomputedFormula {
    enum class Why {
        NoText,              // the file gives no formula text (a shared formula without its first cell)
        Unreadable,          // the formula cannot be read
        UnsupportedFunction, // detail: the function's name
        UnknownName,         // detail: the name
        TableReference,
        EngineFailure,       // detail: what the formula engine said
        RoundingArguments,   // a rounding function without two numbers
        EngineError,         // detail: the engine's error value (#NAME?)
        BlockResult,
        NotReached,          // a circular reference
        NoResult,            // the file gives no result and its formulas are not computed (.ods)
    };
    std::string formula; // as written, with its "="
    Why why = Why::Unreadable;
    std::string detail;
    // Why, in English ("the function VLOOKUP is not supported").
    std::string reason() const;
};

// A cell whose value is needed but unknown: a formula the file gave no result for and that could
// not be computed when it was read (Sheet::uncomputed).
class UncomputedFormulaError : public Error {
public:
    UncomputedFormulaError(std::string sheet, std::string cell, UncomputedFormula formula);
    const std::string& sheet() const { return m_sheet; }
    const std::string& cell() const { return m_cell; }
    const UncomputedFormula& formula() const { return m_formula; }

private:
    std::string m_sheet, m_cell;
    UncomputedFormula m_formula;
};

// Print options the writer carries into the file and the spreadsheet window uses.
struct PrintSetup {
    bool landscape = false;
    int paperSize = 0;        // xlsx paper code; 0 is the printer's default, 9 is A4
    bool fitToWidth = false;  // scale so that all columns fit the page width
    double marginLeft = 0.7, marginRight = 0.7, marginTop = 0.75, marginBottom = 0.75; // inches
    std::vector<RowIndex> rowBreaks; // a page break above each of these rows
    friend bool operator==(const PrintSetup&, const PrintSetup&) = default;
};

// A worksheet: sparse rows of cells, column widths, merged ranges, print options.
// Rows are kept sorted by index; writing rows in ascending order (as every reader and the
// payslip run do) appends without moving anything.
class Sheet {
public:
    Sheet(Workbook& book, std::string name);
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;

    Workbook& workbook() const { return m_book; }
    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }

    // Cells. Setting a cell replaces whatever stood there, style included.
    const Cell* cell(RowIndex row, ColIndex col) const;
    void setCell(RowIndex row, const Cell& cell);
    void setNumber(RowIndex row, ColIndex col, double value, StyleId style = 0);
    void setText(RowIndex row, ColIndex col, std::string_view text, StyleId style = 0);
    void setBoolean(RowIndex row, ColIndex col, bool value, StyleId style = 0);
    void setError(RowIndex row, ColIndex col, ErrorCode code, StyleId style = 0);
    void setEmpty(RowIndex row, ColIndex col, StyleId style);
    void clearCell(RowIndex row, ColIndex col);
    // The cell's text, for Text cells; empty otherwise.
    std::string_view text(const Cell& cell) const;

    const std::vector<Row>& rows() const { return m_rows; }
    const Row* row(RowIndex index) const;
    Row& rowForWrite(RowIndex index); // created when missing
    // Replaces all rows at once (for readers that may meet rows in any order): sorts them by
    // index, joins rows of the same index and sorts each row's cells by column; of two cells
    // (or heights) for the same place the later one wins. Linear when all is in order already.
    // Throws AddressError for a row or cell outside the sheet.
    void adoptRows(std::vector<Row> rows);
    // The ordering adoptRows applies, on its own: rows sorted and joined, cells sorted.
    static void normalizeRows(std::vector<Row>& rows);
    // Sorts the cells of one row by column, the later of two cells at one column winning.
    static void normalizeCells(std::vector<Cell>& cells);
    // The smallest block that holds every stored cell (styled blanks included), or nothing for
    // a sheet without cells.
    std::optional<Range> usedRange() const;

    // Row heights in points; a row without its own height has the default.
    double rowHeight(RowIndex row) const;
    void setRowHeight(RowIndex row, double points);
    double defaultRowHeight() const { return m_defaultRowHeight; }
    void setDefaultRowHeight(double points) { m_defaultRowHeight = points; }

    // Column widths in Excel's character units (widths of the default font's digit "0").
    double columnWidth(ColIndex col) const;
    bool hasColumnWidth(ColIndex col) const { return m_colWidths.count(col) != 0; }
    void setColumnWidth(ColIndex col, double chars);
    const std::map<ColIndex, double>& columnWidths() const { return m_colWidths; }
    double defaultColumnWidth() const { return m_defaultColWidth; }
    void setDefaultColumnWidth(double chars) { m_defaultColWidth = chars; }
    // Style of whole columns (applies to cells not stored), 0 when none.
    StyleId columnStyle(ColIndex col) const;
    void setColumnStyle(ColIndex col, StyleId style);
    const std::map<ColIndex, StyleId>& columnStyles() const { return m_colStyles; }

    const std::vector<Range>& merges() const { return m_merges; }
    // Adds a merged range; merges that overlap it are dropped (the newer one wins) and a
    // one-cell range is no merge. Logarithmic while merges are added top to bottom (as readers
    // and pastes do); linear in the merge count once one was added out of that order.
    void addMerge(const Range& range);
    // Drops every merge that overlaps the range.
    void removeMergesIn(const Range& range);

    PrintSetup& printSetup() { return m_print; }
    const PrintSetup& printSetup() const { return m_print; }

    // Formula cells whose value is unknown (see UncomputedFormula), by position.
    void setUncomputed(RowIndex row, ColIndex col, UncomputedFormula formula);
    const UncomputedFormula* uncomputed(RowIndex row, ColIndex col) const;
    const std::map<std::pair<RowIndex, ColIndex>, UncomputedFormula>& uncomputedFormulas() const { return m_uncomputed; }
    // The first such cell inside `range` (row by row), if any.
    std::optional<CellRef> firstUncomputedIn(const Range& range) const;

private:
    std::vector<Row>::iterator findOrInsertRow(RowIndex index);

    Workbook& m_book;
    std::string m_name;
    std::vector<Row> m_rows;
    std::map<ColIndex, double> m_colWidths;
    std::map<ColIndex, StyleId> m_colStyles;
    std::vector<Range> m_merges;
    RowIndex m_mergesLastRow = 0; // at least the lowest row any merge reaches
    RowIndex m_mergeMaxRows = 0;  // at least the height of the tallest merge
    bool m_mergesSorted = true;   // merges are in the order of their first rows
    double m_defaultRowHeight = 15.0;
    double m_defaultColWidth = 8.43;
    PrintSetup m_print;
    std::map<std::pair<RowIndex, ColIndex>, UncomputedFormula> m_uncomputed;
};

} // namespace ss
