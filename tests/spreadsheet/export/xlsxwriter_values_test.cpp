// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers

// What the writer does to values: exact numbers, texts escaped so they read back as written,
// the cell text limit, error values, shared strings, and how it fails.
#include "spreadsheet/export/stylesheet.h"
#include "spreadsheet/export/xlsxwriter.h"
#include "spreadsheet/export/xmltext.h"
#include "spreadsheet/import/reader.h"
#include "spreadsheet/import/zippackage.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include <sys/resource.h>

using namespace ss;
using namespace ss::xlsxexport;
namespace fs = std::filesystem;

namespace {

// Writes the book to out.xlsx inside dir and parses that file again, so the result shows only what
// survives the file format. Tests that later open the package with part() rely on this fixed name,
// and a second call in the same dir would overwrite the first file.
std::unique_ptr<Workbook> roundTrip(const Workbook& book, const testsupport::TempDir& dir)
{
    const std::string path = dir.file("out.xlsx");
    writeXlsx(book, path);
    return readWorkbook(path);
}

// Opens the package afresh on each call and returns one member's whole contents, so a test can
// check the raw XML the writer produced and not only what a reader makes of it.
std::string part(const std::string& file, const char* member)
{
    return ZipPackage(file).readAll(member);
}

// Concatenates piece times times; a zero or negative count gives an empty text. For example
// repeat("工", 12000) is 36,000 bytes, since each of these characters takes three bytes in UTF-8.
std::string repeat(std::string_view piece, int times)
{
    std::string s;
    for (int i = 0; i < times; ++i)
        s += piece;
    return s;
}

} // namespace

