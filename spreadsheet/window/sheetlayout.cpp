// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/window/sheetlayout.h"

#include <algorithm>
#include <cmath>

namespace sheetwindow {

// floor((256·w + floor(128/mdw)) / 256 · mdw), capped at 65535. For mdw 7 and w 8.43: floor(128/7)
// = 18, (2158.08 + 18) / 256 × 7 ≈ 59.5, which gives 59 px. A non-positive or NaN width, or a
// non-positive digit width, gives 0.
int columnPixels(double width, int maxDigitWidth)
{
    if (!(width > 0) || maxDigitWidth <= 0)
        return 0;
    const double px = std::floor((256.0 * width + std::floor(128.0 / maxDigitWidth)) / 256.0 * maxDigitWidth);
    return int(std::min(px, 65535.0));
}

// Only the exact default width takes the rounded path. For mdw 7, (56 + 5) / 8 = 7.625 rounds up
// to 8, which gives 64 px rather than the 59 of columnPixels.
int defaultColumnPixels(double width, int maxDigitWidth)
{
    if (std::fabs(width - 8.43) < 1e-9)
        return int(std::ceil((8.0 * maxDigitWidth + 5.0) / 8.0) * 8);
    return columnPixels(width, maxDigitWidth);
}

// Heights are capped at 409.5 pt (546 px) and rounded to whole pixels. Non-positive or NaN heights
// give 0.
int rowPixels(double points)
{
    if (!(points > 0))
        return 0;
    return int(std::lround(std::min(points, 409.5) * 96.0 / 72.0));
}

SheetLayout::SheetLayout(const ss::Sheet& sheet, int maxDigitWidth, const AutoHeight& autoHeight)
    : m_sheet(sheet)
    , m_mdw(std::max(1, maxDigitWidth))
{
    m_defaultColPx = defaultColumnPixels(sheet.defaultColumnWidth(), m_mdw);

    m_merges = sheet.merges();
    // mergesIn binary-searches by first row, so this order is required. The tallest merge bounds
    // how far above an area that search must start.
    std::sort(m_merges.begin(), m_merges.end(), [](const ss::Range& a, const ss::Range& b) {
        return a.firstRow != b.firstRow ? a.firstRow < b.firstRow : a.firstCol < b.firstCol;
    });
    for (const ss::Range& m : m_merges)
        m_maxMergeRows = std::max(m_maxMergeRows, m.rowCount());

    m_used = sheet.usedRange();
    // The used block grows to cover every merge, even merges over empty cells.
    for (const ss::Range& m : m_merges) {
        if (!m_used) {
            m_used = m;
            continue;
        }
        m_used->firstRow = std::min(m_used->firstRow, m.firstRow);
        m_used->firstCol = std::min(m_used->firstCol, m.firstCol);
        m_used->lastRow = std::max(m_used->lastRow, m.lastRow);
        m_used->lastCol = std::max(m_used->lastCol, m.lastCol);
    }
    const std::uint64_t lastRow = m_used ? m_used->lastRow + 1 : 0;
    const std::uint64_t lastCol = m_used ? m_used->lastCol + 1 : 0;
    // The window offers 50 rows and 5 columns past the used block, at least 100 rows and 26
    // columns, and never more than the model's maximum. For example, a used block ending at row
    // index 9 gives max(10 + 50, 100) = 100 rows.
    m_rowCount = ss::RowIndex(std::min<std::uint64_t>(std::max<std::uint64_t>(lastRow + 50, 100), ss::kMaxRows));
    m_colCount = ss::ColIndex(std::min<std::uint64_t>(std::max<std::uint64_t>(lastCol + 5, 26), ss::kMaxCols));

    ss::ColIndex widthEnd = m_colCount;
    // The width table is extended to reach the last column with a stored width, even past the
    // offered columns.
    if (!sheet.columnWidths().empty())
        widthEnd = std::max(widthEnd, sheet.columnWidths().rbegin()->first + 1);
    m_colPx.assign(widthEnd, m_defaultColPx);
    for (const auto& [col, width] : sheet.columnWidths())
        m_colPx[col] = columnPixels(width, m_mdw);
    // m_colLeft[i] is the left edge of column i, so a span inside the table takes two lookups.
    m_colLeft.resize(m_colPx.size() + 1);
    m_colLeft[0] = 0;
    for (std::size_t i = 0; i < m_colPx.size(); ++i)
        m_colLeft[i + 1] = m_colLeft[i] + m_colPx[i];

    // Only rows without their own height, visible and holding cells, are measured. Only fitted
    // heights above the default are stored. rowHeight looks rows up in this list by binary search,
    // so it must stay in row order.
    if (autoHeight) {
        const int defaultPx = rowPixels(sheet.defaultRowHeight());
        for (const ss::Row& row : sheet.rows()) {
            if (row.customHeight || row.hidden || row.cells.empty())
                continue;
            const int px = rowPixels(autoHeight(row, *this));
            if (px > defaultPx)
                m_autoRows.emplace_back(row.index, px);
        }
    }
}

// Columns past the table use the default width.
int SheetLayout::columnWidth(ss::ColIndex col) const
{
    return col < m_colPx.size() ? m_colPx[col] : m_defaultColPx;
}

// Precedence: a hidden row is 0, then the row's own height, then a fitted height, then the sheet's
// default.
int SheetLayout::rowHeight(ss::RowIndex row) const
{
    if (const ss::Row* r = m_sheet.row(row)) {
        if (r->hidden)
            return 0;
        if (r->customHeight)
            return rowPixels(r->height);
    }
    if (!m_autoRows.empty()) {
        auto it = std::lower_bound(m_autoRows.begin(), m_autoRows.end(), row,
                                   [](const auto& e, ss::RowIndex v) { return e.first < v; });
        if (it != m_autoRows.end() && it->first == row)
            return it->second;
    }
    return rowPixels(m_sheet.defaultRowHeight());
}

// Same precedence as rowHeight. A fitted height comes back from whole pixels, so it is a multiple
// of 0.75 pt.
double SheetLayout::rowHeightPoints(ss::RowIndex row) const
{
    if (const ss::Row* r = m_sheet.row(row)) {
        if (r->hidden)
            return 0;
        if (r->customHeight)
            return r->height;
    }
    if (!m_autoRows.empty()) {
        auto it = std::lower_bound(m_autoRows.begin(), m_autoRows.end(), row,
                                   [](const auto& e, ss::RowIndex v) { return e.first < v; });
        if (it != m_autoRows.end() && it->first == row)
            return pixelsToPoints(it->second);
    }
    return m_sheet.defaultRowHeight();
}

// Past the table, left edges are extrapolated with the default width. With 26 columns in the
// table, the left of column 30 is the table's end plus 4 default widths.
std::int64_t SheetLayout::columnSpan(ss::ColIndex from, ss::ColIndex to) const
{
    auto left = [this](ss::ColIndex c) -> std::int64_t {
        if (c < m_colLeft.size())
            return m_colLeft[c];
        return m_colLeft.back() + std::int64_t(c - (m_colLeft.size() - 1)) * m_defaultColPx;
    };
    return left(to) - left(from);
}

// Rows are summed one at a time, so the cost is linear in the distance. Reversed bounds are
// swapped and the sum is negated.
std::int64_t SheetLayout::rowSpan(ss::RowIndex from, ss::RowIndex to) const
{
    const bool back = to < from;
    const ss::RowIndex a = back ? to : from, b = back ? from : to;
    std::int64_t sum = 0;
    for (ss::RowIndex r = a; r < b; ++r)
        sum += rowHeight(r);
    return back ? -sum : sum;
}

// Returns the first overlapping merge in sort order.
const ss::Range* SheetLayout::mergeAt(ss::RowIndex row, ss::ColIndex col) const
{
    std::vector<const ss::Range*> found;
    mergesIn({row, col, row, col}, found);
    return found.empty() ? nullptr : found.front();
}

void SheetLayout::mergesIn(const ss::Range& area, std::vector<const ss::Range*>& out) const
{
    if (m_merges.empty())
        return;
    // A merge that overlaps the area starts at most m_maxMergeRows - 1 rows above it.
    const ss::RowIndex from = area.firstRow >= m_maxMergeRows ? area.firstRow - m_maxMergeRows + 1 : 0;
    auto it = std::lower_bound(m_merges.begin(), m_merges.end(), from,
                               [](const ss::Range& m, ss::RowIndex v) { return m.firstRow < v; });
    // Sorted order lets the scan stop at the first merge that starts below the area. Rows alone
    // are not enough, so columns are checked too.
    for (; it != m_merges.end() && it->firstRow <= area.lastRow; ++it) {
        if (it->lastRow >= area.firstRow && it->firstCol <= area.lastCol && it->lastCol >= area.firstCol)
            out.push_back(&*it);
    }
}

bool SheetLayout::isEmptyRow(ss::RowIndex row) const
{
    // Text cells with empty text count as empty. Any other cell whose type is not Empty counts as
    // content.
    if (const ss::Row* r = m_sheet.row(row)) {
        for (const ss::Cell& c : r->cells) {
            if (c.type == ss::CellType::Text && m_sheet.text(c).empty())
                continue;
            if (c.type != ss::CellType::Empty)
                return false;
        }
    }
    std::vector<const ss::Range*> found;
    mergesIn({row, 0, row, ss::kMaxCols - 1}, found);
    // A merge covering more than one row ties this row to its neighbours, so the row is not a
    // separator. A merge within this one row does not count.
    for (const ss::Range* m : found) {
        if (m->rowCount() > 1)
            return false;
    }
    return true;
}

} // namespace sheetwindow
