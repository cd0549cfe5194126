// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "spreadsheet/import/ods/odsstyles.h"

#include "spreadsheet/model/workbook.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// Builds the sheets of an OpenDocument spreadsheet from its table elements, taking care of the
// repeat counts: a row or cell repeated N times is one element in the file. Empty repeats only
// move the position and are never turned into cells; repeats of values are expanded up to the
// sheet's edge and within a budget, so a small file cannot claim billions of cells.
namespace ss::ods {

// One table:table-cell or table:covered-table-cell, read but not yet placed.
struct PendingCell {
    Cell cell;                   // value and type; col is filled in when placed
    std::string styleName;       // empty: the row's or column's default cell style
    std::uint64_t repeat = 1;    // table:number-columns-repeated
    std::uint32_t colSpan = 1;   // table:number-columns-spanned
    std::uint32_t rowSpan = 1;   // table:number-rows-spanned
    bool hasValue = false;
    // table:formula as written ("of:=[.A1]*2"), kept only for a formula cell that the file gives
    // no result for: such a cell is recorded as not computed, never read as a blank.
    std::string formula;
};

class TableBuilder {
public:
    // Rows and columns at or past these are "to the edge": what spreadsheet programs write to
    // fill up the rest of the sheet.
    static constexpr std::uint64_t kEdgeRows = 1048576;
    static constexpr std::uint64_t kEdgeCols = 1024;
    // A run of styled empty cells longer than this is formatting of whole rows or columns; it
    // is not stored cell by cell.
    static constexpr std::uint64_t kMaxStyledRun = 1000;
    // Cells, row heights and merges made by repeating one element, over the whole workbook.
    static constexpr std::uint64_t kMaxRepeated = 16u << 20;

    TableBuilder(Workbook& book, const StyleSheet& styles, const std::string& fileName);

    void startTable(const std::string& name);
    // A table:table-column with its attributes.
    void column(std::uint64_t repeat, const char* styleName, const char* defaultCellStyle,
                bool hidden);
    void startRow(std::uint64_t repeat, const char* styleName, const char* defaultCellStyle,
                  bool hidden);
    void addCell(PendingCell&& cell) { m_cells.push_back(std::move(cell)); }
    void endRow();
    void endTable();

private:
    StyleId styleId(const std::string& name);
    StyleId defaultStyleAt(ColIndex col) const;
    // Which of the row's cells are stored, and where: worked out once per row element.
    void planRow();
    void placeRow(RowIndex row);
    void spend(std::uint64_t n);
    [[noreturn]] void beyondEdge(const char* what) const;

    Workbook& m_book;
    const StyleSheet& m_styles;
    const std::string& m_file;
    Sheet* m_sheet = nullptr;
    double m_digitWidth = 7 * 0.75;
    std::unordered_map<std::string, StyleId> m_styleIds;

    struct ColumnRun {
        std::uint64_t first, end; // [first, end)
        StyleId style;
    };
    std::vector<ColumnRun> m_columnRuns;
    std::uint64_t m_col = 0;

    std::uint64_t m_row = 0;
    std::uint64_t m_rowRepeat = 1;
    std::string m_rowStyle;
    StyleId m_rowDefault = 0;
    bool m_rowHasDefault = false;
    bool m_rowHidden = false;
    std::vector<PendingCell> m_cells;
    struct Placement {
        std::size_t cell;  // index in m_cells
        ColIndex first, stop; // [first, stop)
        StyleId style;
        bool fixedStyle;   // false: each column's default cell style
    };
    std::vector<Placement> m_plan;
    std::uint64_t m_spent = 0;
};

} // namespace ss::ods
