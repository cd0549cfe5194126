// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/import/biff8/biff8reader.h"
#include "spreadsheet/model/dump.h"
#include "tests/support/readertest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

using namespace ss;

namespace {

using namespace readertest;

// Loads the whole file and parses it from memory; bytes lives until readBiff8 returns, as the
// reader gets only a pointer and a size.
std::unique_ptr<Workbook> readFile(const std::string& path)
{
    const std::vector<char> bytes = loadBytes(path);
    return readBiff8(bytes.data(), bytes.size(), path);
}

} // namespace

TEST(Biff8Reader, FixturesGiveTheirExpectedDumps)
{
    // Each folder's input.xls is checked against that folder's expected dump by expectDump.
    for (const char* folder : {"xls_cells", "xls_handmade"})
        expectDump(readFile, folder, "input.xls");
}

TEST(Biff8Reader, PayrollTableReadsWithValuesMergesAndFormats)
{
    // Sheet, row and column numbers in this test count from zero, so cell (3, 6) is G4.
    auto book = readFile(kData + "/payroll/input.xls");
    ASSERT_EQ(book->sheetCount(), 2u);
    EXPECT_EQ(book->activeSheet(), 0u);
    const Sheet& s = book->sheet(0);
    EXPECT_EQ(s.name(), "工资表");
    EXPECT_EQ(book->sheet(1).name(), "说明");
    EXPECT_EQ(textAt(book->sheet(1), 0, 0), "说明文字");

    EXPECT_EQ(textAt(s, 0, 0), "2026年12月工资表");
    EXPECT_EQ(textAt(s, 5, 1), "  "); // two blanks are a text, not an empty cell
    EXPECT_EQ(s.cell(3, 6)->number, 5680.5);
    EXPECT_EQ(s.cell(6, 7)->number, 46366); // 2026-12-10
    EXPECT_EQ(s.merges().size(), 7u);
    // Row height and column width come back as plain numbers: 24 for the title row, 12 for column
    // C.
    EXPECT_DOUBLE_EQ(s.rowHeight(0), 24);
    EXPECT_DOUBLE_EQ(s.columnWidth(2), 12);

    // Cells hold a style id; the workbook's style table resolves it to the full style.
    const CellStyle& title = book->styles().at(s.cell(0, 0)->style);
    EXPECT_EQ(title.font.name, "宋体");
    EXPECT_EQ(title.font.size, 14);
    EXPECT_TRUE(title.font.bold);
    EXPECT_EQ(title.alignment.horizontal, HAlign::Center);
    EXPECT_EQ(title.alignment.vertical, VAlign::Center);

    const CellStyle& head = book->styles().at(s.cell(1, 3)->style);
    EXPECT_EQ(head.fill.pattern, FillPattern::Solid);
    EXPECT_EQ(head.fill.fgColor, rgb(0xFF, 0xFF, 0x99));
    EXPECT_EQ(head.borders.top, (BorderLine{BorderStyle::Thin, rgb(0, 0, 0)}));
    // The covered cells of a merge keep the header's borders.
    EXPECT_EQ(book->styles().at(s.cell(1, 5)->style).borders, head.borders);

    // Number formats come back as format code text, for a built-in format as well as for a date
    // format.
    EXPECT_EQ(book->styles().at(s.cell(3, 3)->style).numberFormat, "#,##0.00");
    EXPECT_EQ(book->styles().at(s.cell(3, 7)->style).numberFormat, "yyyy-mm-dd");
}

TEST(Biff8Reader, SharedStringsSplitAcrossContinueRecordsStayWhole)
{
    auto book = readFile(kData + "/xls_sst_continue/input.xls");
    const Sheet& s = book->sheet(0);
    std::u32string chinese;
    for (int i = 0; i < 6000; ++i)
        chinese += char32_t(0x4E00 + (i * 37) % 20000);
    std::string utf8;
    for (char32_t c : chinese) {
        utf8 += char(0xE0 | (c >> 12));
        utf8 += char(0x80 | ((c >> 6) & 0x3F));
        utf8 += char(0x80 | (c & 0x3F));
    }
    std::string latin;
    for (int i = 0; i < 10000; ++i)
        latin += char('a' + i % 26);
    // 8,000 one-byte characters followed by 900 Chinese ones, so one string needs both the
    // one-byte and the two-byte character form.
    std::string mixed(8000, 'x');
    for (int i = 0; i < 300; ++i)
        mixed += "工资条";

    EXPECT_EQ(textAt(s, 0, 0), "短");
    EXPECT_EQ(textAt(s, 1, 0), utf8);
    EXPECT_EQ(textAt(s, 2, 0), latin);
    EXPECT_EQ(textAt(s, 3, 0), mixed);
    // Row 1504 comes after the 1,500 generated rows and refers back to the long Chinese string.
    EXPECT_EQ(textAt(s, 1504, 0), utf8);
    EXPECT_EQ(s.cell(1504, 0)->text, s.cell(1, 0)->text); // one shared entry, one pool text
    // Rows 4 to 1503 are generated: row 4 expects 员工0004 and name-4. ASSERT stops at the first bad
    // row instead of reporting up to 3,000 failures.
    for (RowIndex r = 4; r < 1504; ++r) {
        char want[16];
        std::snprintf(want, sizeof want, "员工%04u", unsigned(r));
        ASSERT_EQ(textAt(s, r, 0), want) << r;
        ASSERT_EQ(textAt(s, r, 1), "name-" + std::to_string(r)) << r;
    }
}

