// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers

// The writer's files opened where a clerk opens them: LibreOffice Calc (converting every sheet to
// CSV, as a clerk saving one would) and openpyxl must read the values the model holds.
#include "spreadsheet/automation/engineapplication.h"
#include "spreadsheet/export/xlsxwriter.h"
#include "spreadsheet/import/reader.h"
#include "tests/support/clientcheck.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <memory>

using namespace ss;

namespace {

// Builds a style that sets nothing but the number format and returns the id that the workbook's
// style table gives it.
StyleId styleWith(Workbook& book, const char* format)
{
    CellStyle s;
    s.numberFormat = format;
    return book.styles().intern(s);
}

// Values the writer has to carry exactly, in one sheet, and a second sheet with gaps.
std::shared_ptr<Workbook> valuesBook()
{
    // Row 0 holds doubles at the edges: a sum with rounding noise, the largest finite value, the
    // smallest subnormal, a negative exponent, a literal past 2^53 and negative zero. Each must
    // come back bit for bit.
    auto book = std::make_shared<Workbook>();
    Sheet& s = book->addSheet("数值");
    const double numbers[] = {0.30000000000000004, 123456789.12345679, 266.83351749999997,
                              1.7976931348623157e308, 5e-324, -2.5e-7, 1e21, 9007199254740993.0, -0.0,
                              5680.5, 1e15, 0.1};
    for (ColIndex c = 0; c < std::size(numbers); ++c)
        s.setNumber(0, c, numbers[c]);
    // Row 1 holds text that the file format has to escape: XML metacharacters, outer blanks, tab,
    // newline, CR, control bytes, text shaped like the _xHHHH_ escapes, an emoji outside the BMP,
    // and CSV separators.
    const char* texts[] = {"工资条 \"引号\" <&>", "  两端空格  ", "tab\there", "line\nbreak",
                           "cr\rhere", "ctrl\x01\x1f", "_x0041_ stays", "_x005F_", "😀 emoji", "a,b;c"};
    for (ColIndex c = 0; c < std::size(texts); ++c)
        s.setText(1, c, texts[c]);
    s.setBoolean(2, 0, true);
    s.setBoolean(2, 1, false);
    // Row 3 gets one column per error code. This relies on the codes running from 0 to
    // kErrorCodeCount - 1.
    for (std::size_t i = 0; i < kErrorCodeCount; ++i)
        s.setError(3, ColIndex(i), ErrorCode(i));
    // 12000 three-byte characters make 36000 bytes of UTF-8 in one cell.
    std::string chinese;
    for (int i = 0; i < 12000; ++i)
        chinese += "工";
    s.setText(4, 2, chinese);
    // Row 5 stays empty. Row 6 holds dates, a date-time and a time beside two number formats, one
    // of them with a colour tag.
    s.setNumber(6, 3, 46356, styleWith(*book, "yyyy-mm-dd"));
    s.setNumber(6, 4, 46356.75, styleWith(*book, "yyyy-mm-dd hh:mm:ss"));
    s.setNumber(6, 5, 0.75, styleWith(*book, "h:mm"));
    s.setNumber(6, 6, 1234.5, styleWith(*book, "#,##0.00"));
    s.setNumber(6, 7, 44904, styleWith(*book, "[Magenta]0.00"));

    // The second sheet is sparse: cells far apart, out to column Z, with empty rows between them.
    Sheet& gaps = book->addSheet("Gaps");
    gaps.setText(2, 3, "D3");
    gaps.setNumber(2, 7, 8);
    gaps.setNumber(9, 0, 1);
    gaps.setNumber(9, 1, 2);
    gaps.setText(9, 25, "Z10");
    return book;
}

// A 1904-system book. The last two formats are not dates, so their serials must not be moved
// between the two systems.
std::shared_ptr<Workbook> dates1904Book()
{
    auto book = std::make_shared<Workbook>();
    book->setDate1904(true);
    Sheet& s = book->addSheet("1904");
    s.setNumber(0, 0, 44894, styleWith(*book, "yyyy-mm-dd"));
    s.setNumber(0, 1, 44894.75, styleWith(*book, "yyyy-mm-dd hh:mm:ss"));
    s.setNumber(0, 2, 0.25, styleWith(*book, "hh:mm:ss"));
    s.setNumber(0, 3, 44894, styleWith(*book, "[Magenta]0.00"));
    s.setNumber(0, 4, 44894, styleWith(*book, "0;[h]:mm"));
    return book;
}

// Strips as the run makes them through the automation interface: the header rows 2 to 3 and
// each employee row of the payroll fixture, a blank row between strips.
std::shared_ptr<Workbook> stripsBook()
{
    // Opens the fixture straight from the reader instead of through a server factory. The loop
    // stops at the first empty cell in column A from A4 down. Strip i puts the header at row 4i +
    // 1 and the employee at row 4i + 3, so for i = 1 that is A5 and A7, with row 8 left blank.
    EngineApplication source;
    source.openWorkbook(std::shared_ptr<Workbook>(readWorkbook(std::string(QELVO_TEST_DATA) + "/payroll/input.xlsx")));
    EngineApplication output;
    output.Workbooks().Add();
    auto sheet = output.Workbooks().Item(1)->Worksheets().Item(1);
    for (int i = 0; !source.Range("A" + std::to_string(4 + i))->valueAsText().empty(); ++i) {
        source.Range("A2:H3")->Copy();
        output.Range("A" + std::to_string(4 * i + 1))->Select();
        sheet->Paste();
        source.Range("A" + std::to_string(4 + i) + ":H" + std::to_string(4 + i))->Copy();
        output.Range("A" + std::to_string(4 * i + 3))->Select();
        sheet->Paste();
    }
    // The workbook that Workbooks().Add() made and that the pastes went into.
    return output.activeWorkbook();
}

// The name gives both the file name and the test's suffix. The make function builds a new workbook
// for each test, so the tests share no state.
struct Case {
    const char* name;
    std::shared_ptr<Workbook> (*make)();
};

std::shared_ptr<Workbook> payrollBook()
{
    return readWorkbook(std::string(QELVO_TEST_DATA) + "/payroll/input.xlsx");
}

// Each case is written and then checked in both clients.
const Case kCases[] = {
    {"values", valuesBook},
    {"dates1904", dates1904Book},
    {"payroll", payrollBook},
    {"strips", stripsBook},
};

class XlsxClients : public testing::TestWithParam<Case> {};

} // namespace

