// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/window/pagination.h"

#include <algorithm>

namespace sheetwindow {

std::vector<std::size_t> paginateRows(const std::vector<double>& rowHeights,
                                      const std::vector<bool>& emptyRows, double pageHeight,
                                      double scale, const std::vector<std::size_t>& manualBreaks)
{
    const std::size_t n = rowHeights.size();
    std::vector<std::size_t> starts;
    if (n == 0)
        return starts;
    if (!(scale > 0))
        scale = 1;
    // A little tolerance, so that rows that fill a page exactly are not pushed over by
    // rounding in the sums.
    const double page = pageHeight + 1e-6;

    std::vector<double> sum(n + 1, 0.0);
    for (std::size_t i = 0; i < n; ++i)
        sum[i + 1] = sum[i] + std::max(0.0, rowHeights[i]) * scale;

    // A boundary b lies above row b. It is clean when the row before or after it is empty:
    // no strip is cut there.
    auto isEmpty = [&](std::size_t i) { return i < emptyRows.size() && emptyRows[i]; };
    auto clean = [&](std::size_t b) { return b == 0 || b >= n || isEmpty(b - 1) || isEmpty(b); };
    std::vector<std::size_t> prevClean(n + 1), nextClean(n + 1);
    for (std::size_t b = 0; b <= n; ++b)
        prevClean[b] = clean(b) ? b : prevClean[b - 1];
    for (std::size_t b = n + 1; b-- > 0;)
        nextClean[b] = clean(b) ? b : nextClean[b + 1];

    std::vector<std::size_t> breaks = manualBreaks;
    std::sort(breaks.begin(), breaks.end());

    std::size_t s = 0;
    starts.push_back(0);
    while (true) {
        // The furthest row end that fits from s; at least one row per page.
        std::size_t e = std::size_t(std::upper_bound(sum.begin() + std::ptrdiff_t(s) + 1, sum.end(), sum[s] + page)
                                    - sum.begin()) - 1;
        e = std::max(e, s + 1);
        std::size_t next;
        auto manual = std::upper_bound(breaks.begin(), breaks.end(), s);
        if (manual != breaks.end() && *manual < n && *manual <= e) {
            next = *manual;
        } else if (e >= n) {
            break;
        } else if (clean(e)) {
            next = e;
        } else {
            // The page would cut the run around e. Move the break up to the run's start when
            // the run then fits on the next page; otherwise fill this page and split.
            const std::size_t b = prevClean[e];
            const std::size_t runEnd = nextClean[e];
            if (b > s && sum[runEnd] - sum[b] <= page)
                next = b;
            else
                next = e;
        }
        starts.push_back(next);
        s = next;
    }
    return starts;
}

std::vector<std::size_t> paginateColumns(const std::vector<double>& columnWidths, double pageWidth, double scale)
{
    std::vector<std::size_t> starts;
    if (columnWidths.empty())
        return starts;
    if (!(scale > 0))
        scale = 1;
    starts.push_back(0);
    double used = 0;
    for (std::size_t i = 0; i < columnWidths.size(); ++i) {
        const double w = std::max(0.0, columnWidths[i]) * scale;
        if (used > 0 && used + w > pageWidth + 1e-6) {
            starts.push_back(i);
            used = 0;
        }
        used += w;
    }
    return starts;
}

} // namespace sheetwindow
