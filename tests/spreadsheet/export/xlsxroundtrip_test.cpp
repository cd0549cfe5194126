// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers

// Every workbook under tests/data that the engine reads, whatever its format, written as .xlsx
// and read again: the same model, numbers bit for bit.
#include "spreadsheet/export/xlsxwriter.h"
#include "spreadsheet/import/reader.h"
#include "spreadsheet/model/dump.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <regex>

using namespace ss;
namespace fs = std::filesystem;

namespace {

// What a round trip cannot keep by design: formula marks (the file holds plain values) and
// formula cells without a cached value.
std::string withoutFormulas(std::string dump)
{
    dump = std::regex_replace(dump, std::regex("\n  [A-Z]+[0-9]+ empty formula font=[^\n]*"), "");
    // A formula the reader could not compute has no value to write.
    dump = std::regex_replace(dump, std::regex("\n  uncomputed [^\n]*"), "");
    return std::regex_replace(dump, std::regex(" formula"), "");
}

std::uint64_t bits(double v)
{
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// The readers' fixtures and the fuzzers' seed workbooks.
std::vector<fs::path> readableWorkbooks()
{
    std::vector<fs::path> out;
    std::vector<fs::directory_entry> files;
    for (const fs::path& folder : {fs::path(QELVO_TEST_DATA), fs::path(QELVO_TEST_DATA) / "../../fuzz/corpus"}) {
        if (fs::is_directory(folder))
            files.insert(files.end(), fs::recursive_directory_iterator(folder), fs::recursive_directory_iterator());
    }
    for (const auto& e : files) {
        const std::string ext = e.path().extension().string();
        if (!e.is_regular_file() || (ext != ".xlsx" && ext != ".xls" && ext != ".ods"))
            continue;
        try {
            readWorkbook(e.path().string());
            out.push_back(e.path());
        } catch (const Error&) {
            // the refused inputs of the readers' tests
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

TEST(XlsxRoundTrip, EveryWorkbookTheEngineReadsComesBackTheSame)
{
    const std::vector<fs::path> books = readableWorkbooks();
    ASSERT_GE(books.size(), 10u) << "the fixtures are missing";
    RecordProperty("workbooks", int(books.size()));
    testsupport::TempDir dir;
    for (const fs::path& path : books) {
        SCOPED_TRACE(path.string());
        const auto book = readWorkbook(path.string());
        const std::string out = dir.file("out.xlsx");
        writeXlsx(*book, out);
        const auto again = readWorkbook(out);
        EXPECT_EQ(dumpWorkbook(*again), withoutFormulas(dumpWorkbook(*book)));

        // The dump shows 15 digits; the numbers must be the very same doubles.
        ASSERT_EQ(again->sheetCount(), book->sheetCount());
        std::size_t numbers = 0, differ = 0;
        for (std::size_t s = 0; s < book->sheetCount(); ++s) {
            for (const Row& row : book->sheet(s).rows()) {
                for (const Cell& c : row.cells) {
                    if (c.type != CellType::Number)
                        continue;
                    ++numbers;
                    const Cell* back = again->sheet(s).cell(row.index, c.col);
                    if (!back || back->type != CellType::Number || bits(back->number) != bits(c.number)) {
                        if (++differ <= 5)
                            ADD_FAILURE() << cellName(row.index, c.col) << " of sheet " << s + 1 << ": "
                                          << c.number << " came back as " << (back ? back->number : 0);
                    }
                }
            }
        }
        EXPECT_EQ(differ, 0u) << "of " << numbers << " numbers";
    }
}
