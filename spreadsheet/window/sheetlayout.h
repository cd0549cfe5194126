// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "spreadsheet/model/sheet.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace sheetwindow {

// Sizes as the sheet shows them at 100 % on a 96 dpi screen, converted the way Excel converts
// them. A column width is in the character units the file stores (they include the cell's
// padding); `maxDigitWidth` is the widest digit of the workbook's default font, in pixels.
int columnPixels(double width, int maxDigitWidth);
// The sheet's default width. The model's own default (8.43, a standard column) gives Excel's
// standard column: the base width of 8 digits plus padding, rounded up to a multiple of 8.
int defaultColumnPixels(double width, int maxDigitWidth);
// Row height from points: 15 pt is 20 px.
int rowPixels(double points);
// Pixels at 96 dpi to points.
inline double pixelsToPoints(double px) { return px * 0.75; }

// The pixel layout of one sheet: column widths and row heights, the extent that is shown,
// the merged ranges indexed by position, and which rows are empty. Built once per sheet in
// time linear in its rows and merges; the sheet must outlive it and not change meanwhile.
class SheetLayout {
public:
    // The height in points a row without a height of its own needs for its cells (larger
    // fonts, wrapped text), as a spreadsheet fits it; 0 keeps the sheet's default.
    using AutoHeight = std::function<double(const ss::Row&, const SheetLayout&)>;

    SheetLayout(const ss::Sheet& sheet, int maxDigitWidth, const AutoHeight& autoHeight = {});

    const ss::Sheet& sheet() const { return m_sheet; }
    int maxDigitWidth() const { return m_mdw; }

    int columnWidth(ss::ColIndex col) const;
    int rowHeight(ss::RowIndex row) const;
    // Height in points, 0 for a hidden row.
    double rowHeightPoints(ss::RowIndex row) const;
    // Pixels from the left edge of `from` to the left edge of `to` (negative when to < from).
    std::int64_t columnSpan(ss::ColIndex from, ss::ColIndex to) const;
    std::int64_t rowSpan(ss::RowIndex from, ss::RowIndex to) const;

    // The block of every stored cell and merge; nothing for an empty sheet.
    const std::optional<ss::Range>& usedRange() const { return m_used; }
    // Rows and columns the window offers: the used block and a margin, at least a screenful.
    ss::RowIndex rowCount() const { return m_rowCount; }
    ss::ColIndex columnCount() const { return m_colCount; }

    // The merged range that holds the cell, or null.
    const ss::Range* mergeAt(ss::RowIndex row, ss::ColIndex col) const;
    // Appends every merged range that overlaps `area`.
    void mergesIn(const ss::Range& area, std::vector<const ss::Range*>& out) const;

    // A row with no value in any cell and no merged range running through it from the rows
    // around it: what separates one strip from the next.
    bool isEmptyRow(ss::RowIndex row) const;

private:
    const ss::Sheet& m_sheet;
    int m_mdw;
    int m_defaultColPx;
    std::vector<int> m_colPx;            // widths of the columns that have their own
    std::vector<std::int64_t> m_colLeft; // running sums up to m_colPx.size()
    std::vector<ss::Range> m_merges;     // sorted by first row
    std::vector<std::pair<ss::RowIndex, int>> m_autoRows; // fitted heights, sorted by row
    ss::RowIndex m_maxMergeRows = 0;
    std::optional<ss::Range> m_used;
    ss::RowIndex m_rowCount = 0;
    ss::ColIndex m_colCount = 0;
};

} // namespace sheetwindow
