// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/automation/clipboard.h"
#include "spreadsheet/automation/engineapplication.h"
#include "spreadsheet/model/workbook.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ss;

namespace {

// A source like a salary table: a styled, merged two-row header over employee rows.
//   row 1: "工资表" merged A1:C1 (bold, filled)   | D1 "备注"
//   row 2: 姓名 | 部门 | 实发 (bordered)          | D2 merged D2:E3 (partly below the header)
//   row 3..: employees
struct Source {
    std::shared_ptr<Workbook> book = std::make_shared<Workbook>();
    StyleId title = 0, head = 0, money = 0;

    Source()
    {
        Sheet& s = book->addSheet("工资");
        CellStyle t;
        t.font.bold = true;
        t.fill = {FillPattern::Solid, rgb(255, 255, 0), kAutoColor};
        t.alignment.horizontal = HAlign::Center;
        // A few unused styles first, so that source and destination ids differ.
        for (int i = 0; i < 5; ++i) {
            CellStyle filler;
            filler.font.size = 20 + i;
            book->styles().intern(filler);
        }
        title = book->styles().intern(t);
        CellStyle h;
        h.borders.bottom = {BorderStyle::Thin, kAutoColor};
        head = book->styles().intern(h);
        CellStyle m;
        m.numberFormat = "#,##0.00";
        money = book->styles().intern(m);

        s.setText(0, 0, "工资表", title);
        s.setEmpty(0, 1, title);
        s.setEmpty(0, 2, title);
        s.setText(0, 3, "备注");
        s.addMerge({0, 0, 0, 2});
        s.setText(1, 0, "姓名", head);
        s.setText(1, 1, "部门", head);
        s.setText(1, 2, "实发", head);
        s.addMerge({1, 3, 2, 4});
        s.setText(2, 0, "张三");
        s.setText(2, 1, "财务部");
        s.setNumber(2, 2, 8800.5, money);
        s.setText(3, 0, "李四");
        s.setNumber(3, 2, 7100, money);
        s.setColumnWidth(0, 12);
        s.setRowHeight(0, 30);
    }
};

std::string textAt(const Sheet& s, RowIndex r, ColIndex c)
{
    const Cell* cell = s.cell(r, c);
    return cell ? std::string(s.text(*cell)) : std::string("<none>");
}

class AutomationPaste : public ::testing::Test {
protected:
    void SetUp() override { Clipboard::instance().clear(); }
    void TearDown() override { Clipboard::instance().clear(); }

    Source src;
    EngineApplication source;
    EngineApplication output;
};

} // namespace

TEST_F(AutomationPaste, CarriesValuesStylesAndInnerMergesAcrossInstances)
{
    source.openWorkbook(src.book);
    output.Workbooks().Add();
    auto sheet = output.Workbooks().Item(1)->Worksheets().Item(1);

    source.Range("A1:C2")->Copy(); // the title merge lies inside, D2:E3 does not
    output.Range("B5")->Select();
    sheet->Paste();

    const Workbook& out = *output.activeWorkbook();
    const Sheet& o = out.sheet(0);
    EXPECT_EQ(textAt(o, 4, 1), "工资表");
    EXPECT_EQ(textAt(o, 5, 3), "实发");
    EXPECT_EQ(o.cell(4, 0), nullptr); // nothing left of the selection
    ASSERT_NE(o.cell(4, 2), nullptr);
    EXPECT_EQ(o.cell(4, 2)->type, CellType::Empty); // the styled blank of the merge
    // Styles are equal by value and live in the destination's own table.
    EXPECT_EQ(out.styles().at(o.cell(4, 1)->style), src.book->styles().at(src.title));
    EXPECT_EQ(out.styles().at(o.cell(5, 1)->style), src.book->styles().at(src.head));
    EXPECT_NE(o.cell(4, 1)->style, src.title);
    EXPECT_EQ(o.merges(), std::vector<Range>({{4, 1, 4, 3}}));
    // Widths and heights are not carried.
    EXPECT_FALSE(o.hasColumnWidth(1));
    EXPECT_EQ(o.rowHeight(4), o.defaultRowHeight());
    // The source is untouched.
    EXPECT_EQ(src.book->sheet(0).merges().size(), 2u);
}

