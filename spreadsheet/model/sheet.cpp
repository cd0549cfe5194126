// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/model/sheet.h"

#include "spreadsheet/model/workbook.h"

#include <algorithm>

namespace ss {

// A code outside the enumeration prints as "#VALUE!".
std::string_view errorText(ErrorCode code)
{
    switch (code) {
    case ErrorCode::Null: return "#NULL!";
    case ErrorCode::Div0: return "#DIV/0!";
    case ErrorCode::Value: return "#VALUE!";
    case ErrorCode::Ref: return "#REF!";
    case ErrorCode::Name: return "#NAME?";
    case ErrorCode::Num: return "#NUM!";
    case ErrorCode::NA: return "#N/A";
    case ErrorCode::GettingData: return "#GETTING_DATA";
    case ErrorCode::Spill: return "#SPILL!";
    case ErrorCode::Calc: return "#CALC!";
    case ErrorCode::Field: return "#FIELD!";
    case ErrorCode::Blocked: return "#BLOCKED!";
    case ErrorCode::Connect: return "#CONNECT!";
    case ErrorCode::Unknown: return "#UNKNOWN!";
    case ErrorCode::Busy: return "#BUSY!";
    case ErrorCode::Python: return "#PYTHON!";
    }
    return "#VALUE!";
}

// A linear search through all kErrorCodeCount codes, comparing exactly, so "#div/0!" finds
// nothing. It relies on the enumerators being numbered 0 to 15 in their declared order.
std::optional<ErrorCode> errorFromText(std::string_view text)
{
    for (std::size_t i = 0; i < kErrorCodeCount; ++i) {
        if (errorText(ErrorCode(i)) == text)
            return ErrorCode(i);
    }
    return std::nullopt;
}

// The binary search needs the cells sorted by column, which setCell and normalizeCells keep.
const Cell* Row::find(ColIndex col) const
{
    auto it = std::lower_bound(cells.begin(), cells.end(), col,
                               [](const Cell& c, ColIndex v) { return c.col < v; });
    return it != cells.end() && it->col == col ? &*it : nullptr;
}

namespace {

// The message gives 1-based numbers, widened before the +1, e.g. row index 0 prints as "row 1".
void checkPosition(RowIndex row, ColIndex col)
{
    if (row >= kMaxRows || col >= kMaxCols)
        throw AddressError("cell outside the sheet: row " + std::to_string(std::uint64_t(row) + 1)
                           + ", column " + std::to_string(std::uint64_t(col) + 1));
}

// Bounds are inclusive, so ranges that share only an edge overlap: rows 1–3 and rows 3–5 do.
bool overlaps(const Range& a, const Range& b)
{
    return a.firstRow <= b.lastRow && b.firstRow <= a.lastRow && a.firstCol <= b.lastCol
        && b.firstCol <= a.lastCol;
}

} // namespace

Sheet::Sheet(Workbook& book, std::string name)
    : m_book(book)
    , m_name(std::move(name))
{
}

// Returns null for a row that was never stored (or was dropped by clearCell), not a default row.
const Row* Sheet::row(RowIndex index) const
{
    auto it = std::lower_bound(m_rows.begin(), m_rows.end(), index,
                               [](const Row& r, RowIndex v) { return r.index < v; });
    return it != m_rows.end() && it->index == index ? &*it : nullptr;
}

// There are three paths: append past the last row, reuse the last row, or binary-search and
// insert, which moves every later row. Returned iterators and Row references are good only until
// the next insertion into m_rows.
std::vector<Row>::iterator Sheet::findOrInsertRow(RowIndex index)
{
    // Readers and the payslip run write rows in ascending order: append without searching.
    if (m_rows.empty() || m_rows.back().index < index) {
        m_rows.emplace_back().index = index;
        return m_rows.end() - 1;
    }
    if (m_rows.back().index == index)
        return m_rows.end() - 1;
    auto it = std::lower_bound(m_rows.begin(), m_rows.end(), index,
                               [](const Row& r, RowIndex v) { return r.index < v; });
    if (it == m_rows.end() || it->index != index) {
        it = m_rows.insert(it, Row{});
        it->index = index;
    }
    return it;
}

Row& Sheet::rowForWrite(RowIndex index)
{
    // Column 0 is always inside the sheet, so only the row is checked.
    checkPosition(index, 0);
    return *findOrInsertRow(index);
}

void Sheet::normalizeCells(std::vector<Cell>& cells)
{
    const auto byCol = [](const Cell& a, const Cell& b) { return a.col < b.col; };
    // One pass checks for strictly ascending columns. Input that is already in order, as most
    // readers give it, costs only this pass.
    bool strictly = true;
    for (std::size_t i = 1; i < cells.size() && strictly; ++i)
        strictly = cells[i - 1].col < cells[i].col;
    if (strictly)
        return;
    // The sort is stable, so equal columns keep their input order and the compaction below keeps
    // the later one. E.g. columns [3a, 1, 3b] sort to [1, 3a, 3b] and end as [1, 3b].
    std::stable_sort(cells.begin(), cells.end(), byCol);
    // Keep the last of each run of equal columns.
    std::size_t out = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (out > 0 && cells[out - 1].col == cells[i].col)
            cells[out - 1] = cells[i];
        else
            cells[out++] = cells[i];
    }
    cells.resize(out);
    // Capacity freed by dropped duplicates is handed back, since rows can hold many cells.
    cells.shrink_to_fit();
}

