// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/import/ods/odsreader.h"
#include "spreadsheet/import/ods/odsstyles.h"
#include "spreadsheet/import/zippackage.h"
#include "spreadsheet/model/dump.h"
#include "tests/support/readertest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

using namespace ss;

namespace {

using namespace readertest;

// The package is opened from the path and read by readOds, which gets the same path again so its
// messages can name the file; the package goes out of scope on return while the workbook is kept.
std::unique_ptr<Workbook> readFile(const std::string& path)
{
    ZipPackage zip(path);
    return readOds(zip, path);
}

} // namespace

TEST(OdsReader, FixturesGiveTheirExpectedDumps)
{
    // expectDump gets each folder with the file name input.ods inside it, so a new fixture here
    // needs that file and its expected dump in the folder.
    for (const char* folder : {"ods_repeats", "ods_dates1904", "ods_formulas"})
        expectDump(readFile, folder, "input.ods");
}

TEST(OdsReader, HugeEmptyRepeatsMakeNoCells)
{
    auto book = readFile(kData + "/ods_repeats/input.ods");
    const Sheet& s = book->sheet(0);
    // Rows 1-4, 105-107 and 2108 hold cells; the 2000 rows of whole-row borders and the
    // million trailing rows hold none.
    ASSERT_TRUE(s.usedRange());
    // Indexes are zero-based, so lastRow 2107 is row 2108 of the comment above.
    EXPECT_EQ(s.usedRange()->lastRow, 2107u);
    std::size_t cells = 0;
    for (const Row& r : s.rows())
        cells += r.cells.size();
    // Under 40 cells in all shows that the repeated empty rows and columns were not expanded into
    // one stored cell per position.
    EXPECT_LT(cells, 40u);
    EXPECT_EQ(textAt(s, 2107, 0), "last");
    // The trailing column run sets the default width instead of 16,000 widths.
    EXPECT_LE(s.columnWidths().size(), 6u);
    // The default width comes from the trailing column run, so 9 here is that run's width.
    EXPECT_NEAR(s.defaultColumnWidth(), 9, 0.01);
}

TEST(OdsReader, PayrollTableReadsWithValuesMergesAndFormats)
{
    auto book = readFile(kData + "/payroll/input.ods");
    ASSERT_EQ(book->sheetCount(), 2u);
    EXPECT_EQ(book->activeSheet(), 0u);
    const Sheet& s = book->sheet(0);
    EXPECT_EQ(s.name(), "工资表");
    // The second sheet holds only a note, checked at A1.
    EXPECT_EQ(textAt(book->sheet(1), 0, 0), "说明文字");
    EXPECT_EQ(textAt(s, 0, 0), "2026年12月工资表");
    EXPECT_EQ(textAt(s, 5, 1), "  "); // kept through text:s
    ASSERT_TRUE(s.cell(3, 6));
    // G4 keeps its formula flag in ODS, unlike the .xls fixture, which has no formulas.
    EXPECT_EQ(s.cell(3, 6)->number, 5680.5);
    EXPECT_TRUE(s.cell(3, 6)->formula);
    // H7 is a serial day number: by the date tests 46356 is 2026-11-30 in the 1900 system, so
    // 46366 is 2026-12-10.
    EXPECT_EQ(s.cell(6, 7)->number, 46366);
    EXPECT_EQ(s.merges().size(), 7u);
    EXPECT_DOUBLE_EQ(s.rowHeight(0), 24);
    // Widths are checked within 0.01 because ODS gives them as lengths, which become character
    // counts only after a division like the one at the end of the OdsStyles test.
    EXPECT_NEAR(s.columnWidth(0), 8, 0.01);
    EXPECT_NEAR(s.columnWidth(7), 12, 0.01);
    // The cell carries only a StyleId; the style itself is looked up in the workbook's shared
    // table.
    const CellStyle& head = book->styles().at(s.cell(1, 0)->style);
    EXPECT_TRUE(head.font.bold);
    EXPECT_EQ(head.fill.fgColor, rgb(0xFF, 0xFF, 0x99));
    EXPECT_EQ(head.borders.left, (BorderLine{BorderStyle::Thin, rgb(0, 0, 0)}));
    EXPECT_EQ(head.alignment.horizontal, HAlign::Center);
    EXPECT_EQ(book->styles().at(s.cell(3, 3)->style).numberFormat, "#,##0.00");
    EXPECT_EQ(book->styles().at(s.cell(3, 7)->style).numberFormat, "yyyy-mm-dd");
    // Covered cells of the header keep its borders, as in the other formats.
    ASSERT_TRUE(s.cell(2, 0));
    EXPECT_EQ(book->styles().at(s.cell(2, 0)->style).borders, head.borders);
}

TEST(OdsStyles, BordersLengthsAndColoursParse)
{
    using ods::parseBorder;
    struct Case {
        const char* text;
        BorderLine line;
    };
    // The width picks the style: 0.06pt and 0.74pt are Thin, 1.75pt is Medium, 2.5pt is Thick, and
    // 0.05cm dashed (about 1.42pt) is MediumDashed; the colour may come before or after the width,
    // and "none" or a zero width gives a default BorderLine.
    const Case cases[] = {
        {"0.06pt solid #000000", {BorderStyle::Thin, rgb(0, 0, 0)}},
        {"#ff0000 solid 0.74pt", {BorderStyle::Thin, rgb(255, 0, 0)}},
        {"1.75pt solid #000000", {BorderStyle::Medium, rgb(0, 0, 0)}},
        {"2.5pt solid #000000", {BorderStyle::Thick, rgb(0, 0, 0)}},
        {"0.05cm dashed #0000ff", {BorderStyle::MediumDashed, rgb(0, 0, 255)}},
        {"0.5pt dotted #000000", {BorderStyle::Dotted, rgb(0, 0, 0)}},
        {"0.5pt double #000000", {BorderStyle::Double, rgb(0, 0, 0)}},
        {"none", {}},
        {"0pt solid #000000", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseBorder(c.text), c.line) << c.text;
    // The lengths come back in points: 2.54cm and 1in are both 72pt, and 16px at 96 per inch is
    // 12pt.
    EXPECT_NEAR(*ods::parseLength("2.54cm"), 72, 1e-9);
    EXPECT_NEAR(*ods::parseLength("1in"), 72, 1e-9);
    EXPECT_NEAR(*ods::parseLength("16px"), 12, 1e-9);
    // A number without a unit gives no value rather than a guess.
    EXPECT_FALSE(ods::parseLength("12"));
    EXPECT_FALSE(ods::parseColor("transparent"));
    // LibreOffice's default column (2.258cm) is its well-known 11.52 characters of Liberation
    // Sans 10.
    EXPECT_NEAR(*ods::parseLength("2.258cm") / ods::digitWidth("Liberation Sans", 10), 11.52, 0.01);
}

TEST(OdsReader, RefusesBadFilesWithAClearMessage)
{
    // Each file is paired with a part of the message its refusal must contain.
    expectRefused(readFile, {
                                {"ods_dtd.ods", "document type declaration (DTD) is not allowed"},
                                {"ods_no_content.ods", "the package has no content.xml"},
                                {"ods_encrypted.ods", "the spreadsheet is encrypted"},
                                {"ods_beyond_edge.ods", "has data beyond the last row"},
                                {"ods_repeat_bomb.ods", "too many repeated cells"},
                                {"ods_malformed.ods", "part \"content.xml\" at line"},
                            });
}
