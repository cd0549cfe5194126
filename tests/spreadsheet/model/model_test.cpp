// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/model/columnruns.h"
#include "spreadsheet/model/dump.h"
#include "spreadsheet/model/workbook.h"

#include <gtest/gtest.h>

using namespace ss;

// Id 0 is reserved for the empty string, and equal texts share one id. A view returned by at()
// keeps pointing at the same bytes while the pool grows.
TEST(StringPool, SharesEqualTextsAndKeepsViewsStable)
{
    StringPool pool;
    EXPECT_EQ(pool.intern(""), 0u);
    EXPECT_EQ(pool.at(0), "");
    const StringId a = pool.intern("张三");
    const std::string_view view = pool.at(a);
    // Enough texts, short and long, to open new blocks and rehash the index.
    for (int i = 0; i < 100000; ++i) {
        std::string t = "t";
        t += std::to_string(i);
        pool.intern(t);
    }
    const std::string big(50000, 'x');
    const StringId b = pool.intern(big);
    EXPECT_EQ(pool.intern(std::string("张") + "三"), a);
    EXPECT_EQ(pool.at(a).data(), view.data());
    EXPECT_EQ(pool.at(b), big);
    // Views end on a NUL byte, so data() can be passed where a C string is expected.
    EXPECT_EQ(pool.at(a).data()[pool.at(a).size()], '\0');
    EXPECT_STREQ(pool.at(0).data(), "");
    EXPECT_EQ(pool.intern("t99999"), pool.intern(std::string("t9999") + "9"));
    // 100003 counts the empty string, 张三, the 100000 t-texts and the big text; every repeated
    // intern above added nothing.
    EXPECT_EQ(pool.size(), 100003u);
}

TEST(StyleTable, InternsByValueAndKeepsDefaultAtZero)
{
    StyleTable t;
    const CellStyle plain;
    CellStyle bold;
    bold.font.bold = true;
    // A default-constructed style is the default and takes id 0. The first distinct style gets 1,
    // and interning it again returns 1.
    EXPECT_EQ(t.intern(plain), 0u);
    const StyleId b = t.intern(bold);
    EXPECT_EQ(b, 1u);
    EXPECT_EQ(t.intern(bold), b);
    CellStyle def;
    def.font.name = "宋体";
    // setDefault puts def at id 0. plain, the former default, then counts as a new style and
    // receives the next free id, 2.
    t.setDefault(def);
    EXPECT_EQ(t.intern(def), 0u);
    EXPECT_EQ(t.intern(plain), 2u); // the old default is now an ordinary style
}

TEST(Sheet, KeepsRowsAndCellsSortedAndReplacesCells)
{
    Workbook book;
    Sheet& s = book.addSheet("S");
    s.setNumber(5, 3, 1.5);
    s.setNumber(5, 1, 2.5);
    s.setText(2, 7, "x");
    s.setNumber(9, 0, 3);
    // Row 5 column 3 already holds 1.5. The call replaces type, value and style in place, so row 5
    // still has two cells.
    s.setText(5, 3, "replaced", 4);
    // Rows come back sorted by index (2, 5, 9) whatever the insertion order, and cells within a
    // row by column, so row 5 starts with column 1.
    ASSERT_EQ(s.rows().size(), 3u);
    EXPECT_EQ(s.rows()[0].index, 2u);
    EXPECT_EQ(s.rows()[1].cells[0].col, 1u);
    const Cell* c = s.cell(5, 3);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->type, CellType::Text);
    EXPECT_EQ(c->style, 4u);
    EXPECT_EQ(s.text(*c), "replaced");
    EXPECT_EQ(s.cell(5, 2), nullptr);
    // Range fields are first row, first column, last row, last column: rows 2 to 9, and columns 0
    // (from row 9) to 7 (from row 2).
    EXPECT_EQ(s.usedRange(), (Range{2, 0, 9, 7}));
    s.clearCell(2, 7);
    // Clearing the only cell of row 2 drops the row itself rather than leaving an empty row
    // behind.
    EXPECT_EQ(s.row(2), nullptr);
    // kMaxRows and kMaxCols are one past the last valid index, so addresses at them throw
    // AddressError.
    EXPECT_THROW(s.setNumber(kMaxRows, 0, 1), AddressError);
    EXPECT_THROW(s.setNumber(0, kMaxCols, 1), AddressError);
    EXPECT_FALSE(book.addSheet("empty").usedRange());
}

