// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/export/xlsxwriter.h"
#include "spreadsheet/import/reader.h"
#include "spreadsheet/model/dump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>

using namespace ss;
namespace fs = std::filesystem;

namespace {

// A folder of its own for each test, removed afterwards.
class TempDir {
public:
    // The path joins the process id and the test name, so tests running at the same time never
    // share a folder.
    TempDir()
    {
        // A parameterised test's name holds a "/" ("Name/0"): as a path that made a folder
        // inside a folder, and only the inner one was removed.
        std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        m_path = fs::temp_directory_path() / ("qelvo_xlsxwriter_" + std::to_string(::getpid()) + "_" + name);
        // Clears anything left behind by an earlier run that had the same process id before
        // creating the folder again.
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    ~TempDir() { fs::remove_all(m_path); }
    std::string file(const std::string& name) const { return (m_path / name).string(); }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

// Always writes to out.xlsx in the folder, so a second call in the same test overwrites the first
// file.
std::unique_ptr<Workbook> roundTrip(const Workbook& book, const TempDir& dir)
{
    const std::string path = dir.file("out.xlsx");
    writeXlsx(book, path);
    return readWorkbook(path);
}

// What a round trip cannot keep by design: formula marks (the file holds plain values) and
// formula cells without a cached value.
std::string withoutFormulas(std::string dump)
{
    // Lines of formula cells with no value are dropped first. Only then is the " formula" mark
    // taken off the remaining lines; in the other order the first pattern would no longer match.
    dump = std::regex_replace(dump, std::regex("\n  [A-Z]+[0-9]+ empty formula font=[^\n]*"), "");
    return std::regex_replace(dump, std::regex(" formula"), "");
}

// Compares two dumps line by line, so that a failure shows the lines that differ.
void expectSameDump(const std::string& got, const std::string& want)
{
    // Splits on '\n'. A trailing newline adds no empty line, so "a\nb\n" gives {"a", "b"}, and a
    // last line without a newline is still kept.
    auto lines = [](const std::string& text) {
        std::vector<std::string> out;
        std::size_t start = 0;
        while (start < text.size()) {
            const auto end = text.find('\n', start);
            out.push_back(text.substr(start, end - start));
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        return out;
    };
    const auto g = lines(got);
    const auto w = lines(want);
    for (std::size_t i = 0; i < std::max(g.size(), w.size()); ++i) {
        const std::string gl = i < g.size() ? g[i] : "<none>";
        const std::string wl = i < w.size() ? w[i] : "<none>";
        if (gl != wl) {
            ADD_FAILURE() << "first difference at line " << i + 1 << "\n got: " << gl << "\nwant: " << wl;
            return;
        }
    }
}

} // namespace

// The parameter is a fixture folder under the test data, and its input.xlsx is round-tripped.
class WriterFixture : public testing::TestWithParam<const char*> {};

TEST_P(WriterFixture, ReadingOurOutputGivesTheSameModel)
{
    TempDir dir;
    const auto book = readWorkbook(std::string(QELVO_TEST_DATA) + "/" + GetParam() + "/input.xlsx");
    const auto again = roundTrip(*book, dir);
    expectSameDump(dumpWorkbook(*again), withoutFormulas(dumpWorkbook(*book)));
}

INSTANTIATE_TEST_SUITE_P(Cases, WriterFixture, testing::Values("payroll", "values"));

// Every style goes on its own row in column A, because put advances r. The book has a non-default
// default font and its second sheet active, and both must survive the round trip.
TEST(XlsxWriter, CarriesEveryStyleProperty)
{
    Workbook book;
    CellStyle def;
    def.font.name = "宋体";
    book.styles().setDefault(def);
    Sheet& first = book.addSheet("first");
    Sheet& s = book.addSheet("全部样式");
    book.setActiveSheet(1);
    s.setDefaultRowHeight(18);

    RowIndex r = 0;
    // Interning each style gives the cell the id that the writer must map back to the same
    // properties.
    auto put = [&](const CellStyle& st) { s.setText(r++, 0, "x", book.styles().intern(st)); };

    for (Underline u : {Underline::Single, Underline::Double, Underline::SingleAccounting,
                        Underline::DoubleAccounting}) {
        CellStyle st = def;
        st.font = {"Arial", 9.5, true, true, true, u, rgb(0, 0, 0)};
        put(st);
    }
    // The loops cast every integer from 1 to the last enumerator, so they rely on the enum values
    // being contiguous.
    for (int p = 1; p <= int(FillPattern::Gray0625); ++p) {
        CellStyle st = def;
        // Odd patterns get an explicit second colour and even ones the automatic colour, so both
        // forms are written.
        st.fill = {FillPattern(p), rgb(0x12, 0x34, 0x56), p % 2 ? rgb(0xAB, 0xCD, 0xEF) : kAutoColor};
        put(st);
    }
    for (int b = 1; b <= int(BorderStyle::SlantDashDot); ++b) {
        CellStyle st = def;
        st.borders = {{BorderStyle(b), rgb(255, 0, 0)}, {BorderStyle(b), kAutoColor},
                      {BorderStyle::Thin, rgb(0, 0, 255)}, {BorderStyle::Double, rgb(0, 128, 0)}};
        put(st);
    }
    for (int h = 0; h <= int(HAlign::Distributed); ++h) {
        for (int v = 0; v <= int(VAlign::Distributed); ++v) {
            CellStyle st = def;
            st.alignment = {HAlign(h), VAlign(v), h % 2 == 0, 0};
            put(st);
        }
    }
    CellStyle indented = def;
    indented.alignment = {HAlign::Right, VAlign::Top, false, 3};
    put(indented);
    for (const char* code : {"0", "0.00", "#,##0.00", "mm-dd-yy", "yyyy\"年\"m\"月\"d\"日\"", "@",
                             "[Red]#,##0.00;-#,##0.00", "0.00%"}) {
        CellStyle st = def;
        st.numberFormat = code;
        put(st);
    }

    // Values of every type, a styled blank, Chinese text.
    s.setNumber(0, 2, -0.1);
    s.setBoolean(0, 3, false);
    s.setError(0, 4, ErrorCode::NA);
    s.setError(0, 5, ErrorCode::Div0, book.styles().intern(indented));
    s.setText(0, 6, "工资条 \"引号\" <&>");
    s.setEmpty(1, 2, book.styles().intern(indented));

    // Widths, column styles, heights, hidden rows and columns.
    s.setColumnWidth(0, 20);
    // Width 0 makes a hidden column, while columns 5 and 6 have the same width so that they could
    // share one entry.
    s.setColumnWidth(1, 0);
    s.setColumnWidth(5, 11);
    s.setColumnWidth(6, 11);
    s.setColumnStyle(6, book.styles().intern(indented));
    s.setColumnStyle(9, book.styles().intern(indented));
    s.setRowHeight(2, 30);
    // Row 200 has a height but no cells, and row 3 is hidden without cells either.
    s.setRowHeight(200, 5.25);
    s.rowForWrite(3).hidden = true;

    // Merges: one holding styled cells, one ending on a row without cells, one below all rows.
    s.addMerge({0, 2, 1, 3});
    s.addMerge({4, 1, 150, 1});
    s.addMerge({300, 0, 301, 4});

    PrintSetup& p = s.printSetup();
    p.landscape = true;
    p.paperSize = 9;
    p.fitToWidth = true;
    p.marginLeft = 0.3;
    p.marginRight = 0.4;
    p.marginTop = 0.5;
    p.marginBottom = 0.6;
    p.rowBreaks = {5, 10, 15};
    first.setText(0, 0, "说明");

    TempDir dir;
    const auto again = roundTrip(book, dir);
    // No formulas are involved here, so the dump must match the model exactly.
    expectSameDump(dumpWorkbook(*again), dumpWorkbook(book));
}

// The writer replaces characters that sheet names cannot hold with "_" and cuts names to 31
// characters. "A_B_C" clashes with "a_b_c" regardless of case and becomes "A_B_C (2)". A name of
// just "'" becomes Sheet plus its position, which gives Sheet3.
TEST(XlsxWriter, MakesSheetNamesValidAndUnique)
{
    Workbook book;
    book.addSheet("a/b:c");
    book.addSheet("A_B_C");
    book.addSheet("'");
    book.addSheet(std::string(40, 'x'));
    TempDir dir;
    const auto again = roundTrip(book, dir);
    ASSERT_EQ(again->sheetCount(), 4u);
    EXPECT_EQ(again->sheet(0).name(), "a_b_c");
    EXPECT_EQ(again->sheet(1).name(), "A_B_C (2)");
    EXPECT_EQ(again->sheet(2).name(), "Sheet3");
    EXPECT_EQ(again->sheet(3).name(), std::string(31, 'x'));
}

TEST(XlsxWriter, A1904WorkbookKeepsItsDateSystemAndEveryNumber)
{
    // Saving used to move the numbers of every format taken for a date by 1,462 days, and took
    // plain numbers in "[Magenta]0.00" and "0;[h]:mm" for dates too.
    Workbook book;
    // The same serial goes under date, time, non-date and General formats, and every one must come
    // back unchanged.
    book.setDate1904(true);
    Sheet& s = book.addSheet("S");
    const char* formats[] = {"yyyy-mm-dd", "h:mm", "[Magenta]0.00", "0;[h]:mm", "General"};
    for (ColIndex c = 0; c < std::size(formats); ++c) {
        CellStyle st;
        st.numberFormat = formats[c];
        s.setNumber(0, c, 44894.75, book.styles().intern(st)); // 2026-11-30 18:00 counted from 1904
    }
    TempDir dir;
    const auto again = roundTrip(book, dir);
    EXPECT_TRUE(again->date1904());
    for (ColIndex c = 0; c < std::size(formats); ++c)
        EXPECT_EQ(again->sheet(0).cell(0, c)->number, 44894.75) << formats[c];
}

// 40000 characters are more than a cell can hold, so writing fails. The message must name the path
// and cell A1, and the folder must be left empty.
TEST(XlsxWriter, FailuresNameThePathAndLeaveNothingBehind)
{
    TempDir dir;
    Workbook book;
    book.addSheet("S").setText(0, 0, std::string(40000, 'x'));
    const std::string path = dir.file("long.xlsx");
    try {
        writeXlsx(book, path);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find(path + ": cannot be written (cell A1"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(fs::is_empty(dir.path())); // no partial file, no temporary file

    Workbook ok;
    ok.addSheet("S");
    // A path whose parent folder is missing and a path that is a folder must both fail with the
    // path in the message.
    for (const std::string& bad : {dir.file("missing/folder/out.xlsx"), dir.path().string()}) {
        try {
            writeXlsx(ok, bad);
            ADD_FAILURE() << "no error for " << bad;
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(bad + ": cannot be written"), std::string::npos) << e.what();
        }
    }
}

// The second write must replace the file whole, not merge with it. Afterwards the folder holds
// exactly one entry, with no temporary file left.
TEST(XlsxWriter, ReplacesAnExistingFileWhole)
{
    TempDir dir;
    const std::string path = dir.file("out.xlsx");
    Workbook a;
    a.addSheet("A").setNumber(0, 0, 1);
    writeXlsx(a, path);
    Workbook b;
    b.addSheet("B").setNumber(5, 5, 2);
    writeXlsx(b, path);
    EXPECT_EQ(dumpWorkbook(*readWorkbook(path)), dumpWorkbook(b));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}
