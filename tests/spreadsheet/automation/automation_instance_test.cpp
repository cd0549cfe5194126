// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/automation/clipboard.h"
#include "spreadsheet/automation/engineapplication.h"
#include "spreadsheet/model/workbook.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

using namespace ss;

namespace {

// Builds a workbook whose second sheet is active, so a Range that reads "on second" shows the
// active sheet is used and not the first. Its A2 holds two spaces, to show whitespace text comes
// back as it is. Its column B (index 1) has width 20.5.
std::shared_ptr<Workbook> twoSheets()
{
    auto book = std::make_shared<Workbook>();
    Sheet& first = book->addSheet("First");
    first.setText(0, 0, "on first");
    Sheet& second = book->addSheet("Second");
    second.setText(0, 0, "on second");
    second.setText(1, 0, "  ");
    second.setColumnWidth(1, 20.5);
    book->setActiveSheet(1);
    return book;
}

// Runs f and returns the message of the first Error it throws, or "<no error>" if it returns
// normally. Exceptions not derived from Error are not caught here and fail the test.
template<typename F>
std::string errorOf(F&& f)
{
    try {
        f();
    } catch (const Error& e) {
        return e.what();
    }
    return "<no error>";
}

} // namespace

TEST(AutomationInstance, FactoryMakesSeparateInstancesAndRefusesOtherProgIds)
{
    std::vector<std::shared_ptr<Workbook>> shown;
    // Both instances share this callback, so each setVisible(true) below appends that instance's
    // own workbook. shown[0] differing from shown[1] proves the instances are separate.
    const ServerFactory createServer = engineServers([&](std::shared_ptr<Workbook> book) { shown.push_back(book); });
    auto a = createServer("Excel.Application");
    // The lower-case ProgID is accepted too, so the factory's name lookup ignores case.
    auto b = createServer("excel.application");
    ASSERT_NE(dynamic_cast<EngineApplication*>(a.get()), nullptr);
    a->Workbooks().Add();
    // b has no workbook of its own: a's is not visible to it.
    EXPECT_THROW(b->Range("A1"), Error);
    EXPECT_EQ(a->Range("A1")->valueAsText(), "");
    EXPECT_EQ(errorOf([&] { createServer("Word.Application"); }),
              "no automation server is registered as \"Word.Application\"");
    // Every instance of the factory shows through what the factory was given.
    b->Workbooks().Add();
    a->setVisible(true);
    b->setVisible(true);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0], shown[1]);
}

TEST(AutomationInstance, RangeAddressesTheActiveSheetOfTheActiveWorkbook)
{
    EngineApplication app;
    // With no workbook open, the error message names the address that was asked for.
    EXPECT_EQ(errorOf([&] { app.Range("A1"); }), "no workbook is open to find A1 in");
    app.openWorkbook(twoSheets());
    EXPECT_EQ(app.Range("A1")->valueAsText(), "on second");
    EXPECT_EQ(app.Range("a2")->valueAsText(), "  ");
    EXPECT_EQ(app.Range("A3")->valueAsText(), "");
    // Rows count from 1, so A0 is no address at all and raises the narrower AddressError.
    EXPECT_THROW(app.Range("A0"), AddressError);
    // Reading text from a range of more than one cell fails with Error.
    EXPECT_THROW(app.Range("A1:B1")->valueAsText(), Error);
    app.Workbooks().Add(); // the added workbook becomes active
    EXPECT_EQ(app.Range("A1")->valueAsText(), "");
    EXPECT_EQ(app.activeWorkbook()->sheet(0).name(), "Sheet1");
    EXPECT_EQ(app.activeWorkbook()->sheetCount(), 1u);
    // Item counts from 1, so Item(2) is the workbook just added.
    EXPECT_NE(app.Workbooks().Item(2)->Worksheets().Item(1), nullptr);
    EXPECT_THROW(app.Workbooks().Item(3), Error); // two workbooks, no third
    // A failed Item changes nothing, so the same call fails again.
    EXPECT_THROW(app.Workbooks().Item(3), Error);
    EXPECT_THROW(app.Workbooks().Item(0), Error);
    // The first workbook has two sheets, so sheet 3 is out of range.
    EXPECT_THROW(app.Workbooks().Item(1)->Worksheets().Item(3), Error);
}

