// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "fuzz/modelcheck.h"

#include "spreadsheet/import/reader.h"
#include "spreadsheet/model/dump.h"
#include "spreadsheet/model/workbook.h"

#include <cstdio>
#include <cstdlib>

namespace qelvo::fuzz {

namespace {

// Prints which promise broke and where, then aborts; the abort is the crash libFuzzer records, and
// it keeps the input that caused it.
[[noreturn]] void broken(const char* what, std::size_t sheet, std::uint64_t row, std::uint64_t col)
{
    std::fprintf(stderr, "model check: %s (sheet %zu, row %llu, column %llu)\n", what, sheet,
                 static_cast<unsigned long long>(row), static_cast<unsigned long long>(col));
    std::abort();
}

void check(const ss::Workbook& book)
{
    // An empty workbook has no sheet to point at, so the active index is checked only when there
    // is at least one sheet.
    if (book.sheetCount() > 0 && book.activeSheet() >= book.sheetCount())
        broken("active sheet out of range", book.activeSheet(), 0, 0);
    for (std::size_t s = 0; s < book.sheetCount(); ++s) {
        const ss::Sheet& sheet = book.sheet(s);
        if (&sheet.workbook() != &book)
            broken("sheet of another workbook", s, 0, 0);
        // The first row skips the order test because previous starts at 0 and row 0 is a valid
        // index. After it, rows must strictly increase, so a repeated index also fails.
        bool first = true;
        ss::RowIndex previous = 0;
        for (const ss::Row& row : sheet.rows()) {
            if (row.index >= ss::kMaxRows || (!first && row.index <= previous))
                broken("rows out of order or outside the sheet", s, row.index, 0);
            first = false;
            previous = row.index;
            for (std::size_t i = 0; i < row.cells.size(); ++i) {
                const ss::Cell& cell = row.cells[i];
                // Columns must strictly increase within a row, so two cells in one column fail,
                // and so does a reversed pair.
                if (cell.col >= ss::kMaxCols || (i > 0 && cell.col <= row.cells[i - 1].col))
                    broken("cells out of order or outside the sheet", s, row.index, cell.col);
                if (cell.style >= book.styles().size())
                    broken("style id out of range", s, row.index, cell.col);
                // Only text cells are checked against the string table; cells of other types are
                // not.
                if (cell.type == ss::CellType::Text && cell.text >= book.strings().size())
                    broken("string id out of range", s, row.index, cell.col);
            }
        }
        for (const auto& [col, style] : sheet.columnStyles()) {
            if (col >= ss::kMaxCols || style >= book.styles().size())
                broken("column style out of range", s, 0, col);
        }
        for (const ss::Range& m : sheet.merges()) {
            // Once first ≤ last holds and last is below the limit, the first row and column lie
            // inside the sheet too, so they need no test of their own; firstRow 5 with lastRow 3,
            // say, fails as reversed.
            if (m.firstRow > m.lastRow || m.firstCol > m.lastCol || m.lastRow >= ss::kMaxRows
                || m.lastCol >= ss::kMaxCols)
                broken("merge reversed or outside the sheet", s, m.firstRow, m.firstCol);
        }
    }
    // The dump walks every value and style the way the writer and the window will.
    volatile std::size_t n = ss::dumpWorkbook(book).size();
    (void)n;
}

} // namespace

void readAndCheck(const std::uint8_t* data, std::size_t size, const std::string& name)
{
    std::unique_ptr<ss::Workbook> book;
    try {
        book = ss::readWorkbookFromMemory(data, size, name);
    } catch (const ss::Error&) {
        return; // a clean refusal is the right answer to most inputs
    }
    check(*book);
}

} // namespace qelvo::fuzz
