// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers

// The automation interface end to end, as the payslip run drives it, on the payroll fixture in
// each format the engine reads: a title row over a two-row merged header (rows 2 and 3,
// columns A to H), four employees, a blank row, a total.
#include "spreadsheet/automation/clipboard.h"
#include "spreadsheet/automation/engineapplication.h"
#include "spreadsheet/model/workbook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

using namespace ss;

namespace {

std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// "A12" and the like; built by appending, which GCC 12 does not misread as an overlap.
std::string at(const std::string& col, int row)
{
    std::string s = col;
    s += std::to_string(row);
    return s;
}

bool hasMerge(const Sheet& s, const Range& r)
{
    return std::find(s.merges().begin(), s.merges().end(), r) != s.merges().end();
}

class AutomationRun : public ::testing::TestWithParam<const char*> {
protected:
    void TearDown() override { Clipboard::instance().clear(); }
};

} // namespace

TEST_P(AutomationRun, StripsOfThePayrollFixture)
{
    const std::string path = std::string(QELVO_TEST_DATA "/payroll/") + GetParam();
    const std::string before = fileBytes(path);
    ASSERT_FALSE(before.empty());
    std::shared_ptr<Workbook> shown;
    const ServerFactory createServer = engineServers([&](std::shared_ptr<Workbook> book) { shown = std::move(book); });

    auto source = createServer("Excel.Application");
    source->Workbooks().Open(path);
    int n = 0;
    while (!source->Range(at("A", 4 + n))->valueAsText().empty())
        ++n;
    ASSERT_EQ(n, 4); // the blank row 8 ends the count before the total
    EXPECT_EQ(source->Range("B6")->valueAsText(), "  ");
    EXPECT_EQ(source->Range("G4")->valueAsText(), "5680.5");

    auto output = createServer("Excel.Application");
    output->Workbooks().Add();
    auto sheet = output->Workbooks().Item(1)->Worksheets().Item(1);
    for (char c = 'A'; c <= 'H'; ++c) {
        const std::string cell = at(std::string(1, c), 1);
        output->Range(cell)->setColumnWidth(source->Range(cell)->ColumnWidth());
    }
    for (int i = 0; i < n; ++i) {
        source->Range("A2:H3")->Copy();
        output->Range(at("A", 4 * i + 1))->Select();
        sheet->Paste();
        source->Range(at("A", 4 + i) + ":" + at("H", 4 + i))->Copy();
        output->Range(at("A", 4 * i + 3))->Select();
        sheet->Paste();
    }
    source->setDisplayAlerts(false);
    source->Workbooks().Close();
    source->Quit();
    output->setVisible(true);
    ASSERT_NE(shown, nullptr);

    const Sheet& o = shown->sheet(0);
    auto text = [&](RowIndex r, ColIndex c) {
        const Cell* cell = o.cell(r, c);
        return cell ? std::string(o.text(*cell)) : std::string("<none>");
    };
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        const RowIndex top = RowIndex(4 * i);
        EXPECT_EQ(text(top, 0), "工号");
        EXPECT_EQ(text(top + 1, 3), "基本工资");
        ASSERT_NE(o.cell(top + 2, 0), nullptr);
        EXPECT_EQ(o.cell(top + 2, 0)->number, 1001 + i);
        EXPECT_EQ(o.row(top + 3), nullptr); // the blank row of the strip
        const CellStyle& head = shown->styles().at(o.cell(top, 0)->style);
        EXPECT_TRUE(head.font.bold);
        EXPECT_EQ(head.fill.pattern, FillPattern::Solid);
        EXPECT_EQ(head.borders.left.style, BorderStyle::Thin);
        EXPECT_EQ(shown->styles().at(o.cell(top + 2, 3)->style).numberFormat, "#,##0.00");
    }
    EXPECT_EQ(text(10, 1), "  ");
    EXPECT_FALSE(o.cell(2, 6)->formula);
    EXPECT_EQ(o.cell(2, 6)->number, 5680.5);
    // The six header merges inside A2:H3 in every strip; the title's A1:H1 is outside.
    ASSERT_EQ(o.merges().size(), 24u);
    EXPECT_TRUE(hasMerge(o, {0, 0, 1, 0}));  // A2:A3 of the first strip
    EXPECT_TRUE(hasMerge(o, {4, 3, 4, 5}));  // D2:F2 of the second
    EXPECT_TRUE(hasMerge(o, {12, 7, 13, 7})); // H2:H3 of the last
    EXPECT_DOUBLE_EQ(o.columnWidth(1), 10);
    EXPECT_DOUBLE_EQ(o.columnWidth(2), 12);
    EXPECT_FALSE(o.hasColumnWidth(8));
    EXPECT_EQ(o.rowHeight(0), o.defaultRowHeight()); // the title's height is not carried
    EXPECT_EQ(o.rows().back().index, 14u);
    // Nothing was written to the source file.
    EXPECT_EQ(fileBytes(path), before);
}

INSTANTIATE_TEST_SUITE_P(Formats, AutomationRun, ::testing::Values("input.xlsx", "input.xls", "input.ods"),
                         [](const auto& info) {
                             return std::string(info.param).substr(6);
                         });