TEST(AutomationInstance, ColumnWidthGetAndSet)
{
    EngineApplication source;
    source.openWorkbook(twoSheets());
    EngineApplication output;
    output.Workbooks().Add();
    EXPECT_DOUBLE_EQ(source.Range("B1")->ColumnWidth(), 20.5);
    // Column C was never set, so it reads the default of 8.43.
    EXPECT_DOUBLE_EQ(source.Range("C7")->ColumnWidth(), 8.43); // the default
    output.Range("B1")->setColumnWidth(source.Range("B1")->ColumnWidth());
    const Sheet& o = output.activeWorkbook()->sheet(0);
    EXPECT_DOUBLE_EQ(o.columnWidth(1), 20.5);
    // Only column B was copied across, so column A keeps no width of its own.
    EXPECT_FALSE(o.hasColumnWidth(0));
    output.Range("C1:D1")->setColumnWidth(3);
    // C1:D9 spans columns C and D, both now 3, so one width can be returned. A1:C1 spans 8.43,
    // 20.5 and 3, which is why it throws below.
    EXPECT_DOUBLE_EQ(output.Range("C1:D9")->ColumnWidth(), 3);
    EXPECT_THROW(output.Range("A1:C1")->ColumnWidth(), Error); // widths differ
    EXPECT_THROW(output.Range("A1")->setColumnWidth(-1), Error);
    EXPECT_THROW(output.Range("A1")->setColumnWidth(256), Error);
    EXPECT_THROW(output.Range("A1")->setColumnWidth(std::nan("")), Error);
}

TEST(AutomationInstance, CloseDiscardsAndLeavesHandlesFailing)
{
    EngineApplication app;
    auto book = twoSheets();
    // Once the book has been moved into the app, this weak pointer expires only if Close drops the
    // last owner.
    std::weak_ptr<Workbook> watch = book;
    app.openWorkbook(std::move(book));
    auto range = app.Range("A1");
    auto sheet = app.Workbooks().Item(1)->Worksheets().Item(1);
    app.setDisplayAlerts(false);
    EXPECT_FALSE(app.displayAlerts());
    app.Workbooks().Close();
    EXPECT_TRUE(watch.expired());
    // Handles taken before Close outlive the workbook and report that it is closed.
    EXPECT_EQ(errorOf([&] { range->valueAsText(); }), "the workbook has been closed");
    EXPECT_THROW(sheet->Paste(), Error);
    EXPECT_THROW(app.Range("A1"), Error);
    EXPECT_THROW(app.Workbooks().Item(1), Error);
    // Close ends only the workbook. Add still works afterwards.
    app.Workbooks().Add(); // the instance itself goes on
    EXPECT_EQ(app.Range("A1")->valueAsText(), "");
    EXPECT_EQ(app.activeWorkbook()->sheetCount(), 1u);
}

