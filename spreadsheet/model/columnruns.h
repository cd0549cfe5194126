// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "spreadsheet/model/style.h"
#include "spreadsheet/model/types.h"

#include <optional>
#include <vector>

namespace ss {

class Sheet;

// Neighbouring columns that share a width of their own (or none) and a column style.
struct ColumnRun {
    ColIndex first = 0;
    ColIndex last = 0;
    std::optional<double> width; // none: the sheet's default width
    StyleId style = 0;
    bool operator==(const ColumnRun&) const = default;
};

// The columns of `sheet` that have a width or a style of their own, as runs of neighbours with
// the same width and style, left to right. A reader may give a width to thousands of columns at
// once; a run is one line of a dump or one column range of a file. One pass over the columns.
std::vector<ColumnRun> columnRuns(const Sheet& sheet);

} // namespace ss