TEST_F(AutomationPaste, StripsLikeTheRunBuildsThem)
{
    source.openWorkbook(src.book);
    output.Workbooks().Add();
    auto sheet = output.Workbooks().Item(1)->Worksheets().Item(1);
    // Header A1:C2 (H = 2, pitch 4), employees from row 3.
    for (int i = 0; i < 2; ++i) {
        source.Range("A1:C2")->Copy();
        output.Range("A" + std::to_string(4 * i + 1))->Select();
        sheet->Paste();
        source.Range("A" + std::to_string(3 + i) + ":C" + std::to_string(3 + i))->Copy();
        output.Range("A" + std::to_string(4 * i + 3))->Select();
        sheet->Paste();
    }
    const Sheet& o = output.activeWorkbook()->sheet(0);
    EXPECT_EQ(textAt(o, 0, 0), "工资表");
    EXPECT_EQ(textAt(o, 2, 0), "张三");
    EXPECT_EQ(o.row(3), nullptr); // the blank row between strips
    EXPECT_EQ(textAt(o, 4, 0), "工资表");
    EXPECT_EQ(textAt(o, 6, 0), "李四");
    EXPECT_EQ(o.cell(6, 2)->number, 7100);
    EXPECT_EQ(o.cell(6, 1), nullptr); // an empty source cell stays empty
    EXPECT_EQ(o.merges(), std::vector<Range>({{0, 0, 0, 2}, {4, 0, 4, 2}}));
    // Each text is interned once: "", 工资表, 姓名, 部门, 实发, 张三, 财务部, 李四.
    EXPECT_EQ(o.workbook().strings().size(), 8u);
}

TEST_F(AutomationPaste, OverwritesTheAreaAndReplacesOverlappingMerges)
{
    auto dest = std::make_shared<Workbook>();
    Sheet& d = dest->addSheet("Sheet1");
    d.setText(0, 0, "old A1");
    d.setText(0, 5, "old F1");       // right of the area: kept
    d.setText(1, 1, "old B2");       // inside the area on a row the block has no cells for
    d.setText(1, 3, "old D2");       // outside: kept
    d.setText(2, 0, "old A3");       // below the area: kept
    d.addMerge({0, 1, 0, 4});        // overlaps the area: removed
    d.addMerge({5, 0, 6, 1});        // elsewhere: kept
    output.openWorkbook(dest);

    auto block = std::make_shared<Workbook>();
    Sheet& b = block->addSheet("Sheet1");
    b.setText(0, 0, "new A1");
    b.setText(0, 1, "new B1");
    b.addMerge({0, 1, 0, 2});
    source.openWorkbook(block);

    source.Range("A1:C2")->Copy();
    output.Range("A1")->Select();
    output.Workbooks().Item(1)->Worksheets().Item(1)->Paste();

    EXPECT_EQ(textAt(d, 0, 0), "new A1");
    EXPECT_EQ(textAt(d, 0, 1), "new B1");
    EXPECT_EQ(textAt(d, 0, 5), "old F1");
    EXPECT_EQ(d.cell(1, 1), nullptr);
    EXPECT_EQ(textAt(d, 1, 3), "old D2");
    EXPECT_EQ(textAt(d, 2, 0), "old A3");
    EXPECT_EQ(d.merges(), std::vector<Range>({{5, 0, 6, 1}, {0, 1, 0, 2}}));
}

TEST_F(AutomationPaste, PastingWithinOneWorkbookAndAfterTheSourceClosed)
{
    source.openWorkbook(src.book);
    source.Range("A3:C3")->Copy();
    source.Range("A10")->Select();
    auto sheet = source.Workbooks().Item(1)->Worksheets().Item(1);
    sheet->Paste();
    const Sheet& s = src.book->sheet(0);
    EXPECT_EQ(textAt(s, 9, 0), "张三");
    EXPECT_EQ(s.cell(9, 2)->style, src.money); // same workbook: ids kept

    // Closing the source moves the block onto the clipboard's own workbook: still pastable,
    // and the closed workbook is no longer kept alive by it.
    source.Range("A1:C1")->Copy();
    std::weak_ptr<Workbook> watch = src.book;
    source.Workbooks().Close();
    src.book.reset();
    EXPECT_TRUE(watch.expired());
    output.Workbooks().Add();
    output.Workbooks().Item(1)->Worksheets().Item(1)->Paste();
    const Workbook& out = *output.activeWorkbook();
    EXPECT_EQ(textAt(out.sheet(0), 0, 0), "工资表");
    EXPECT_TRUE(out.styles().at(out.sheet(0).cell(0, 0)->style).font.bold);
    EXPECT_EQ(out.sheet(0).merges(), std::vector<Range>({{0, 0, 0, 2}}));
}

TEST_F(AutomationPaste, ColumnStylesFillTheBlocksBlanks)
{
    auto book = std::make_shared<Workbook>();
    Sheet& s = book->addSheet("Sheet1");
    CellStyle boxed;
    boxed.borders.left = {BorderStyle::Thin, kAutoColor};
    s.setColumnStyle(1, book->styles().intern(boxed));
    s.setText(0, 0, "a");
    s.setText(0, 2, "c");
    source.openWorkbook(book);
    output.Workbooks().Add();
    source.Range("A1:C1")->Copy();
    output.Workbooks().Item(1)->Worksheets().Item(1)->Paste();
    const Workbook& out = *output.activeWorkbook();
    const Cell* b = out.sheet(0).cell(0, 1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->type, CellType::Empty);
    EXPECT_EQ(out.styles().at(b->style), boxed);
}