TEST(AutomationInstance, QuitEndsTheInstanceForEveryCall)
{
    EngineApplication app;
    app.openWorkbook(twoSheets());
    auto range = app.Range("A1");
    auto book = app.Workbooks().Item(1);
    // A reference to the collection, taken before Quit, must fail in the same way as fresh calls.
    ExcelWorkbooks& books = app.Workbooks();
    app.Quit();
    EXPECT_TRUE(app.hasQuit());
    const std::string quit = "the spreadsheet instance has quit";
    EXPECT_EQ(errorOf([&] { app.Range("A1"); }), quit);
    EXPECT_EQ(errorOf([&] { app.Workbooks(); }), quit);
    EXPECT_EQ(errorOf([&] { books.Add(); }), quit);
    EXPECT_EQ(errorOf([&] { books.Open("/nonexistent.xlsx"); }), quit);
    EXPECT_EQ(errorOf([&] { books.Close(); }), quit);
    EXPECT_EQ(errorOf([&] { range->Copy(); }), quit);
    EXPECT_EQ(errorOf([&] { range->Select(); }), quit);
    EXPECT_EQ(errorOf([&] { range->ColumnWidth(); }), quit);
    EXPECT_EQ(errorOf([&] { book->Worksheets(); }), quit);
    EXPECT_EQ(errorOf([&] { app.setVisible(true); }), quit);
    EXPECT_EQ(errorOf([&] { app.setDisplayAlerts(false); }), quit);
    // A second Quit does not throw, and the instance stays quit.
    EXPECT_NO_THROW(app.Quit()); // clean-up code may quit again
    EXPECT_EQ(errorOf([&] { app.Workbooks(); }), quit); // and it stays quit
}

TEST(AutomationInstance, VisibleShowsTheActiveWorkbookOnce)
{
    {
        // With no one to show it to, Visible only records the setting; the workbook stays.
        EngineApplication alone;
        alone.Workbooks().Add();
        alone.setVisible(true);
        EXPECT_TRUE(alone.visible());
        EXPECT_NE(alone.activeWorkbook(), nullptr);
    }
    std::vector<std::shared_ptr<Workbook>> shown;
    EngineApplication app([&](std::shared_ptr<Workbook> book) { shown.push_back(std::move(book)); });
    app.Workbooks().Add();
    app.Range("A1")->Copy(); // the clipboard holds a block of the shown workbook
    app.setVisible(false);
    EXPECT_TRUE(shown.empty());
    app.setVisible(true);
    // Setting Visible to true a second time shows nothing more, so shown holds exactly one
    // workbook.
    app.setVisible(true);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], app.activeWorkbook());
    EXPECT_TRUE(app.visible());
    // The shown workbook stays with the user when the instance is released.
    std::weak_ptr<Workbook> watch = shown[0];
    Workbook* raw = shown[0].get();
    {
        EngineApplication gone;
        gone.Workbooks().Add();
        // A new instance with no workbook refuses to become visible. The instance named gone,
        // which was never shown, is destroyed without calling any callback.
        EXPECT_EQ(errorOf([&] { EngineApplication().setVisible(true); }), "there is no workbook to show");
    }
    app.Quit();
    // After Quit, the workbook handed to the callback is still alive, and it is the same object as
    // before.
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(shown[0].get(), raw);
    EXPECT_EQ(shown[0]->sheet(0).name(), "Sheet1");
    Clipboard::instance().clear();
}

TEST(AutomationInstance, OpenReadsThroughTheReaderAndReportsItsMessage)
{
    EngineApplication app;
    // A path that does not exist, with non-ASCII characters, reports the path followed by ": file
    // not found".
    const std::string missing = "/nonexistent/folder/工资.xlsx";
    EXPECT_EQ(errorOf([&] { app.Workbooks().Open(missing); }), missing + ": file not found");

    const auto dir = std::filesystem::temp_directory_path() / "qelvo_automation_open_test";
    std::filesystem::create_directories(dir);
    const auto junk = (dir / "junk.xlsx").string();
    {
        // The temporary stream is flushed and closed at the end of this block, before Open reads
        // the file.
        std::ofstream(junk) << "not a workbook at all";
    }
    try {
        app.Workbooks().Open(junk);
        ADD_FAILURE() << "junk opened";
    } catch (const FileError& e) {
        // The FileError message includes the failing path.
        EXPECT_NE(std::string(e.what()).find(junk), std::string::npos);
    }
    // Nothing is written to the file that failed to open.
    std::ifstream in(junk);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "not a workbook at all");
    std::filesystem::remove_all(dir);
    // The failed Open leaves the instance with no workbook, so Range still throws.
    EXPECT_THROW(app.Range("A1"), Error); // no workbook was opened
}