void Sheet::normalizeRows(std::vector<Row>& rows)
{
    bool sorted = true;
    for (std::size_t i = 1; i < rows.size() && sorted; ++i)
        sorted = rows[i - 1].index < rows[i].index;
    // Rows with the same index are joined into the first of them. The later row's cells are
    // appended after the earlier ones, so in normalizeCells they win at equal columns. A later
    // custom height replaces an earlier one. Hidden is set if either row is hidden.
    if (!sorted) {
        std::stable_sort(rows.begin(), rows.end(),
                         [](const Row& a, const Row& b) { return a.index < b.index; });
        std::size_t out = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (out > 0 && rows[out - 1].index == rows[i].index) {
                Row& into = rows[out - 1];
                Row& from = rows[i];
                into.cells.insert(into.cells.end(), from.cells.begin(), from.cells.end());
                if (from.customHeight) {
                    into.customHeight = true;
                    into.height = from.height;
                }
                into.hidden = into.hidden || from.hidden;
            } else if (out != i) {
                rows[out++] = std::move(rows[i]);
            } else {
                ++out;
            }
        }
        rows.resize(out);
    }
    // Cells are normalized for every row, whether or not the rows needed sorting.
    for (Row& r : rows)
        normalizeCells(r.cells);
}

void Sheet::adoptRows(std::vector<Row> rows)
{
    normalizeRows(rows);
    for (const Row& r : rows) {
        // After normalization each row's cells are sorted, so checking the last column covers the
        // whole row. checkPosition is called only to throw. m_rows is assigned after this loop, so
        // on a throw the sheet keeps its old rows.
        if (r.index >= kMaxRows || (!r.cells.empty() && r.cells.back().col >= kMaxCols))
            checkPosition(r.index, r.cells.empty() ? 0 : r.cells.back().col);
    }
    m_rows = std::move(rows);
}

const Cell* Sheet::cell(RowIndex row, ColIndex col) const
{
    const Row* r = this->row(row);
    return r ? r->find(col) : nullptr;
}

void Sheet::setCell(RowIndex row, const Cell& cell)
{
    // The position is checked before any row is created, so a rejected cell leaves no empty row
    // behind.
    checkPosition(row, cell.col);
    std::vector<Cell>& cells = findOrInsertRow(row)->cells;
    // Appending in column order is the common case and skips the search. Otherwise a cell at the
    // same column is replaced, or the new one is inserted at its sorted place.
    if (cells.empty() || cells.back().col < cell.col) {
        cells.push_back(cell);
        return;
    }
    auto it = std::lower_bound(cells.begin(), cells.end(), cell.col,
                               [](const Cell& c, ColIndex v) { return c.col < v; });
    if (it != cells.end() && it->col == cell.col)
        *it = cell;
    else
        cells.insert(it, cell);
}

void Sheet::setNumber(RowIndex row, ColIndex col, double value, StyleId style)
{
    setCell(row, Cell::makeNumber(col, value, style));
}

void Sheet::setText(RowIndex row, ColIndex col, std::string_view text, StyleId style)
{
    // The text is interned in the workbook's string pool; the cell keeps only the id, which text()
    // turns back into a view.
    setCell(row, Cell::makeText(col, m_book.strings().intern(text), style));
}