TEST_F(AutomationPaste, FormulaResultsArrivePlain)
{
    auto book = std::make_shared<Workbook>();
    Sheet& s = book->addSheet("Sheet1");
    Cell c = Cell::makeNumber(0, 42);
    c.formula = true;
    s.setCell(0, c);
    source.openWorkbook(book);
    output.Workbooks().Add();
    source.Range("A1")->Copy();
    output.Workbooks().Item(1)->Worksheets().Item(1)->Paste();
    const Cell* p = output.activeWorkbook()->sheet(0).cell(0, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->number, 42);
    EXPECT_FALSE(p->formula);
}

TEST_F(AutomationPaste, RefusesEmptyClipboardAndBlocksPastTheEdge)
{
    output.Workbooks().Add();
    auto sheet = output.Workbooks().Item(1)->Worksheets().Item(1);
    EXPECT_THROW(sheet->Paste(), Error);

    source.openWorkbook(src.book);
    source.Range("A1:C2")->Copy();
    output.Range("XFC1")->Select(); // three columns from XFC run past XFD
    EXPECT_THROW(sheet->Paste(), AddressError);
    output.Range("A1048576")->Select(); // two rows from the last row
    EXPECT_THROW(sheet->Paste(), AddressError);
    EXPECT_TRUE(output.activeWorkbook()->sheet(0).rows().empty());
    output.Range("XFB1048575")->Select(); // fits exactly
    ASSERT_NO_THROW(sheet->Paste());
    // The block lands in the sheet's last two rows and three columns, its merge with it.
    const Sheet& out = output.activeWorkbook()->sheet(0);
    constexpr RowIndex lastRow = 1048575;
    constexpr ColIndex lastCol = 16383;
    EXPECT_EQ(textAt(out, lastRow - 1, lastCol - 2), "工资表");
    EXPECT_EQ(textAt(out, lastRow, lastCol - 2), "姓名");
    EXPECT_EQ(textAt(out, lastRow, lastCol), "实发");
    ASSERT_EQ(out.merges().size(), 1u);
    EXPECT_EQ(out.merges()[0], (Range{lastRow - 1, lastCol - 2, lastRow - 1, lastCol}));
}

TEST_F(AutomationPaste, ListenerSeesEveryCopy)
{
    int calls = 0;
    std::string first;
    auto previous = setClipboardListener([&](const ClipboardBlock& b) {
        ++calls;
        first = std::string(b.text(b.cells.front()));
        EXPECT_EQ(b.rowCount(), 2u);
        EXPECT_EQ(b.colCount(), 3u);
    });
    source.openWorkbook(src.book);
    source.Range("A3:C4")->Copy();
    setClipboardListener(std::move(previous));
    source.Range("A1:C2")->Copy();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(first, "张三");
}

TEST_F(AutomationPaste, DatesFromA1904WorkbookKeepTheirCalendarDay)
{
    auto book = std::make_shared<Workbook>();
    book->setDate1904(true);
    Sheet& s = book->addSheet("Sheet1");
    auto styled = [&](const char* code) {
        CellStyle st;
        st.numberFormat = code;
        return book->styles().intern(st);
    };
    // 44894 is 2026-11-30 counted from 1904; only the calendar dates move to the 1900 count.
    struct Case {
        const char* format;
        double value;
        double pasted;
    };
    const Case cases[] = {
        {"yyyy-mm-dd", 44894, 46356},
        {"m/d/yy h:mm", 44894.75, 46356.75},
        {"h:mm", 0.75, 0.75},           // a time of day has no date to keep
        {"[h]:mm", 1.5, 1.5},           // nor has a duration
        {"[Magenta]0.00", 44894, 44894}, // plain numbers, whatever their colour
        {"0;[h]:mm", 44894, 44894},
        {"General", 44894, 44894},
    };
    for (ColIndex c = 0; c < std::size(cases); ++c)
        s.setNumber(0, c, cases[c].value, styled(cases[c].format));

    source.openWorkbook(book);
    output.Workbooks().Add();
    auto sheet = output.Workbooks().Item(1)->Worksheets().Item(1);
    source.Range("A1:G1")->Copy();
    output.Range("A1")->Select();
    sheet->Paste();
    // A block whose workbook has closed still counts from 1904.
    source.Workbooks().Close();
    output.Range("A2")->Select();
    sheet->Paste();

    const Workbook& out = *output.activeWorkbook();
    ASSERT_FALSE(out.date1904());
    for (RowIndex r = 0; r < 2; ++r) {
        for (ColIndex c = 0; c < std::size(cases); ++c) {
            SCOPED_TRACE(testing::Message() << cases[c].format << " row " << r + 1);
            ASSERT_NE(out.sheet(0).cell(r, c), nullptr);
            EXPECT_EQ(out.sheet(0).cell(r, c)->number, cases[c].pasted);
        }
    }
    EXPECT_EQ(output.Range("A1")->valueAsText(), "2026-11-30");
}