TEST(Sheet, MergesNeverOverlap)
{
    Workbook book;
    Sheet& s = book.addSheet("S");
    s.addMerge({0, 0, 0, 7});
    s.addMerge({1, 0, 2, 0});
    s.addMerge({3, 3, 3, 3}); // one cell: no merge
    // A1:G2 overlaps both A1:H1 and A2:A3. The check shows the new merge is kept and both older
    // ones are dropped, while the single-cell D4 never became a merge.
    s.addMerge({0, 0, 1, 6}); // overlaps both earlier ones
    ASSERT_EQ(s.merges().size(), 1u);
    EXPECT_EQ(s.merges()[0], (Range{0, 0, 1, 6}));
}

TEST(Errors, TextRoundTrip)
{
    for (std::size_t i = 0; i < kErrorCodeCount; ++i)
        EXPECT_EQ(errorFromText(errorText(ErrorCode(i))), ErrorCode(i)) << i;
    EXPECT_EQ(errorFromText("#SPILL!"), ErrorCode::Spill);
    EXPECT_FALSE(errorFromText("#FOO!"));
}

TEST(Dump, WritesValuesStylesAndLayout)
{
    Workbook book;
    Sheet& s = book.addSheet("工资表");
    book.addSheet("说明");
    // Index 0 is dumped as active=1. Sheet numbers, row numbers and row breaks are 1-based in the
    // dump, and cells are named in A1 style.
    book.setActiveSheet(0);
    CellStyle st;
    st.font = {"宋体", 11, true, false, false, Underline::None, rgb(0, 0, 0)};
    st.fill = {FillPattern::Solid, rgb(0xFF, 0xFF, 0x99), kAutoColor};
    st.borders.left = st.borders.right = st.borders.top = st.borders.bottom = {BorderStyle::Thin, rgb(0, 0, 0)};
    st.alignment = {HAlign::Center, VAlign::Center, true, 0};
    st.numberFormat = "0.00";
    const StyleId id = book.styles().intern(st);
    s.setText(2, 1, "张\"三\n", id);
    s.setNumber(3, 6, 5680.5);
    // G4 is the only cell in row 3, so back() is that cell; the flag appears as the word formula
    // in the dump.
    s.rowForWrite(3).cells.back().formula = true;
    s.setBoolean(4, 0, true);
    s.setError(4, 1, ErrorCode::Div0);
    // An empty cell with style 0 is omitted from the dump, so no C5 line is expected.
    s.setEmpty(4, 2, 0);  // says nothing
    s.setColumnWidth(3, 11);
    // Columns D and E share width 11 and are dumped as one span D:E, while G stands alone.
    s.setColumnWidth(4, 11);
    s.setColumnWidth(6, 12);
    s.setRowHeight(0, 24);
    s.addMerge({0, 0, 0, 7});
    s.printSetup().landscape = true;
    s.printSetup().rowBreaks = {9, 19};
    // The text cell's quote and newline appear escaped as \" and \n, and colours print as
    // #AARRGGBB.
    EXPECT_EQ(dumpWorkbook(book),
              "workbook sheets=2 active=1\n"
              "default style: font=Calibri/11 color=auto fill=none border=none align=general/bottom numfmt=\"General\"\n"
              "sheet 1 \"工资表\"\n"
              "  default width=8.43 height=15\n"
              "  cols D:E width=11\n"
              "  cols G width=12\n"
              "  row 1 height=24\n"
              "  merge A1:H1\n"
              "  print landscape paper=0 margins=0.7/0.7/0.75/0.75 breaks=10,20\n"
              "  B3 text \"张\\\"三\\n\" font=宋体/11/b color=#FF000000 fill=solid/#FFFFFF99/auto "
              "border=thin:#FF000000,thin:#FF000000,thin:#FF000000,thin:#FF000000 align=center/center/wrap numfmt=\"0.00\"\n"
              "  G4 number 5680.5 formula font=Calibri/11 color=auto fill=none border=none align=general/bottom numfmt=\"General\"\n"
              "  A5 bool TRUE font=Calibri/11 color=auto fill=none border=none align=general/bottom numfmt=\"General\"\n"
              "  B5 error #DIV/0! font=Calibri/11 color=auto fill=none border=none align=general/bottom numfmt=\"General\"\n"
              "sheet 2 \"说明\"\n"
              "  default width=8.43 height=15\n");
}

