// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/export/xlsxwriter.h"
#include "spreadsheet/import/reader.h"
#include "spreadsheet/model/dump.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The same 3000 by 12 sheet is written at the standard level, at Fast, and at level 0.
TEST(XlsxCompression, FastWritesTheSameWorkbookWithTheLighterDeflate)
{
    // mkdtemp replaces the X's with a unique name and creates the folder. It returns null if that
    // fails.
    char pattern[] = "/tmp/qelvo-compression-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::filesystem::path dir(pattern);

    ss::Workbook book;
    ss::Sheet& sheet = book.addSheet("工资条");
    // 97 repeated names and evenly spaced numbers give deflate plenty to pack.
    for (ss::RowIndex r = 0; r < 3000; ++r) {
        sheet.setText(r, 0, "员工" + std::to_string(r % 97));
        for (ss::ColIndex c = 1; c < 12; ++c)
            sheet.setNumber(r, c, double(r * 31 + c * 7) / 4);
    }

    const std::string standard = (dir / "standard.xlsx").string();
    const std::string fast = (dir / "fast.xlsx").string();
    const std::string stored = (dir / "stored.xlsx").string();
    ss::writeXlsx(book, standard);
    ss::writeXlsx(book, fast, ss::Compression::Fast);
    ss::writeXlsx(book, stored, 0);

    // Level 1 packs less tightly and level 0 not at all: the sizes show the level was used.
    EXPECT_GT(std::filesystem::file_size(fast), std::filesystem::file_size(standard));
    EXPECT_GT(std::filesystem::file_size(stored), 2 * std::filesystem::file_size(fast));
    // The file sizes differ, but reading each file back must give exactly the same dump.
    EXPECT_EQ(ss::dumpWorkbook(*ss::readWorkbook(fast)), ss::dumpWorkbook(*ss::readWorkbook(standard)));
    EXPECT_EQ(ss::dumpWorkbook(*ss::readWorkbook(stored)), ss::dumpWorkbook(*ss::readWorkbook(standard)));
    // Levels -1 and 10 must be refused with an Error.
    for (int bad : {-1, 10})
        EXPECT_THROW(ss::writeXlsx(book, (dir / "bad.xlsx").string(), bad), ss::Error) << bad;
    std::filesystem::remove_all(dir);
}

} // namespace
