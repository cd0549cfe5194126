// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/import/formulas.h"
#include "spreadsheet/import/reader.h"
#include "spreadsheet/import/xlsx/xlsxcommon.h"
#include "spreadsheet/model/dump.h"
#include "spreadsheet/model/errortext.h"
#include "tests/support/readertest.h"
#include "tests/support/unprivileged.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

using namespace ss;

namespace {

std::string dataPath(const std::string& rel)
{
    // dataPath("") ends in a slash, and the IsFolder case expects that exact text inside its
    // message.
    return std::string(QELVO_TEST_DATA) + "/" + rel;
}

std::string slurp(const std::string& path)
{
    // A file that cannot be opened gives an empty string rather than an error.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The message of the FileError that reading `path` throws, or a note that none was thrown.
std::string readError(const std::string& path)
{
    try {
        // The result is not kept; only whether and what this throws matters.
        readWorkbook(path);
    } catch (const FileError& e) {
        return e.what();
    } catch (const std::exception& e) {
        // Any other std::exception is turned into a message so that the BadInput checks fail with
        // its text instead of ending the test; exceptions not derived from std::exception still
        // escape.
        return std::string("wrong exception type: ") + e.what();
    }
    // "no error" holds neither the path nor a fault text, so both BadInput checks fail for a file
    // that reads.
    return "no error";
}

} // namespace

TEST(Formulas, RoundingAsSpreadsheetsRound)
{
    // The results are compared with EXPECT_EQ, so each must be the exact double nearest the
    // decimal shown; negative digits round left of the point, as 1234.5678 at -2 gives 1200, Up
    // moves away from zero (-1.001 to -2) and Down toward it (-642.857… to -642.8).
    const struct {
        double value;
        int digits;
        ss::Rounding mode;
        double expected;
    } cases[] = {
        {2.675, 2, ss::Rounding::Nearest, 2.68},   // 2.67499999... in binary, 2.675 to 15 digits
        {174.015, 2, ss::Rounding::Nearest, 174.02},
        {-2.5, 0, ss::Rounding::Nearest, -3},      // halves away from zero
        {1234.5678, -2, ss::Rounding::Nearest, 1200},
        {49.9, -2, ss::Rounding::Nearest, 0},
        {0.123, 5, ss::Rounding::Nearest, 0.123},
        {1.001, 0, ss::Rounding::Up, 2},
        {-1.001, 0, ss::Rounding::Up, -2},
        {3.1, -1, ss::Rounding::Up, 10},
        {-642.857142857143, 1, ss::Rounding::Down, -642.8},
        {1.99999, 2, ss::Rounding::Down, 1.99},
        {0, 2, ss::Rounding::Nearest, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ss::roundDecimal(c.value, c.digits, c.mode), c.expected) << c.value << " " << c.digits;
}

TEST(ReadFailures, AreSaidInChineseFromTheirKindAndFacts)
{
    const std::string bad = dataPath("bad");
    const struct {
        std::string path;
        ErrorKind kind;
        std::string chinese; // the start of the text
    } cases[] = {
        {"/nonexistent/工资.xlsx", ErrorKind::FileNotFound, "找不到文件“/nonexistent/工资.xlsx”"},
        {dataPath(""), ErrorKind::IsFolder, "“" + dataPath("") + "”是一个文件夹"},
        {bad + "/empty.xlsx", ErrorKind::EmptyFile, "文件“" + bad + "/empty.xlsx”是空的"},
        {bad + "/random.xlsx", ErrorKind::NotAWorkbook, "“" + bad + "/random.xlsx”不是工作簿"},
        {bad + "/malformed.xlsx", ErrorKind::Unreadable, "无法读取工作簿“" + bad + "/malformed.xlsx”：文件已损坏"},
        {"/dev/null", ErrorKind::NotRegularFile, "“/dev/null”不是普通文件"},
    };
    // Every path must fail: a read that succeeds is a failure, and only ss::Error is caught, so
    // any other exception fails the test.
    for (const auto& c : cases) {
        try {
            readWorkbook(c.path);
            ADD_FAILURE() << c.path << " was read";
        } catch (const Error& e) {
            EXPECT_EQ(e.kind(), c.kind) << c.path << ": " << e.what();
            // rfind with position 0 is a prefix test: the Chinese text must start with the
            // expected words, and whatever follows may differ.
            EXPECT_EQ(ss::describe(e, platform::Language::Chinese).rfind(c.chinese, 0), 0u)
                << ss::describe(e, platform::Language::Chinese);
            // The English description must be exactly what() gives, so the two paths to an English
            // message cannot drift apart.
            EXPECT_EQ(ss::describe(e, platform::Language::English), e.what());
        }
    }
}

class XlsxFixture : public testing::TestWithParam<const char*> {};

TEST_P(XlsxFixture, DumpMatchesExpectation)
{
    const std::string dir = dataPath(GetParam());
    // Reading goes through readWorkbook, so each fixture is read after detection by content and
    // not by calling the xlsx reader directly.
    readertest::expectDump([](const std::string& path) { return readWorkbook(path); }, GetParam(), "input.xlsx");
    const auto book = readWorkbook(dir + "/input.xlsx");

    // The in-memory entry reads the same bytes to the same model.
    const std::string bytes = slurp(dir + "/input.xlsx");
    // The name given here is a label only; the same bytes must give the same dump as the file did.
    const auto again = readWorkbookFromMemory(bytes.data(), bytes.size(), "memory.xlsx");
    EXPECT_EQ(dumpWorkbook(*again), dumpWorkbook(*book));
}

INSTANTIATE_TEST_SUITE_P(Cases, XlsxFixture, testing::Values("payroll", "values", "handmade", "formulas"));

TEST(XlsxReader, DetectsFormatByContentNotName)
{
    EXPECT_EQ(detectFormat(dataPath("payroll/input.xlsx")), FileFormat::Xlsx);
    EXPECT_EQ(detectFormat(dataPath("handmade/input.xlsx")), FileFormat::Xlsx);
    // A file of random bytes and a zip that is no workbook both carry the .xlsx name yet give
    // Unknown, and a missing file gives Unknown instead of throwing.
    EXPECT_EQ(detectFormat(dataPath("bad/random.xlsx")), FileFormat::Unknown);
    EXPECT_EQ(detectFormat(dataPath("bad/plainzip.xlsx")), FileFormat::Unknown);
    EXPECT_EQ(detectFormat(dataPath("no/such/file.xlsx")), FileFormat::Unknown);
}

struct BadCase {
    const char* file;      // under tests/data, or an absolute path
    const char* fault;     // a part of the message that names the fault
};

class BadInput : public testing::TestWithParam<BadCase> {};

TEST_P(BadInput, GivesFileErrorNamingFileAndFault)
{
    const BadCase& c = GetParam();
    // A leading slash marks a path used as it is, such as /dev/null; any other file is found under
    // the test data.
    const std::string path = c.file[0] == '/' ? c.file : dataPath(c.file);
    const std::string message = readError(path);
    // The message must name both the file and the fault; either missing fails the case.
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_NE(message.find(c.fault), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadInput,
    testing::Values(
        BadCase{"no/such/file.xlsx", "file not found"},
        BadCase{"bad", "is a folder"},
        BadCase{"/dev/null", "not a regular file"},
        BadCase{"bad/empty.xlsx", "the file is empty"},
        BadCase{"bad/random.xlsx", "is not a workbook"},
        BadCase{"bad/truncated.xlsx", "the file is damaged or truncated"},
        BadCase{"bad/plainzip.xlsx", "zip archive but not a workbook"},
        BadCase{"bad/textdoc.ods", "OpenDocument file but not a spreadsheet"},
        BadCase{"bad/noworkbook.xlsx", "without a workbook"},
        BadCase{"bad/nosheets.xlsx", "has no sheets"},
        BadCase{"bad/missingsheet.xlsx", "sheet \"S\" is missing"},
        BadCase{"bad/bigrow.xlsx", "row number \"1048577\" is outside the sheet"},
        BadCase{"bad/bigcol.xlsx", "cell reference \"XFE1\" is not a cell of the sheet"},
        BadCase{"bad/badnumber.xlsx", "cell B2 holds \"12abc\", which is not a number"},
        BadCase{"bad/badshared.xlsx", "refers to shared string 7, but the workbook has 1"},
        BadCase{"bad/malformed.xlsx", "part \"xl/worksheets/sheet1.xml\" at line 4: not well-formed XML"},
        BadCase{"bad/dtd.xlsx", "document type declaration (DTD) is not allowed"},
        BadCase{"bad/bomb.xlsx", "zip bomb"}));

TEST(XlsxReader, UnreadableFileIsNamed)
{
    // A fixed folder under the temporary directory; copying with overwrite lets a run reuse what
    // an earlier run left.
    const auto dir = std::filesystem::temp_directory_path() / "qelvo_xlsx_unreadable";
    std::filesystem::create_directories(dir);
    const auto file = dir / "locked.xlsx";
    std::filesystem::copy_file(dataPath("payroll/input.xlsx"), file,
                               std::filesystem::copy_options::overwrite_existing);
    // With no permissions at all, only an unprivileged process is refused, so the read runs after
    // the folder is handed to such a user; an empty string from handToUnprivileged means the
    // hand-over worked.
    std::filesystem::permissions(file, std::filesystem::perms::none);
    ASSERT_EQ(testsupport::handToUnprivileged(dir), "");
    // The lambda returns an empty string when the message names the file with "permission denied"
    // and the message otherwise, so a mismatch comes back as text to print.
    const std::string problem = testsupport::runUnprivileged([&]() -> std::string {
        const std::string message = readError(file.string());
        if (message.find(file.string() + ": permission denied") == std::string::npos)
            return "message: " + message;
        return {};
    });
    // The folder is removed before the check so that a failing message still leaves nothing
    // behind.
    std::filesystem::remove_all(dir);
    EXPECT_EQ(problem, "");
}

TEST(XlsxReader, DecodesTheFormatsCharacterEscapes)
{
    // An escape is _x, exactly four hex digits and _: _x005F_ is a literal underscore that keeps
    // the following _x000D_ as text, a capital X or a missing final underscore is no escape, the
    // pair D83D DE00 is U+1F600 in four UTF-8 bytes, and a lone high surrogate becomes U+FFFD.
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},
        {"a_x000D_b", "a\rb"},
        {"_x0001__x001F_", "\x01\x1F"},
        {"_x005F_x000D_", "_x000D_"},       // an escaped underscore keeps what follows literal
        {"_x4E2d_", "中"},                  // hex digits in either case
        {"_xD83D__xDE00_", "\xF0\x9F\x98\x80"}, // a surrogate pair is one character
        {"_xD83D_x", "\xEF\xBF\xBDx"},      // a lone surrogate is replaced
        {"_x12_ _x12345_ _X000D_ _x000D", "_x12_ _x12345_ _X000D_ _x000D"}, // not escapes
    };
    for (const auto& [in, want] : cases) {
        std::string text = in;
        // decodeEscapes changes the string in place, so each case works on its own copy.
        ss::xlsx::decodeEscapes(text);
        EXPECT_EQ(text, want) << in;
    }
}