void Sheet::setBoolean(RowIndex row, ColIndex col, bool value, StyleId style)
{
    setCell(row, Cell::makeBoolean(col, value, style));
}

void Sheet::setError(RowIndex row, ColIndex col, ErrorCode code, StyleId style)
{
    setCell(row, Cell::makeError(col, code, style));
}

void Sheet::setEmpty(RowIndex row, ColIndex col, StyleId style)
{
    setCell(row, Cell::makeEmpty(col, style));
}

void Sheet::clearCell(RowIndex row, ColIndex col)
{
    // This does its own search rather than using findOrInsertRow, so clearing a cell in a missing
    // row creates no row.
    auto rit = std::lower_bound(m_rows.begin(), m_rows.end(), row,
                                [](const Row& r, RowIndex v) { return r.index < v; });
    if (rit == m_rows.end() || rit->index != row)
        return;
    auto& cells = rit->cells;
    auto it = std::lower_bound(cells.begin(), cells.end(), col,
                               [](const Cell& c, ColIndex v) { return c.col < v; });
    if (it == cells.end() || it->col != col)
        return;
    cells.erase(it);
    // A row that no longer says anything goes, so that rows() lists only rows that matter.
    if (cells.empty() && !rit->customHeight && !rit->hidden)
        m_rows.erase(rit);
}

std::string_view Sheet::text(const Cell& cell) const
{
    // Any type other than Text gives an empty view, without touching the pool.
    return cell.type == CellType::Text ? m_book.strings().at(cell.text) : std::string_view();
}

std::optional<Range> Sheet::usedRange() const
{
    std::optional<Range> r;
    // Rows are sorted, so the first row with cells sets firstRow and each later one sets lastRow.
    // Rows holding only a height or hidden flag are skipped. E.g. row 2 with columns 1–4 and row 5
    // with column 0 give rows 2–5, columns 0–4.
    for (const Row& row : m_rows) {
        if (row.cells.empty())
            continue;
        const ColIndex first = row.cells.front().col;
        const ColIndex last = row.cells.back().col;
        if (!r) {
            r = Range{row.index, first, row.index, last};
            continue;
        }
        r->lastRow = row.index;
        r->firstCol = std::min(r->firstCol, first);
        r->lastCol = std::max(r->lastCol, last);
    }
    return r;
}

double Sheet::rowHeight(RowIndex row) const
{
    const Row* r = this->row(row);
    // A stored height is read only when customHeight is set; otherwise the sheet default applies,
    // even for a stored row.
    return r && r->customHeight ? r->height : m_defaultRowHeight;
}

void Sheet::setRowHeight(RowIndex row, double points)
{
    Row& r = rowForWrite(row);
    r.height = points;
    r.customHeight = true;
}

double Sheet::columnWidth(ColIndex col) const
{
    auto it = m_colWidths.find(col);
    return it != m_colWidths.end() ? it->second : m_defaultColWidth;
}

void Sheet::setColumnWidth(ColIndex col, double chars)
{
    // Row 0 is passed so that only the column is checked.
    checkPosition(0, col);
    m_colWidths[col] = chars;
}

StyleId Sheet::columnStyle(ColIndex col) const
{
    auto it = m_colStyles.find(col);
    return it != m_colStyles.end() ? it->second : 0;
}

void Sheet::setColumnStyle(ColIndex col, StyleId style)
{
    checkPosition(0, col);
    // Setting style 0 removes the entry, so columnStyles lists only styled columns.
    if (style == 0)
        m_colStyles.erase(col);
    else
        m_colStyles[col] = style;
}

void Sheet::addMerge(const Range& range)
{
    // Reversed corners are put in order first, e.g. (5,3)–(2,1) becomes (2,1)–(5,3). After that,
    // checking the last corner covers the whole range.
    Range r = range;
    if (r.firstRow > r.lastRow)
        std::swap(r.firstRow, r.lastRow);
    if (r.firstCol > r.lastCol)
        std::swap(r.firstCol, r.lastCol);
    checkPosition(r.lastRow, r.lastCol);
    // One cell is no merge; spreadsheet programs ignore it and the xlsx writer refuses it.
    if (r.firstRow == r.lastRow && r.firstCol == r.lastCol)
        return;
    // Merged ranges never overlap: the newer one wins, as when a merged block is pasted.
    removeMergesIn(r);
    // Once a merge starts above the last one added, the flag is cleared and never set back. From
    // then on removeMergesIn searches the whole list.
    if (!m_merges.empty() && r.firstRow < m_merges.back().firstRow)
        m_mergesSorted = false;
    // Both bounds only grow, which keeps them valid as upper bounds when merges are removed.
    m_mergesLastRow = m_merges.empty() ? r.lastRow : std::max(m_mergesLastRow, r.lastRow);
    m_mergeMaxRows = std::max(m_mergeMaxRows, r.rowCount());
    m_merges.push_back(r);
}