TEST(XmlText, NumbersInTheirShortestExactForm)
{
    // Each value must print as the shortest text that parses back to the same double:
    // 0.30000000000000004 keeps all its digits because 0.3 is a different double, exponents carry
    // a sign, and -0.0 keeps its sign with a trailing .0 while 0 prints as plain 0.
    const std::pair<double, const char*> cases[] = {
        {0.30000000000000004, "0.30000000000000004"},
        {123456789.12345679, "123456789.12345679"},
        {266.83351749999997, "266.83351749999997"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {5e-324, "5e-324"},
        {1e21, "1e+21"},
        {5680.5, "5680.5"},
        {-42, "-42"},
        {0, "0"},
        {-0.0, "-0.0"},
    };
    for (const auto& [value, text] : cases) {
        // The buffer is sized by kMaxNumberText and writeNumber's result marks where the written
        // text ends; the longest case here, 1.7976931348623157e+308, is 23 characters.
        char buf[kMaxNumberText];
        EXPECT_EQ(std::string(buf, writeNumber(buf, value)), text);
    }
}

TEST(XmlText, CellTextAndAttributesEscapedAsTheFormatAsks)
{
    // One input with the text expected inside a cell element and inside an attribute value; the
    // two differ because whitespace and the _xHHHH_ escape are read differently in the two places.
    struct Case {
        std::string in;
        const char* cell;
        const char* attribute;
    };
    // Cell text keeps tab and newline as they are, but an attribute needs &#9; and &#10;, which
    // XML would otherwise turn into spaces. A carriage return would become a newline when parsed,
    // so cells get _x000D_. NUL and BEL cannot appear in XML at all: cells get _x0000_ escapes,
    // attributes U+FFFD. A literal _x0041_ would read back as A, so its underscore becomes
    // _x005F_; _X0041_ and _x41_ do not match the lowercase four-hex-digit form and stay.
    const Case cases[] = {
        {"plain 工资", "plain 工资", "plain 工资"},
        {"a&b<c>d\"e'", "a&amp;b&lt;c&gt;d&quot;e'", "a&amp;b&lt;c&gt;d&quot;e'"},
        {"tab\tline\n", "tab\tline\n", "tab&#9;line&#10;"},
        {"cr\r", "cr_x000D_", "cr&#13;"},
        {std::string("nul\0bel\x07", 8), "nul_x0000_bel_x0007_", "nul\xEF\xBF\xBD" "bel\xEF\xBF\xBD"},
        {"_x0041_ and _X0041_ and _x41_", "_x005F_x0041_ and _X0041_ and _x41_", "_x0041_ and _X0041_ and _x41_"},
        {"_x005F_x0041_", "_x005F_x005F_x005F_x0041_", "_x005F_x0041_"},
        {"bad \xC3 byte \xFF", "bad \xEF\xBF\xBD byte \xEF\xBF\xBD", "bad \xEF\xBF\xBD byte \xEF\xBF\xBD"},
        {"overlong \xC0\xAF surrogate \xED\xA0\x80", "overlong \xEF\xBF\xBD\xEF\xBF\xBD surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD",
         "overlong \xEF\xBF\xBD\xEF\xBF\xBD surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"nonchar \xEF\xBF\xBF", "nonchar _xFFFF_", "nonchar \xEF\xBF\xBD"},
        {"😀", "😀", "😀"},
    };
    // Each stray or invalid byte becomes one U+FFFD in both outputs, so the overlong pair gives
    // two and the three-byte surrogate gives three; the noncharacter U+FFFF is escaped in cells
    // but replaced in attributes.
    for (const Case& c : cases) {
        std::string cell, attribute;
        appendCellText(cell, c.in);
        appendAttribute(attribute, c.in);
        EXPECT_EQ(cell, c.cell) << c.in;
        EXPECT_EQ(attribute, c.attribute) << c.in;
    }
}

TEST(XmlText, LengthCountsUtf16Units)
{
    // These counts are the units the cell text limit is measured in, as the limit test further
    // down checks.
    EXPECT_EQ(utf16Length("abc"), 3u);
    EXPECT_EQ(utf16Length("工资条"), 3u);    // nine bytes
    EXPECT_EQ(utf16Length("😀"), 2u);        // beyond U+FFFF: a surrogate pair
    EXPECT_EQ(utf16Length("a\xFF\xFE"), 3u); // each stray byte is one U+FFFD
}

TEST(XlsxStyleSheet, BuiltInFormatIdsKeptAndOwnFormatsNumberedFrom164)
{
    // Each code with its built-in id; 0xFFFFFFFF means no built-in id applies, so the code must be
    // written out. An empty code counts as General.
    const std::pair<const char*, std::uint32_t> builtins[] = {
        {"General", 0}, {"", 0}, {"0.00", 2}, {"#,##0.00", 4}, {"0.00%", 10}, {"mm-dd-yy", 14},
        {"h:mm", 20}, {"#,##0.00;[Red](#,##0.00)", 40}, {"[h]:mm:ss", 46}, {"@", 49},
        // Ids 27 to 36 and 50 to 58 mean another format in another locale: written out.
        {"yyyy\"年\"m\"月\"d\"日\"", 0xFFFFFFFFu}, {"0.000", 0xFFFFFFFFu}};
    for (const auto& [code, id] : builtins)
        EXPECT_EQ(builtinNumberFormatId(code), id) << code;

    // The second yyyy-mm-dd interns to the style already stored, so it adds neither an xf entry
    // nor a numFmt.
    StyleTable table;
    for (const char* code : {"0.00", "yyyy-mm-dd", "0.000", "yyyy-mm-dd", "General"}) {
        CellStyle s;
        s.numberFormat = code;
        s.font.bold = std::string_view(code) == "0.000"; // one more distinct style
        table.intern(s);
    }
    // Own formats are numbered from 164 in the order first seen, yyyy-mm-dd then 0.000, while 0.00
    // uses built-in id 2 and gets no numFmt entry. The two fills none and gray125 are expected
    // even though no style here sets a fill.
    const std::string xml = stylesPart(table);
    EXPECT_NE(xml.find("<numFmts count=\"2\"><numFmt numFmtId=\"164\" formatCode=\"yyyy-mm-dd\"/>"
                       "<numFmt numFmtId=\"165\" formatCode=\"0.000\"/></numFmts>"),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find("<cellXfs count=\"4\"><xf numFmtId=\"0\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("<xf numFmtId=\"2\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
                       "<fill><patternFill patternType=\"gray125\"/></fill></fills>"),
              std::string::npos)
        << xml;
}

TEST(XlsxWriterValues, NumbersComeBackBitForBit)
{
    // Values that a short or rounded text would change: sums with binary error, the largest
    // finite, smallest normal and smallest subnormal doubles, a third, and -0.0.
    const double values[] = {0.30000000000000004, 123456789.12345679, 266.83351749999997, 0.1 + 0.7,
                             1.7976931348623157e308, -1.7976931348623157e308, 2.2250738585072014e-308,
                             5e-324, 9007199254740993.0, 1e21, -0.0, 1.0 / 3, 44894.75};
    Workbook book;
    Sheet& s = book.addSheet("S");
    for (ColIndex c = 0; c < std::size(values); ++c)
        s.setNumber(0, c, values[c]);
    // No file holds these; they come back as the error a spreadsheet shows for them.
    s.setNumber(1, 0, std::numeric_limits<double>::infinity());
    s.setNumber(1, 1, std::nan(""));
    testsupport::TempDir dir;
    const auto again = roundTrip(book, dir);
    for (ColIndex c = 0; c < std::size(values); ++c) {
        const Cell* cell = again->sheet(0).cell(0, c);
        ASSERT_NE(cell, nullptr);
        // memcmp compares the bits, which operator== would not: -0.0 == 0.0 holds, so only this
        // catches a lost sign.
        EXPECT_EQ(std::memcmp(&cell->number, &values[c], sizeof(double)), 0) << values[c];
    }
    for (ColIndex c = 0; c < 2; ++c) {
        ASSERT_EQ(again->sheet(0).cell(1, c)->type, CellType::Error);
        EXPECT_EQ(again->sheet(0).cell(1, c)->error, ErrorCode::Num);
    }
}

TEST(XlsxWriterValues, TextsComeBackAsWritten)
{
    // Whitespace at both ends, control characters, a literal _x0041_ and the noncharacter U+FFFE
    // must all survive, so every escape the writer adds must be undone by the reader.
    const std::string texts[] = {"工资条 \"引号\" <&>", "  两端空格  ", "tab\there\nline", "cr\r\nlf",
                                 std::string("ctrl\0\x01\x1f", 7), "_x0041_ stays", "_x005F_", "x_x", "😀",
                                 "\xEF\xBF\xBE"};
    Workbook book;
    Sheet& s = book.addSheet("S");
    for (ColIndex c = 0; c < std::size(texts); ++c)
        s.setText(0, c, texts[c]);
    // Invalid UTF-8 is the one input not kept: the lone lead byte comes back as U+FFFD.
    s.setText(1, 0, "bad \xC3 byte");
    testsupport::TempDir dir;
    const auto again = roundTrip(book, dir);
    for (ColIndex c = 0; c < std::size(texts); ++c)
        EXPECT_EQ(again->sheet(0).text(*again->sheet(0).cell(0, c)), texts[c]) << c;
    EXPECT_EQ(again->sheet(0).text(*again->sheet(0).cell(1, 0)), "bad \xEF\xBF\xBD byte");
}

TEST(XlsxWriterValues, CellTextLimitIsCountedAsTheFormatCountsIt)
{
    struct Case {
        const char* what;
        std::string text;
        bool fits;
    };
    // The limit is counted in UTF-16 units, not bytes or characters: 12,000 Chinese characters are
    // 36,000 bytes yet fit, 16,383 emoji are 32,766 units so one more letter reaches exactly
    // 32,767, and 16,384 emoji are 32,768 units and fail.
    const Case cases[] = {
        {"12,000 Chinese characters (36,000 bytes)", repeat("工", 12000), true},
        {"32,767 characters", std::string(32767, 'x'), true},
        {"16,383 emoji and one letter (32,767 units)", repeat("😀", 16383) + "x", true},
        {"32,768 characters", std::string(32768, 'x'), false},
        {"16,384 emoji (32,768 units)", repeat("😀", 16384), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh directory per case lets the emptiness check below see only this case's
        // leftovers.
        testsupport::TempDir dir;
        Workbook book;
        // Row 4 and column 1 count from zero, so the message below names the cell B5.
        book.addSheet("工资").setText(4, 1, c.text);
        const std::string path = dir.file("out.xlsx");
        if (c.fits) {
            writeXlsx(book, path);
            const auto again = readWorkbook(path);
            EXPECT_EQ(again->sheet(0).text(*again->sheet(0).cell(4, 1)), c.text);
            continue;
        }
        try {
            writeXlsx(book, path);
            ADD_FAILURE() << "written";
        } catch (const Error& e) {
            // Both failing cases expect the same message: the emoji text is reported as 32,768
            // characters, its UTF-16 count, not as 16,384.
            EXPECT_EQ(std::string(e.what()), path + ": cannot be written (cell B5 of sheet \"工资\" holds 32,768 "
                                               "characters of text; an .xlsx cell holds at most 32,767)");
        }
        // A refused write leaves nothing behind, neither a partial file nor a temporary one.
        EXPECT_TRUE(fs::is_empty(dir.path()));
    }
}

TEST(XlsxWriterValues, ErrorValuesAreErrorCellsOfTheirOwnKind)
{
    Workbook book;
    Sheet& s = book.addSheet("S");
    // Every error code from 0 up to kErrorCodeCount goes in its own column of row 0.
    for (std::size_t i = 0; i < kErrorCodeCount; ++i)
        s.setError(0, ColIndex(i), ErrorCode(i));
    testsupport::TempDir dir;
    const auto again = roundTrip(book, dir);
    for (std::size_t i = 0; i < kErrorCodeCount; ++i) {
        const Cell* c = again->sheet(0).cell(0, ColIndex(i));
        ASSERT_EQ(c->type, CellType::Error);
        EXPECT_EQ(c->error, ErrorCode(i));
        EXPECT_FALSE(c->formula);
    }
    // Each error is a cell of type e with its text as the value, as the #SPILL! check shows; none
    // is written as a formula that would yield it.
    const std::string xml = part(dir.file("out.xlsx"), "xl/worksheets/sheet1.xml");
    EXPECT_EQ(xml.find("<f>"), std::string::npos) << "no error is written as a formula";
    EXPECT_NE(xml.find("t=\"e\"><v>#SPILL!</v>"), std::string::npos);
}

TEST(XlsxWriterValues, EachTextIsStoredOnceInTheSharedStrings)
{
    Workbook book;
    Sheet& s = book.addSheet("S");
    // r runs 0, 3, ..., 2997: 1,000 rounds of three cells give 3,000 references. The varying names
    // take r % 7 over multiples of three, 0, 3, 6, 2, 5, 1, 4, so all seven 员工 texts occur, and
    // with the two headers that makes 9 unique strings.
    for (RowIndex r = 0; r < 3000; r += 3) {
        s.setText(r, 0, "姓名");
        s.setText(r, 1, "实发工资");
        s.setText(r + 1, 0, "员工" + std::to_string(r % 7));
    }
    testsupport::TempDir dir;
    const auto again = roundTrip(book, dir);
    const std::string sst = part(dir.file("out.xlsx"), "xl/sharedStrings.xml");
    EXPECT_NE(sst.find("count=\"3000\" uniqueCount=\"9\""), std::string::npos) << sst.substr(0, 300);
    const std::string sheet = part(dir.file("out.xlsx"), "xl/worksheets/sheet1.xml");
    // No cell may carry its text inline; every text goes through the shared table.
    EXPECT_EQ(sheet.find("inlineStr"), std::string::npos);
    // Row 2997 is the last header row the loop writes.
    EXPECT_EQ(again->sheet(0).text(*again->sheet(0).cell(2997, 1)), "实发工资");
}

TEST(XlsxWriterValues, AWriteFailureIsOneLineNamingTheFileAndKeepsTheOldFile)
{
    testsupport::TempDir dir;
    const std::string path = dir.file("工资条.xlsx");
    // The old content must survive the failed write untouched.
    std::ofstream(path) << "the old file";
    Workbook book;
    Sheet& s = book.addSheet("S");
    // The expected failure needs these 20,000 rows to produce more than the 64 KiB allowed below.
    for (RowIndex r = 0; r < 20000; ++r) {
        s.setText(r, 0, "员工" + std::to_string(r));
        s.setNumber(r, 1, r * 1.25);
    }

    // A file size limit fails the write as a full disk does: the system refuses more bytes.
    struct Limit {
        rlimit old{};
        void (*oldHandler)(int);
        Limit()
        {
            // SIGXFSZ is ignored so that crossing the limit makes the write call fail with EFBIG
            // (File too large) instead of ending the process.
            oldHandler = std::signal(SIGXFSZ, SIG_IGN);
            ::getrlimit(RLIMIT_FSIZE, &old);
            // Only the soft limit is lowered and the hard limit kept, so the destructor may raise
            // it back without privilege.
            rlimit small = old;
            small.rlim_cur = 64 * 1024;
            ::setrlimit(RLIMIT_FSIZE, &small);
        }
        // Restores the old limit and handler; the inner braces below end this object before the
        // checks, so reading the file back and the test's own output are not limited.
        ~Limit()
        {
            ::setrlimit(RLIMIT_FSIZE, &old);
            std::signal(SIGXFSZ, oldHandler);
        }
    };
    std::string message;
    // Stderr is captured to require that the writer reports only through the exception and prints
    // nothing.
    testing::internal::CaptureStderr();
    {
        Limit limit;
        try {
            writeXlsx(book, path);
        } catch (const Error& e) {
            message = e.what();
        }
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The message is the path followed by the system's text for the error, in parentheses, on one
    // line.
    EXPECT_EQ(message, path + ": cannot be written (File too large)");
    std::ifstream old(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "the old file");
    // The directory holds only the old file, so no temporary output is left after the failure.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(XlsxWriterValues, AFormattedEmptyAreaReadsBackAsData)
{
    // 2.5 million equal bordered blanks: written without a reference on each, they would
    // deflate so far that a reader takes the sheet for a zip bomb.
    Workbook book;
    Sheet& s = book.addSheet("S");
    CellStyle boxed;
    boxed.borders.left = {BorderStyle::Thin, kAutoColor};
    // The style is interned in the book's own table; the last check expects the read book to give
    // it the same id.
    const StyleId style = book.styles().intern(boxed);
    for (RowIndex r = 0; r < 10000; ++r) {
        for (ColIndex c = 0; c < 250; ++c)
            s.setEmpty(r, c, style);
    }
    testsupport::TempDir dir;
    const auto again = roundTrip(book, dir);
    // 10,000 rows of 250 cells must come back in full; only the last row and its last cell are
    // checked in detail.
    ASSERT_EQ(again->sheet(0).rows().size(), 10000u);
    EXPECT_EQ(again->sheet(0).rows().back().cells.size(), 250u);
    EXPECT_EQ(again->sheet(0).cell(9999, 249)->style, style);
}
