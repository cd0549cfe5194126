// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "spreadsheet/model/sheet.h"

#include <cstdint>
#include <string>

namespace ss::xlsxexport {

class SharedStringTable;
class ZipWriter;

// Streams one sheet of the model as a worksheet part (xl/worksheets/sheetN.xml) into the
// current member of a zip: print flags, the used range, the view, default sizes, columns
// (widths, styles, hidden), rows (heights, hidden) and cells in the model's order, merged
// ranges, margins, page setup and page breaks. Reads the sheet once, row by row, and keeps no
// copy of it; texts go through the shared strings table.
//
// Cells: numbers in their shortest exact form (a non-finite number, which no file can hold,
// becomes the error #NUM!), texts as shared strings, booleans, error values as error cells,
// styled blanks; a cell keeps its style id as its xf index; a cell carries its reference
// only where it does not follow the previous one in its row (rows always do). Throws ss::Error, naming
// `fileName`, the cell and the sheet, for a text longer than the 32,767 characters (UTF-16
// units) a cell holds.
class SheetXmlWriter {
public:
    SheetXmlWriter(const Sheet& sheet, bool selected, SharedStringTable& strings, ZipWriter& zip,
                   const std::string& fileName);
    SheetXmlWriter(const SheetXmlWriter&) = delete;
    SheetXmlWriter& operator=(const SheetXmlWriter&) = delete;

    void write();

    // The most bytes the part of `sheet` can take (for the zip's Zip64 decision).
    static std::uint64_t partSizeBound(const Sheet& sheet);

private:
    void writeColumns();
    void writeRows();
    void writeMerges();
    void writePrintSetup();
    [[noreturn]] void textTooLong(RowIndex row, ColIndex col, std::size_t units) const;

    const Sheet& m_sheet;
    bool m_selected;
    SharedStringTable& m_strings;
    ZipWriter& m_zip;
    const std::string& m_fileName;
};

} // namespace ss::xlsxexport
