// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/model/bookimage.h"

#include "spreadsheet/import/reader.h"
#include "spreadsheet/model/dump.h"
#include "spreadsheet/model/workbook.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace ss;
namespace fs = std::filesystem;

namespace {

// A private folder for one test, removed with everything in it.
class ScratchDir {
public:
    // The pattern is built as a std::string because mkdtemp writes the unique name over the XXXXXX
    // in that buffer.
    ScratchDir()
    {
        std::string pattern = (fs::temp_directory_path() / "qelvo-bookimage-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~ScratchDir()
    {
        // The error_code form keeps remove_all from throwing out of the destructor.
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    std::string file(const char* name) const { return (m_path / name).string(); }

private:
    fs::path m_path;
};

std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const std::string& path, const std::string& bytes)
{
    // trunc makes each shorter cut replace the whole earlier content, so no old bytes are left
    // after its end.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

// Every kind of thing a model holds, on two sheets.
std::unique_ptr<Workbook> everything()
{
    // Edge values are stored on purpose: 0.1 + 0.2 is not exactly 0.3, -1e300 lies near the end of
    // the double range, and cells and rows sit at the last column and last row.
    auto book = std::make_unique<Workbook>();
    CellStyle def;
    def.font.name = "宋体";
    book->styles().setDefault(def);
    CellStyle head = def;
    head.font = {"Arial", 9.5, true, true, true, Underline::DoubleAccounting, rgb(1, 2, 3)};
    head.fill = {FillPattern::Gray0625, rgb(255, 255, 153), rgb(0, 0, 0)};
    head.borders.left = {BorderStyle::SlantDashDot, rgb(9, 9, 9)};
    head.borders.bottom = {BorderStyle::Thin, kAutoColor};
    head.alignment = {HAlign::Distributed, VAlign::Distributed, true, 3};
    head.numberFormat = "#,##0.00;[Red]-#,##0.00";
    const StyleId h = book->styles().intern(head);

    Sheet& first = book->addSheet("工资表");
    first.setText(0, 0, "工号", h);
    // An empty text with a style must come back as a text cell, not as the empty cell set in
    // column F.
    first.setText(0, 1, "", h);
    first.setNumber(1, 0, 0.1 + 0.2);
    first.setNumber(1, 1, -1e300);
    first.setBoolean(1, 2, true);
    first.setBoolean(1, 3, false);
    first.setError(1, 4, ErrorCode::GettingData);
    first.setError(3, 4, ErrorCode::Python); // the last kind
    first.setEmpty(1, 5, h);
    first.setText(2, kMaxCols - 1, "最后一列");
    Cell formula = Cell::makeNumber(6, 42);
    formula.formula = true;
    // Cell::makeNumber(6, 42) puts 42 in column 6 of row 1, which is where the check below reads
    // the formula flag back.
    first.setCell(1, formula);
    first.setRowHeight(1, 30.5);
    // rowForWrite creates the last row with no cells, so the image must keep a row that holds only
    // its hidden flag.
    first.rowForWrite(kMaxRows - 1).hidden = true;
    first.setColumnWidth(0, 12.25);
    first.setColumnWidth(kMaxCols - 1, 3);
    first.setColumnStyle(2, h);
    // A range lists firstRow, firstCol, lastRow, lastCol, so these merges are A1:A2 and D1:F1.
    first.addMerge({0, 0, 1, 0});
    first.addMerge({0, 3, 0, 5});
    first.setDefaultRowHeight(18);
    first.setDefaultColumnWidth(9.5);
    PrintSetup& print = first.printSetup();
    print.landscape = true;
    print.paperSize = 9;
    print.fitToWidth = true;
    print.marginLeft = 0.25;
    print.rowBreaks = {4, 8};

    Sheet& second = book->addSheet("Sheet2");
    second.setText(4, 1, "工号");
    // The active sheet is set to 1 and the 1904 date system is switched on, so the image must
    // carry values that differ from the defaults.
    book->setActiveSheet(1);
    book->setDate1904(true);
    return book;
}

TEST(BookImage, GivesBackTheSameModel)
{
    ScratchDir dir;
    const auto payroll = readWorkbook(std::string(QELVO_TEST_DATA) + "/payroll/input.xlsx");
    // everything() is released into a raw pointer so the loop can mix it with the borrowed payroll
    // book.
    for (const Workbook* book : {everything().release(), payroll.get()}) {
        // Only the built book is owned here; the payroll pointer is left to its own unique_ptr, so
        // nothing is deleted twice.
        const std::unique_ptr<const Workbook> owned(book == payroll.get() ? nullptr : book);
        const std::string path = dir.file("book.qelvobook");
        writeBookImage(*book, path);
        EXPECT_TRUE(isBookImage(path));
        const auto again = readBookImage(path);
        EXPECT_EQ(dumpWorkbook(*again), dumpWorkbook(*book));
    }
    // Numbers bit for bit, which the dump's 15 digits would not show.
    const auto book = everything();
    const std::string path = dir.file("numbers.qelvobook");
    writeBookImage(*book, path);
    const auto again = readBookImage(path);
    // These compares are exact, because the dump's 15 digits would hide a change in the last bits
    // of 0.1 + 0.2.
    EXPECT_EQ(again->sheet(0).cell(1, 0)->number, 0.1 + 0.2);
    EXPECT_EQ(again->sheet(0).cell(1, 1)->number, -1e300);
    EXPECT_TRUE(again->sheet(0).cell(1, 6)->formula);
    EXPECT_EQ(again->sheet(0).row(kMaxRows - 1)->hidden, true);
}

TEST(BookImage, RefusesACutOrDamagedImageWithAFileError)
{
    ScratchDir dir;
    const std::string path = dir.file("book.qelvobook");
    writeBookImage(*everything(), path);
    const std::string whole = readBytes(path);
    const std::string damaged = dir.file("damaged.qelvobook");

    // Every cut: refused, never a half model.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        writeBytes(damaged, whole.substr(0, size));
        EXPECT_THROW(readBookImage(damaged), FileError) << "cut at " << size;
    }
    // Another version, a byte too many.
    std::string other = whole;
    other[7] = 2;
    writeBytes(damaged, other);
    EXPECT_THROW(readBookImage(damaged), FileError);
    // isBookImage must reject the changed byte as well, not only the reader.
    EXPECT_FALSE(isBookImage(damaged));
    // One extra byte at the end must also be refused, so the reader checks that it used the whole
    // file.
    writeBytes(damaged, whole + "x");
    EXPECT_THROW(readBookImage(damaged), FileError);
    // Any single byte changed: a model whose indexes all hold, or a FileError; nothing else.
    for (std::size_t at = 0; at < whole.size(); ++at) {
        std::string changed = whole;
        // Inverting every bit of one byte at a time covers every position in the image.
        changed[at] = char(~changed[at]);
        writeBytes(damaged, changed);
        try {
            const auto book = readBookImage(damaged);
            // dumpWorkbook resolves every text and style index, so a model that the reader let
            // through with an index outside its tables would fail here.
            dumpWorkbook(*book); // every text and style index resolves
        } catch (const FileError&) {
        }
    }
    // A missing file is a FileError too, not some other exception.
    EXPECT_THROW(readBookImage(dir.file("missing.qelvobook")), FileError);
}

} // namespace