// checkInClient compares what the client reads with the model. A non-zero status fails the test
// and shows the client's output.
TEST_P(XlsxClients, OpenpyxlReadsWhatTheModelHolds)
{
    testsupport::TempDir dir;
    const auto book = GetParam().make();
    const std::string file = dir.file(std::string(GetParam().name) + ".xlsx");
    writeXlsx(*book, file);
    const testsupport::ClientRun run = testsupport::checkInClient("openpyxl", file, *book, dir.path().string());
    EXPECT_EQ(run.status, 0) << run.output;
}

TEST_P(XlsxClients, LibreOfficeReadsWhatTheModelHolds)
{
    // Without soffice the test is skipped locally but fails when the CI variable is set, so a CI
    // run cannot pass without the LibreOffice check.
    if (!testsupport::haveSoffice()) {
        if (std::getenv("CI"))
            FAIL() << "soffice is missing; scripts/setup.sh installs libreoffice-calc-nogui";
        GTEST_SKIP() << "soffice is missing: LibreOffice Calc does not check the writer's files here "
                        "(scripts/setup.sh installs libreoffice-calc-nogui)";
    }
    testsupport::TempDir dir;
    const auto book = GetParam().make();
    const std::string file = dir.file(std::string(GetParam().name) + ".xlsx");
    writeXlsx(*book, file);
    const testsupport::ClientRun run = testsupport::checkInClient("soffice", file, *book, dir.path().string());
    EXPECT_EQ(run.status, 0) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Workbooks, XlsxClients, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });
