// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <cstddef>
#include <vector>

namespace sheetwindow {

// Splits rows printed top to bottom into pages without cutting a strip in two.
//
// Rows come in runs separated by empty rows (a strip: header rows, the employee's row, one
// empty row). A page break falls only next to an empty row whenever the run that would be cut
// fits on a page of its own; a run taller than a page is split where the page is full, as it
// must be. A row taller than a page gets a page of its own. Manual breaks (a break above the
// given row) are kept as well.
//
// `rowHeights` are in points, `scale` is the print scale (1 = 100 %), `pageHeight` is the
// printable height in points. `emptyRows` has one flag per row. Returns the index of the first
// row of each page, starting with 0; nothing for no rows. Pure; O(n log n).
std::vector<std::size_t> paginateRows(const std::vector<double>& rowHeights,
                                      const std::vector<bool>& emptyRows, double pageHeight,
                                      double scale,
                                      const std::vector<std::size_t>& manualBreaks = {});

// Splits columns into bands that fit the printable width (points), left to right. Returns the
// first column of each band, starting with 0.
std::vector<std::size_t> paginateColumns(const std::vector<double>& columnWidths, double pageWidth,
                                         double scale);

} // namespace sheetwindow
