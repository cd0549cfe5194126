// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "payslip/columnletters.h"
#include "payslip/strips.h"
#include "tests/support/fakeexcel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAreArray;

namespace {

TEST(ColumnLetters, OneAndTwoLetterColumns)
{
    // Columns count from 1 in base 26 with digits 1 to 26: 27 = 1*26+1 gives AA, 53 = 2*26+1 gives
    // BA, 676 = 25*26+26 gives YZ and 702 = 26*26+26 gives ZZ, the last two-letter column.
    const std::pair<int, const char*> cases[] = {
        {1, "A"},   {2, "B"},   {26, "Z"},   {27, "AA"},  {28, "AB"},  {52, "AZ"},
        {53, "BA"}, {78, "BZ"}, {676, "YZ"}, {677, "ZA"}, {701, "ZY"}, {702, "ZZ"},
    };
    for (const auto& [n, letters] : cases)
        EXPECT_EQ(payslip::getColFromNum(n), letters) << n;
    // Anything outside 1 to 702 throws std::out_of_range, including 0, negatives and both int
    // extremes.
    for (const int n : {0, -1, 703, 1000, INT32_MIN, INT32_MAX})
        EXPECT_THROW(payslip::getColFromNum(n), std::out_of_range) << n;
}

TEST(RowNumbers, StrictWholeNumbers)
{
    // One optional sign followed by ASCII digits, up to 2147483647, is accepted; "+7" reads as 7.
    for (const auto& [text, value] : std::vector<std::pair<std::string, int>>{
             {"1", 1}, {"42", 42}, {"-3", -3}, {"+7", 7}, {"0", 0}, {"2147483647", 2147483647}})
        EXPECT_EQ(payslip::toRowNumber(text, option::HeaderField::StartRow), value) << text;
    // Refused with RunError: surrounding blanks, decimals, exponents, a bare or doubled sign, a
    // value one past the int range and a full-width digit.
    for (const std::string text : {"", " 1", "1 ", "1.0", "abc", "2147483648", "+", "-", "+-1", "1e3", "０"})
        EXPECT_THROW(payslip::toRowNumber(text, option::HeaderField::StartRow), payslip::RunError) << text;
}

TEST(ProgressLine, ExactText)
{
    EXPECT_EQ(payslip::progressLine(3, 25), "处理进度： 3 / 25 ");
}

const option::HeaderTexts kRunDefaults = option::defaultHeaderTexts(option::Reader::Run);

// One run against the recording server.
struct Outcome {
    std::vector<std::string> log;
    // Each observer call appends one entry, so the order of reading settings, the start and each
    // strip can be checked.
    std::vector<std::string> events; // what the front end was told
    std::string error;               // empty on success
    payslip::RunResult result;
};

Outcome run(fake::World& world, const option::HeaderTexts& texts, bool countOnly = false)
{
    Outcome out;
    payslip::RunObserver observer;
    // Settings are read through the observer, so the events show exactly when in the run they were
    // taken.
    observer.readSettings = [&] {
        out.events.push_back("settings");
        return texts;
    };
    observer.progressStart = [&](std::int64_t n) { out.events.push_back("start " + std::to_string(n)); };
    observer.stripDone = [&](std::int64_t i, std::int64_t n) { out.events.push_back(payslip::progressLine(i, n)); };
    try {
        // The path keeps its surrounding blanks all the way to Open in the log, so the run passes
        // it on untouched.
        out.result = payslip::makeStrips(fake::servers(world), " /data/工资 表.xlsx ", observer, countOnly);
    } catch (const std::exception& e) {
        out.error = e.what();
    }
    // Moved out after the try, so a failed run still hands back what it did before failing.
    out.log = std::move(world.log);
    return out;
}

fake::World withEmployees(const std::string& col, int firstRow, int count)
{
    // Fills count cells of one column from firstRow down and leaves the next cell empty, which is
    // where the count stops.
    fake::World w;
    for (int i = 0; i < count; ++i)
        w.values[col + std::to_string(firstRow + i)] = "emp" + std::to_string(i);
    return w;
}

TEST(PayslipRun, DefaultSettingsWorkedExample)
{
    // Defaults give header A1:Z1 and employees from A2. The count reads A2 to A5 and stops at the
    // empty A5. Instance 1 is the source workbook and instance 2 the new output.
    fake::World world = withEmployees("A", 2, 3);
    world.widths["A"] = 12.5;
    const Outcome o = run(world, kRunDefaults);
    ASSERT_EQ(o.error, "");
    std::vector<std::string> expected = {
        "1:create", "1:Open( /data/工资 表.xlsx )",
        "1:Range(A2).Value", "1:Range(A3).Value", "1:Range(A4).Value", "1:Range(A5).Value",
        "2:create", "2:Add", "2:Workbooks(1)", "2:Worksheets.Item(1)",
    };
    // Row 1 widths of A to Z are copied one column at a time. A keeps its 12.5, and 8.43 is what
    // the recording server reports for a column not set.
    for (char c = 'A'; c <= 'Z'; ++c) {
        const std::string l(1, c);
        expected.push_back("1:Range(" + l + "1).ColumnWidth");
        expected.push_back("2:Range(" + l + "1).ColumnWidth=" + (c == 'A' ? "12.5" : "8.43"));
    }
    // Pitch 3 is one header row, one employee row and one blank row. Employee k (from 0) gets the
    // header at row 3k+1 and source row k+2 at row 3k+2: the third employee's A4:Z4 lands at A8.
    const char* strips[][4] = {
        {"A1:Z1", "A1", "A2:Z2", "A2"},
        {"A1:Z1", "A4", "A3:Z3", "A5"},
        {"A1:Z1", "A7", "A4:Z4", "A8"},
    };
    for (const auto& s : strips) {
        expected.insert(expected.end(), {std::string("1:Range(") + s[0] + ").Copy", std::string("2:Range(") + s[1] + ").Select",
                                         "2:Paste", std::string("1:Range(") + s[2] + ").Copy",
                                         std::string("2:Range(") + s[3] + ").Select", "2:Paste"});
    }
    // The source is closed with alerts off and quit before the output is made visible.
    expected.insert(expected.end(), {"1:DisplayAlerts=false", "1:Close", "1:Quit", "2:Visible=true"});
    EXPECT_THAT(o.log, ElementsAreArray(expected));
    EXPECT_THAT(o.events, ElementsAreArray({"settings", "start 3", "处理进度： 1 / 3 ", "处理进度： 2 / 3 ",
                                            "处理进度： 3 / 3 "}));
    EXPECT_EQ(o.result.layout.headerAddress(), "A1:Z1");
    // Only a successful full run hands back the output instance, which stays open for the caller.
    EXPECT_NE(o.result.output, nullptr) << "the visible output instance is the caller's";
}

// The copies and pastes of a successful run, as (copied block, destination cell) pairs.
std::vector<std::pair<std::string, std::string>> pastes(const std::vector<std::string>& log)
{
    // Pairs each Select on the output with the block last copied from the source. The prefix
    // "1:Range(" is 8 characters and ").Copy" is 6, so "1:Range(A1:Z1).Copy" yields "A1:Z1".
    std::vector<std::pair<std::string, std::string>> r;
    std::string copied;
    for (const std::string& op : log) {
        if (op.rfind("1:Range(", 0) == 0 && op.ends_with(").Copy"))
            copied = op.substr(8, op.size() - 8 - 6);
        else if (op.rfind("2:Range(", 0) == 0 && op.ends_with(").Select"))
            r.emplace_back(copied, op.substr(8, op.size() - 8 - 8));
    }
    return r;
}

// Collects the address of each column width set on the output, such as "A1".
std::vector<std::string> widthsSet(const std::vector<std::string>& log)
{
    std::vector<std::string> r;
    for (const std::string& op : log)
        if (op.rfind("2:Range(", 0) == 0 && op.find(").ColumnWidth=") != std::string::npos)
            r.push_back(op.substr(8, op.find(')') - 8));
    return r;
}

TEST(PayslipRun, StripLayouts)
{
    using P = std::vector<std::pair<std::string, std::string>>;
    // Strips on the output start at row 1 whatever header rows the source uses, and columns keep
    // their letters. Two header rows give pitch 4 (A1, A3, then A5, A7); three give pitch 5.
    // Employees are counted from the row after the header. Widths are copied only for columns of
    // the range that lie in A to Z.
    const struct {
        const char* what;
        option::HeaderTexts texts;
        fake::World world;
        P expected;
        std::vector<std::string> widths;
    } cases[] = {
        {"title row above a two-row header", {"2", "3", "A", "H"}, withEmployees("A", 4, 2),
         {{"A2:H3", "A1"}, {"A4:H4", "A3"}, {"A2:H3", "A5"}, {"A5:H5", "A7"}},
         {"A1", "B1", "C1", "D1", "E1", "F1", "G1", "H1"}},
        {"three header rows", {"1", "3", "B", "D"}, withEmployees("B", 4, 3),
         {{"B1:D3", "B1"}, {"B4:D4", "B4"}, {"B1:D3", "B6"}, {"B5:D5", "B9"}, {"B1:D3", "B11"}, {"B6:D6", "B14"}},
         {"B1", "C1", "D1"}},
        {"two-letter end column copies A only", {"1", "1", "A", "AB"}, withEmployees("A", 2, 1),
         {{"A1:AB1", "A1"}, {"A2:AB2", "A2"}}, {"A1"}},
        {"D to AB copies no width", {"1", "1", "D", "AB"}, withEmployees("D", 2, 1),
         {{"D1:AB1", "D1"}, {"D2:AB2", "D2"}}, {}},
        {"lower-case columns are taken in upper case", {"1", "1", "b", "c"}, withEmployees("B", 2, 1),
         {{"B1:C1", "B1"}, {"B2:C2", "B2"}}, {"B1", "C1"}},
        {"a merge inside the header block, or reaching out of it from inside, is fine", {"2", "3", "A", "C"},
         [] {
             fake::World w = withEmployees("A", 4, 1);
             w.merges = {{"A2", "A2:A3"}, {"A3", "A2:A3"}, {"C3", "C3:C9"}};
             return w;
         }(),
         {{"A2:C3", "A1"}, {"A4:C4", "A3"}}, {"A1", "B1", "C1"}},
    };
    // Taken by copy because run needs a mutable World and moves its log out.
    for (auto c : cases) {
        const Outcome o = run(c.world, c.texts);
        ASSERT_EQ(o.error, "") << c.what;
        EXPECT_EQ(pastes(o.log), c.expected) << c.what;
        EXPECT_EQ(widthsSet(o.log), c.widths) << c.what;
        EXPECT_EQ(o.log.back(), "2:Visible=true") << c.what;
    }
}

TEST(PayslipRun, CountEndsAtTheFirstEmptyCellAndBlanksCount)
{
    // A3, which holds only blanks, still counts. The empty A5 ends the count, so A6 is never read.
    // The third employee, row A4, is pasted at 3*2+2 = A8.
    fake::World world;
    world.values = {{"A2", "1001"}, {"A3", "  "}, {"A4", "1003"}, {"A6", "1005"}};
    const Outcome o = run(world, kRunDefaults);
    ASSERT_EQ(o.error, "");
    EXPECT_EQ(o.result.employees, 3);
    EXPECT_EQ(o.result.countEndedAt, "A5");
    EXPECT_EQ(pastes(o.log).back(), (std::pair<std::string, std::string>{"A4:Z4", "A8"}));
}

TEST(PayslipRun, NoEmployeesStillCopiesWidthsAndShowsTheEmptyOutput)
{
    fake::World world;
    // With no employees, widths are still copied and the empty output is shown, but no progress
    // line is reported.
    const Outcome o = run(world, {"1", "1", "A", "C"});
    ASSERT_EQ(o.error, "");
    EXPECT_EQ(o.result.employees, 0);
    EXPECT_TRUE(pastes(o.log).empty());
    EXPECT_EQ(widthsSet(o.log), (std::vector<std::string>{"A1", "B1", "C1"}));
    EXPECT_THAT(o.events, ElementsAreArray({"settings", "start 0"}));
    EXPECT_THAT(std::vector<std::string>(o.log.end() - 4, o.log.end()),
                ElementsAreArray({"1:DisplayAlerts=false", "1:Close", "1:Quit", "2:Visible=true"}));
}

TEST(PayslipRun, FailuresQuitWhatWasStartedInOrder)
{
    // After any failure, each started instance is quit in the order it started, source first.
    // Settings faults quit only the source, because they are found before the output starts. A
    // failed show quits the source a second time after its normal close, then the output.
    const struct {
        const char* what;
        option::HeaderTexts texts;
        std::set<std::string> failOn;
        std::string errorHas;
        std::vector<std::string> tail; // the log's last entries
        std::vector<std::string> events;
    } cases[] = {
        {"the server cannot start", kRunDefaults, {"create1"}, "cannot start", {"1:create"}, {}},
        {"the workbook cannot be opened", kRunDefaults, {"Open( /data/工资 表.xlsx )"}, "fake failure",
         {"1:Open( /data/工资 表.xlsx )", "1:Quit"}, {}},
        {"a setting that cannot make right strips fails after the open and quits only the source",
         {"x", "1", "A", "Z"}, {}, "StartTitleRow \"x\" is not a whole number",
         {"1:Open( /data/工资 表.xlsx )", "1:Quit"}, {"settings"}},
        {"an empty end column fails before the output starts", {"1", "1", "A", ""}, {}, "EndTitleCol is empty",
         {"1:Open( /data/工资 表.xlsx )", "1:Quit"}, {"settings"}},
        {"a paste fails half-way", kRunDefaults, {"Paste"}, "fake failure", {"2:Paste", "1:Quit", "2:Quit"}, {"settings", "start 2"}},
        {"showing the output fails", kRunDefaults, {"Visible=true"}, "fake failure",
         {"1:Quit", "2:Visible=true", "1:Quit", "2:Quit"}, {"settings", "start 2", "处理进度： 1 / 2 ", "处理进度： 2 / 2 "}},
    };
    for (const auto& c : cases) {
        fake::World world = withEmployees("A", 2, 2);
        world.failOn = c.failOn;
        const Outcome o = run(world, c.texts);
        EXPECT_NE(o.error.find(c.errorHas), std::string::npos) << c.what << ": " << o.error;
        ASSERT_GE(o.log.size(), c.tail.size()) << c.what;
        // Only the last entries are compared, since what comes before depends on how far the run
        // got.
        EXPECT_EQ(std::vector<std::string>(o.log.end() - long(c.tail.size()), o.log.end()), c.tail) << c.what;
        EXPECT_EQ(o.events, c.events) << c.what;
        EXPECT_EQ(std::count(o.log.begin(), o.log.end(), "2:Visible=true"), c.failOn.count("Visible=true") ? 1 : 0);
        // DisplayAlerts=false is logged only when the run reaches its closing steps, which here
        // happens only in the case where showing the output fails.
        EXPECT_EQ(std::count(o.log.begin(), o.log.end(), "1:DisplayAlerts=false"),
                  c.failOn.count("Visible=true") ? 1 : 0) << "no DisplayAlerts on the failure path";
    }
}

TEST(HeaderCheck, SettingsThatCannotMakeRightStripsAreRefused)
{
    // Rows must be whole numbers from 1 to 1048576 with the end not before the start. Columns must
    // be one to three letters from A to XFD, in either case, with no blanks, digits or '$'. When
    // rows and columns are both reversed, the row fault is reported.
    const struct {
        option::HeaderTexts texts;
        const char* chinese; // empty: accepted
        const char* english;
    } cases[] = {
        {{"2", "3", "A", "H"}, "", ""},
        {{"1", "1048576", "a", "xfd"}, "", ""},
        {{"0", "1", "A", "H"}, "起始标题行“0”不是工作表的行（1 到 1048576）", "StartTitleRow \"0\" is not a row of the sheet"},
        {{"-2", "1", "A", "H"}, "起始标题行“-2”不是工作表的行", "StartTitleRow \"-2\" is not a row"},
        {{"1", "1048577", "A", "H"}, "结束标题行“1048577”不是工作表的行", "EndTitleRow \"1048577\" is not a row"},
        {{"two", "3", "A", "H"}, "起始标题行“two”不是整数", "StartTitleRow \"two\" is not a whole number"},
        {{"1", "", "A", "H"}, "结束标题行“”不是整数", "EndTitleRow \"\" is not a whole number"},
        {{"2", "1", "A", "H"}, "结束标题行“1”在起始标题行“2”之前", "EndTitleRow \"1\" comes before StartTitleRow \"2\""},
        {{"1", "3", "1", "H"}, "起始标题列“1”不是列字母（A 到 XFD）", "StartTitleCol \"1\" is not a column"},
        {{"1", "3", "A1", "H3"}, "起始标题列“A1”不是列字母", "StartTitleCol \"A1\" is not a column"},
        {{"1", "3", "A ", "H"}, "起始标题列“A ”不是列字母", "StartTitleCol \"A \" is not a column"},
        {{"1", "3", "$A", "H"}, "起始标题列“$A”不是列字母", "StartTitleCol \"$A\""},
        {{"1", "3", "A", "XFE"}, "结束标题列“XFE”不是列字母", "EndTitleCol \"XFE\" is not a column"},
        {{"1", "3", "A", "ABCD"}, "结束标题列“ABCD”不是列字母", "EndTitleCol \"ABCD\""},
        {{"1", "3", "", "H"}, "起始标题列为空", "StartTitleCol is empty"},
        {{"1", "3", "A", ""}, "结束标题列为空", "EndTitleCol is empty"},
        {{"1", "3", "H", "A"}, "结束标题列“A”在起始标题列“H”之前", "EndTitleCol \"A\" comes before StartTitleCol \"H\""},
        {{"2", "1", "H", "A"}, "结束标题行“1”在起始标题行“2”之前", "EndTitleRow"}, // the first fault in file order
    };
    for (const auto& c : cases) {
        const std::string what = c.texts.startRow + ":" + c.texts.endRow + " " + c.texts.startCol + ":" + c.texts.endCol;
        try {
            const payslip::StripLayout layout = payslip::checkHeaderTexts(c.texts);
            EXPECT_STREQ(c.chinese, "") << what << " was accepted";
            // An accepted layout always names its columns in upper case.
            EXPECT_EQ(layout.headerAddress().find_first_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos);
        } catch (const payslip::RunError& e) {
            // The Chinese text must begin with the expected prefix, while the English expectation
            // only has to appear somewhere in what().
            EXPECT_EQ(payslip::describe(e, platform::Language::Chinese).rfind(c.chinese, 0), 0u)
                << what << ": " << payslip::describe(e, platform::Language::Chinese);
            EXPECT_NE(std::string(e.what()).find(c.english), std::string::npos) << what << ": " << e.what();
            EXPECT_EQ(payslip::describe(e, platform::Language::English), e.what());
        }
    }
    // The largest accepted block covers the whole sheet.
    EXPECT_EQ(payslip::checkHeaderTexts({"1", "1048576", "a", "xfd"}).headerAddress(), "A1:XFD1048576");
}

TEST(PayslipRun, AHeaderBlockCuttingAMergeFromOutsideIsRefusedBeforeTheOutput)
{
    // Merges reach into the header rows from row 1, above them. This is checked with only the
    // source started and before any employee cell is read.
    fake::World world = withEmployees("A", 4, 2);
    // A title merged over A1:H3 reaches into header rows 2:3 from row 1.
    for (const char* cell : {"A2", "B2", "H2", "A3", "H3"})
        world.merges[cell] = "A1:H3";
    const Outcome o = run(world, {"2", "3", "A", "H"}, true);
    EXPECT_EQ(o.error, "the header block A2:H3 cuts through the merged cells A1:H3 (a copy takes a merged area "
                       "whole or not at all): change the header rows or columns");
    EXPECT_EQ(world.instances, 1);
    EXPECT_EQ(o.log.back(), "1:Quit");
    // The count had not started.
    EXPECT_EQ(std::count_if(o.log.begin(), o.log.end(), [](const std::string& op) { return op.ends_with(".Value"); }), 0);
}

TEST(PayslipRun, TheCountStopsAtTheSheetsLastRowAndStripsMustFit)
{
    // Pitch 3 puts employee n's row at 3n-1. 349525 employees end at row 1048574, but 349526 would
    // need row 1048577. Filled to the end, the count stops at the sheet's last row with 1048575
    // employees.
    const struct {
        const char* what;
        std::int64_t filledTo; // column A is filled from row 2 down to here
        std::string error;
    } cases[] = {
        {"as many as fit", 1 + 349525, ""},
        {"one more than fits", 1 + 349526, "the strips of 349526 employees would pass the sheet's last row (1048576): at most 349525 fit"},
        {"filled to the sheet's end", 1048576, "the strips of 1048575 employees would pass the sheet's last row (1048576): at most 349525 fit"},
    };
    for (const auto& c : cases) {
        fake::World world;
        // The row number is read after the single column letter, so this rule only serves column-A
        // addresses.
        world.valueRule = [&c](const std::string& address) {
            return std::stoll(address.substr(1)) <= c.filledTo ? std::string("x") : std::string();
        };
        const Outcome o = run(world, kRunDefaults, true);
        EXPECT_EQ(o.error, c.error) << c.what;
        if (c.error.empty()) {
            EXPECT_EQ(o.result.employees, c.filledTo - 1) << c.what;
            EXPECT_EQ(o.result.countEndedAt, "A" + std::to_string(c.filledTo + 1)) << c.what;
        }
    }
}

TEST(PayslipRun, AFactoryThatMakesNoServerFailsTheRun)
{
    // A factory returning no server and an empty factory both make makeStrips throw ss::Error.
    const payslip::RunObserver observer;
    const ss::ServerFactory none = [](const std::string&) { return std::unique_ptr<ss::ExcelApplication>(); };
    for (const ss::ServerFactory& factory : {none, ss::ServerFactory()})
        EXPECT_THROW(payslip::makeStrips(factory, "/data/x.xlsx", observer), ss::Error);
}

TEST(PayslipRun, CountOnlyStopsBeforeTheOutput)
{
    // Two header rows give pitch 2+1+1 = 4. Counting only quits the source and never starts the
    // output, so no output is returned.
    fake::World world = withEmployees("B", 4, 5);
    const Outcome o = run(world, {"2", "3", "B", "H"}, true);
    ASSERT_EQ(o.error, "");
    EXPECT_EQ(o.result.employees, 5);
    EXPECT_EQ(o.result.layout.headerAddress(), "B2:H3");
    EXPECT_EQ(o.result.layout.pitch(), 4);
    EXPECT_EQ(world.instances, 1);
    EXPECT_EQ(o.result.output, nullptr);
    EXPECT_EQ(o.log.back(), "1:Quit");
}

} // namespace
