// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/window/pagination.h"

#include <gtest/gtest.h>

#include <vector>

using namespace sheetwindow;

namespace {

struct Strips {
    std::vector<double> heights;
    std::vector<bool> empty;
};

// `count` strips of `header` header rows (each `headerPt` high), one employee row and one
// empty row, all rows 15 pt unless given.
Strips strips(int count, int header, double headerPt = 15, double rowPt = 15, double emptyPt = 15)
{
    Strips s;
    for (int i = 0; i < count; ++i) {
        for (int k = 0; k < header; ++k) {
            s.heights.push_back(headerPt);
            s.empty.push_back(false);
        }
        s.heights.push_back(rowPt);
        s.empty.push_back(false);
        s.heights.push_back(emptyPt);
        s.empty.push_back(true);
    }
    return s;
}

// Every page but the first starts right after an empty row or on one: no strip is cut.
void expectNoStripCut(const Strips& s, const std::vector<std::size_t>& starts)
{
    for (std::size_t i = 1; i < starts.size(); ++i) {
        const std::size_t b = starts[i];
        ASSERT_LT(b, s.heights.size());
        EXPECT_TRUE(s.empty[b - 1] || s.empty[b]) << "page " << i + 1 << " starts inside a strip at row " << b;
    }
}

// Every page holds what fits on it and no page is empty.
void expectPagesFit(const Strips& s, const std::vector<std::size_t>& starts, double page, double scale)
{
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : s.heights.size();
        ASSERT_LT(starts[i], end);
        double h = 0;
        for (std::size_t r = starts[i]; r < end; ++r)
            h += s.heights[r] * scale;
        if (end - starts[i] > 1) {
            EXPECT_LE(h, page + 1e-6) << "page " << i + 1;
        }
    }
}

} // namespace

TEST(SheetPagination, StripsOfSeveralHeaderHeightsNeverSplit)
{
    struct Case {
        int header;
        double headerPt;
        double page;  // printable height, points
        double scale;
        int count;
        std::size_t pages;     // expected page count
        std::size_t secondPage; // expected first row of page 2
    };
    const Case cases[] = {
        // 1 header row: strips of 45 pt; 700 pt holds 15 strips (675 pt) and a row of the
        // 16th, which moves whole to page 2.
        {1, 15, 700, 1.0, 40, 3, 45},
        // 2 header rows of 30 pt: strips of 90 pt; 7 fit in 700 pt, and the header rows of
        // the 8th that would fit go to page 2 with their strip.
        {2, 30, 700, 1.0, 40, 6, 28},
        // 3 header rows at 60 % on a landscape page of 500 pt: strips of 75 pt scaled to 45.
        {3, 15, 500, 0.6, 40, 4, 55},
        // A page exactly as tall as 10 strips takes 10 strips.
        {1, 15, 450, 1.0, 30, 3, 30},
    };
    for (const Case& c : cases) {
        const Strips s = strips(c.count, c.header, c.headerPt);
        const auto starts = paginateRows(s.heights, s.empty, c.page, c.scale);
        SCOPED_TRACE(testing::Message() << "header " << c.header << " page " << c.page);
        ASSERT_FALSE(starts.empty());
        EXPECT_EQ(starts[0], 0u);
        EXPECT_EQ(starts.size(), c.pages);
        ASSERT_GE(starts.size(), 2u);
        EXPECT_EQ(starts[1], c.secondPage);
        expectNoStripCut(s, starts);
        expectPagesFit(s, starts, c.page, c.scale);
    }
}

TEST(SheetPagination, RunsTallerThanAPageSplitWhereThePageIsFull)
{
    // One table of 100 rows without empty rows: it splits at every full page.
    Strips s;
    s.heights.assign(100, 15);
    s.empty.assign(100, false);
    EXPECT_EQ(paginateRows(s.heights, s.empty, 300, 1.0),
              (std::vector<std::size_t>{0, 20, 40, 60, 80}));

    // A short strip, an empty row, then a run longer than a page: the long run fills the rest
    // of page 1 rather than leaving it empty for a split that must come anyway.
    Strips t = strips(1, 1);
    for (int i = 0; i < 30; ++i) {
        t.heights.push_back(15);
        t.empty.push_back(false);
    }
    const auto starts = paginateRows(t.heights, t.empty, 300, 1.0);
    EXPECT_EQ(starts, (std::vector<std::size_t>{0, 20}));

    // A row taller than a page gets a page of its own and the rest goes on.
    const std::vector<double> tall{15, 500, 15};
    const auto t2 = paginateRows(tall, {false, false, false}, 300, 1.0);
    EXPECT_EQ(t2, (std::vector<std::size_t>{0, 1, 2}));
}

TEST(SheetPagination, ManualBreaksAndEdges)
{
    const Strips s = strips(10, 1);
    // A manual break above row 9 starts page 2 there even though more would fit.
    EXPECT_EQ(paginateRows(s.heights, s.empty, 10000, 1.0, {9}), (std::vector<std::size_t>{0, 9}));
    EXPECT_TRUE(paginateRows({}, {}, 500, 1.0).empty());
    EXPECT_EQ(paginateRows(s.heights, s.empty, 10000, 1.0), (std::vector<std::size_t>{0}));
    // Hidden rows (height 0) take no room.
    std::vector<double> h(50, 0.0);
    h.push_back(15);
    EXPECT_EQ(paginateRows(h, std::vector<bool>(51, false), 20, 1.0).size(), 1u);

    EXPECT_EQ(paginateColumns({50, 50, 50, 50}, 120, 1.0), (std::vector<std::size_t>{0, 2}));
    EXPECT_EQ(paginateColumns({50, 50, 50, 50}, 120, 0.5), (std::vector<std::size_t>{0}));
    EXPECT_EQ(paginateColumns({500, 10}, 120, 1.0), (std::vector<std::size_t>{0, 1}));
}