TEST(ColumnRuns, NeighboursWithTheSameWidthAndStyleRunTogether)
{
    ss::Workbook book;
    ss::Sheet& sheet = book.addSheet("S");
    EXPECT_TRUE(ss::columnRuns(sheet).empty());
    for (ss::ColIndex c = 0; c < 3; ++c)
        sheet.setColumnWidth(c, 12); // A:C
    sheet.setColumnWidth(3, 9);      // D
    sheet.setColumnWidth(5, 9);      // F, not next to D
    sheet.setColumnStyle(6, 2);      // G: a style, no width
    sheet.setColumnStyle(7, 2);      // H
    sheet.setColumnWidth(8, 9);      // I: width and style
    sheet.setColumnStyle(8, 2);
    const std::vector<ss::ColumnRun> expected = {
        {0, 2, 12.0, 0}, {3, 3, 9.0, 0}, {5, 5, 9.0, 0}, {6, 7, std::nullopt, 2}, {8, 8, 9.0, 2}};
    EXPECT_EQ(ss::columnRuns(sheet), expected);
}

TEST(Sheet, AdoptsRowsInAnyOrderLaterWinning)
{
    Workbook book;
    Sheet& s = book.addSheet("S");
    std::vector<Row> rows(4);
    rows[0].index = 9;
    // There are two index-9 rows, and one of them names column 3 twice. Adoption merges them by
    // column, with each later cell replacing the earlier one.
    rows[0].cells = {Cell::makeNumber(3, 1), Cell::makeNumber(1, 2), Cell::makeNumber(3, 3)};
    rows[1].index = 2;
    rows[1].cells = {Cell::makeNumber(0, 4)};
    rows[2].index = 9;
    rows[2].cells = {Cell::makeNumber(1, 5)};
    rows[2].customHeight = true;
    rows[2].height = 20;
    rows[3].index = 5;
    rows[3].hidden = true;
    s.adoptRows(std::move(rows));
    ASSERT_EQ(s.rows().size(), 3u);
    EXPECT_EQ(s.rows()[0].index, 2u);
    EXPECT_EQ(s.rows()[1].index, 5u);
    EXPECT_TRUE(s.rows()[1].hidden);
    const Row* r9 = s.row(9);
    ASSERT_NE(r9, nullptr);
    ASSERT_EQ(r9->cells.size(), 2u);
    EXPECT_EQ(r9->cells[0].number, 5); // B10: the later row's cell
    EXPECT_EQ(r9->cells[1].number, 3); // D10: the later of two in one row
    // Height 20 comes from the second index-9 row, which had customHeight set.
    EXPECT_EQ(s.rowHeight(9), 20);

    std::vector<Row> outside(1);
    outside[0].index = kMaxRows;
    EXPECT_THROW(s.adoptRows(std::move(outside)), AddressError);
}
