// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
//
// The payroll table saved as .xlsx, .xls and .ods must read as the same table: the same
// values, merges, row heights and (within rounding) column widths, and the same formats as far
// as all three formats can say them. A formula's flag is not compared: .xls fixtures are
// written without formulas, the other two keep one.
#include "spreadsheet/import/biff8/biff8reader.h"
#include "spreadsheet/import/ods/odsreader.h"
#include "spreadsheet/import/reader.h"
#include "spreadsheet/import/xlsx/xlsxreader.h"
#include "spreadsheet/import/zippackage.h"
#include "spreadsheet/model/dump.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

using namespace ss;

namespace {

const std::string kData = QELVO_TEST_DATA;

struct Book {
    std::string format;
    std::unique_ptr<Workbook> book;
};

std::vector<Book> readAll()
{
    std::vector<Book> books;
    const std::string base = kData + "/payroll/input.";
    {
        ZipPackage zip(base + "xlsx");
        books.push_back({"xlsx", readXlsx(zip, base + "xlsx")});
    }
    {
        std::ifstream in(base + "xls", std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>()};
        books.push_back({"xls", readBiff8(bytes.data(), bytes.size(), base + "xls")});
    }
    {
        ZipPackage zip(base + "ods");
        books.push_back({"ods", readOds(zip, base + "ods")});
    }
    return books;
}

// What the three formats can all say about a cell's format.
std::string comparable(const CellStyle& s)
{
    CellStyle c;
    c.font.name = s.font.name;
    c.font.size = s.font.size;
    c.font.bold = s.font.bold;
    c.font.italic = s.font.italic;
    c.font.underline = s.font.underline;
    c.font.color = s.font.color;
    c.fill.pattern = s.fill.pattern;
    if (s.fill.pattern == FillPattern::Solid)
        c.fill.fgColor = s.fill.fgColor; // the background colour of a solid fill is unused
    c.borders = s.borders;
    c.alignment = s.alignment;
    c.numberFormat = s.numberFormat;
    return dumpStyle(c);
}

std::string value(const Sheet& sheet, const Cell& c)
{
    switch (c.type) {
    case CellType::Empty: return "empty";
    case CellType::Number: return "number " + std::to_string(c.number);
    case CellType::Text: return "text \"" + std::string(sheet.text(c)) + "\"";
    case CellType::Boolean: return c.boolean ? "TRUE" : "FALSE";
    case CellType::Error: return std::string(errorText(c.error));
    }
    return "?";
}

} // namespace

TEST(CrossFormat, PayrollTableReadsAlikeFromXlsxXlsAndOds)
{
    const std::vector<Book> books = readAll();
    ASSERT_EQ(books.size(), 3u);
    const Workbook& ref = *books[0].book;
    // The first book is the reference; each of the others is compared with it.
    for (std::size_t bi = 1; bi < books.size(); ++bi) {
        const Book& b = books[bi];
        SCOPED_TRACE(b.format + " against " + books[0].format);
        const Workbook& w = *b.book;
        ASSERT_EQ(w.sheetCount(), ref.sheetCount());
        EXPECT_EQ(w.activeSheet(), ref.activeSheet());
        EXPECT_EQ(comparable(w.styles().at(0)), comparable(ref.styles().at(0)));
        for (std::size_t si = 0; si < w.sheetCount(); ++si) {
            const Sheet& s = w.sheet(si);
            const Sheet& r = ref.sheet(si);
            SCOPED_TRACE(r.name());
            EXPECT_EQ(s.name(), r.name());

            std::vector<Range> m1 = s.merges(), m2 = r.merges();
            auto key = [](const Range& x) {
                return std::tuple(x.firstRow, x.firstCol, x.lastRow, x.lastCol);
            };
            std::sort(m1.begin(), m1.end(), [&](auto& a, auto& c) { return key(a) < key(c); });
            std::sort(m2.begin(), m2.end(), [&](auto& a, auto& c) { return key(a) < key(c); });
            EXPECT_EQ(m1, m2);

            for (ColIndex c = 0; c < 8; ++c)
                EXPECT_NEAR(s.columnWidth(c), r.columnWidth(c), 0.02) << "column " << c;
            for (RowIndex row = 0; row < 10; ++row) {
                const Row* a = s.row(row);
                const Row* e = r.row(row);
                const bool customA = a && a->customHeight;
                const bool customE = e && e->customHeight;
                EXPECT_EQ(customA, customE) << "row " << row + 1;
                if (customA && customE) {
                    EXPECT_DOUBLE_EQ(a->height, e->height) << "row " << row + 1;
                }
            }

            // Every value is in all three; every cell stored in all three has one format.
            std::set<std::pair<RowIndex, ColIndex>> positions;
            for (const Sheet* x : {&s, &r}) {
                for (const Row& row : x->rows()) {
                    for (const Cell& c : row.cells)
                        positions.insert({row.index, c.col});
                }
            }
            std::size_t compared = 0;
            for (const auto& [row, col] : positions) {
                const Cell* a = s.cell(row, col);
                const Cell* e = r.cell(row, col);
                const std::string where = cellName(row, col);
                const bool valueA = a && a->type != CellType::Empty;
                const bool valueE = e && e->type != CellType::Empty;
                if (!valueA && !valueE && (!a || !e))
                    continue; // a styled blank that one format keeps and another does not
                ASSERT_TRUE(a && e) << where;
                EXPECT_EQ(value(s, *a), value(r, *e)) << where;
                EXPECT_EQ(comparable(w.styles().at(a->style)), comparable(ref.styles().at(e->style)))
                    << where;
                ++compared;
            }
            // The title, the two header rows, four employees and the total, or the note.
            EXPECT_GE(compared, si == 0 ? 50u : 1u);
        }
    }
}

TEST(CrossFormat, ReadWorkbookPicksTheReaderByContent)
{
    // The same bytes under a misleading name: the content decides.
    const std::vector<Book> books = readAll();
    for (const Book& b : books) {
        const std::string path = kData + "/payroll/input." + b.format;
        EXPECT_EQ(dumpWorkbook(*readWorkbook(path)), dumpWorkbook(*b.book)) << b.format;
        std::ifstream in(path, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>()};
        EXPECT_EQ(dumpWorkbook(*readWorkbookFromMemory(bytes.data(), bytes.size(), "payroll.txt")),
                  dumpWorkbook(*b.book))
            << b.format;
    }
}