TEST(Biff8Reader, SharedStringCountIsOnlyAClaim)
{
    // The hand-made file's SST says 7 references and 6 strings; claim two billion instead.
    std::vector<char> bytes = loadBytes(kData + "/xls_handmade/input.xls");
    // The SST record's two counts as little-endian 32-bit values, 7 and 6; std::search changes the
    // first place these eight bytes occur.
    const char header[] = {7, 0, 0, 0, 6, 0, 0, 0};
    auto at = std::search(bytes.begin(), bytes.end(), std::begin(header), std::end(header));
    ASSERT_NE(at, bytes.end());
    // Each count becomes 0x7FFFFFFF, 2,147,483,647; the read must still succeed and give the real
    // string in cell (0, 5).
    const char huge[] = {char(0xFF), char(0xFF), char(0xFF), 0x7F, char(0xFF), char(0xFF),
                         char(0xFF), 0x7F};
    std::copy(std::begin(huge), std::end(huge), at);
    auto book = readBiff8(bytes.data(), bytes.size(), "claim.xls");
    EXPECT_EQ(textAt(book->sheet(0), 0, 5), "abc中文");
}

TEST(Biff8Reader, RefusesBadFilesWithAClearMessage)
{
    // Each refused fixture must raise an error carrying the given text, as checked by
    // expectRefused.
    expectRefused(readFile, {
                                {"truncated.xls", ": the file is damaged"},
                                {"ole_header_only.xls", ": the file is damaged"},
                                {"long_record.xls", ": corrupt record at offset 20"},
                                {"biff5_book.xls", ": Excel 5.0/95 workbooks are not supported"},
                                {"biff5_workbook.xls", ": Excel 5.0/95 workbooks are not supported"},
                                {"encrypted_filepass.xls", ": the workbook is encrypted"},
                                {"encrypted_ooxml.xlsx", ": the workbook is encrypted"},
                                {"no_workbook.xls", ": not an Excel workbook"},
                                {"bad_sheet_offset.xls", ": corrupt record at offset 20"},
                                {"short_sst.xls", ": corrupt record at offset 20"},
                            });
}

TEST(Biff8Reader, CutAnywhereGivesAnErrorNeverACrash)
{
    // A file cut short is refused with FileError; if a prefix reads at all, it must hold the whole
    // workbook, so that a cut file never passes with cells silently missing.
    const std::vector<char> bytes = loadBytes(kData + "/xls_handmade/input.xls");
    const std::string whole = dumpWorkbook(*readBiff8(bytes.data(), bytes.size(), "whole.xls"));
    // Prefixes from 0 bytes up in steps of 97; any exception other than FileError, or any
    // successful read whose dump differs from the whole book's, fails the case.
    for (std::size_t n = 0; n < bytes.size(); n += 97) {
        try {
            const auto book = readBiff8(bytes.data(), n, "cut.xls");
            EXPECT_EQ(dumpWorkbook(*book), whole) << "prefix of " << n << " bytes";
        } catch (const FileError&) {
        } catch (const std::exception& e) {
            ADD_FAILURE() << "prefix of " << n << " bytes: " << e.what();
        }
    }
}

TEST(Biff8Reader, DamagedRecordsInTheStreamAreRefused)
{
    // Flip bytes of the workbook stream one at a time (it starts at the file's second sector)
    // and require a clean result or a FileError for each.
    const std::vector<char> good = loadBytes(kData + "/xls_handmade/input.xls");
    // Each of the 1,400 bytes from offset 512 is inverted in its own copy; a read that succeeds is
    // accepted without comparing its content.
    for (std::size_t i = 512; i < 512 + 1400 && i < good.size(); ++i) {
        std::vector<char> bytes = good;
        bytes[i] = char(bytes[i] ^ 0xFF);
        try {
            readBiff8(bytes.data(), bytes.size(), "flip.xls");
        } catch (const FileError&) {
        } catch (const std::exception& e) {
            ADD_FAILURE() << "byte " << i << ": " << e.what();
        }
    }
}