void Sheet::removeMergesIn(const Range& range)
{
    // m_mergesLastRow and m_mergeMaxRows are upper bounds (they do not shrink when merges go),
    // which is all the searches below need.
    if (m_merges.empty() || range.firstRow > m_mergesLastRow)
        return;
    auto first = m_merges.begin();
    auto last = m_merges.end();
    if (m_mergesSorted) {
        // Merges added top to bottom (readers, the payslip run's pastes) are sorted by their
        // first row, so only those starting within the tallest merge's reach above the range
        // down to its last row can overlap it.
        const RowIndex from = range.firstRow >= m_mergeMaxRows ? range.firstRow - m_mergeMaxRows + 1 : 0;
        first = std::lower_bound(m_merges.begin(), m_merges.end(), from,
                                 [](const Range& m, RowIndex row) { return m.firstRow < row; });
        // Merges starting below range.lastRow cannot overlap the range, so the search stops at the
        // first of them.
        last = std::upper_bound(first, m_merges.end(), range.lastRow,
                                [](RowIndex row, const Range& m) { return row < m.firstRow; });
    }
    // remove_if works only inside [first, last). erase then shifts the merges after `last` down,
    // so the sort order by first row survives.
    const auto kept = std::remove_if(first, last, [&](const Range& m) { return overlaps(m, range); });
    m_merges.erase(kept, last);
}

void Sheet::setUncomputed(RowIndex row, ColIndex col, UncomputedFormula formula)
{
    // A second formula at the same position replaces the first.
    m_uncomputed[{row, col}] = std::move(formula);
}

const UncomputedFormula* Sheet::uncomputed(RowIndex row, ColIndex col) const
{
    const auto it = m_uncomputed.find({row, col});
    return it == m_uncomputed.end() ? nullptr : &it->second;
}

std::optional<CellRef> Sheet::firstUncomputedIn(const Range& range) const
{
    // The map is ordered by row, then column: walk the rows of the range that hold any.
    for (auto it = m_uncomputed.lower_bound({range.firstRow, 0}); it != m_uncomputed.end(); ++it) {
        const auto [row, col] = it->first;
        if (row > range.lastRow)
            break;
        if (col >= range.firstCol && col <= range.lastCol)
            return CellRef{row, col};
    }
    return std::nullopt;
}

std::string UncomputedFormula::reason() const
{
    switch (why) {
    case Why::NoText: return "the file gives no formula text for it";
    case Why::Unreadable: return "it cannot be read";
    case Why::UnsupportedFunction: return "the function " + detail + " is not supported";
    case Why::UnknownName: return "the name " + detail + " is not known";
    case Why::TableReference: return "table references are not supported";
    case Why::EngineFailure: return detail;
    case Why::RoundingArguments: return "a rounding function needs two numbers";
    case Why::EngineError: return "the formula engine gives " + detail;
    case Why::BlockResult: return "its result is a block of values";
    case Why::NotReached: return "it was not reached (a circular reference?)";
    case Why::NoResult: return "the file holds no result for it, and formulas of this format are not computed";
    }
    // A value outside the enumeration gives the bare detail.
    return detail;
}

// The base class is built before the members, so formula is still intact when reason() and
// formula.formula are read here. It is moved into m_formula only afterwards.
UncomputedFormulaError::UncomputedFormulaError(std::string sheet, std::string cell, UncomputedFormula formula)
    : Error("cell " + sheet + "!" + cell + " holds the formula " + formula.formula
                + " without a saved result, and it cannot be computed here: " + formula.reason(),
            ErrorKind::UncomputedFormula)
    , m_sheet(std::move(sheet))
    , m_cell(std::move(cell))
    , m_formula(std::move(formula))
{
}

} // namespace ss
