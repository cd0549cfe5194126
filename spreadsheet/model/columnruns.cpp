// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/model/columnruns.h"

#include "spreadsheet/model/sheet.h"

#include <map>

namespace ss {

std::vector<ColumnRun> columnRuns(const Sheet& sheet)
{
    // The ordered map joins each column's width and style. A column with only a style keeps an
    // empty width, meaning the sheet default. A column with only a width gets the style
    // value-initialized by operator[].
    std::map<ColIndex, std::pair<std::optional<double>, StyleId>> cols;
    for (const auto& [c, w] : sheet.columnWidths())
        cols[c].first = w;
    for (const auto& [c, s] : sheet.columnStyles())
        cols[c].second = s;
    std::vector<ColumnRun> runs;
    for (const auto& [c, info] : cols) {
        // The last run grows only for the next adjacent column with an equal width and style. For
        // example, width 10 at columns 2, 3, 4 and 6 gives the runs 2–4 and 6–6.
        if (!runs.empty() && runs.back().last + 1 == c && runs.back().width == info.first
            && runs.back().style == info.second) {
            runs.back().last = c;
            continue;
        }
        runs.push_back({c, c, info.first, info.second});
    }
    return runs;
}

} // namespace ss
