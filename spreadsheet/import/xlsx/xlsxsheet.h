// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "spreadsheet/import/formulas.h"
#include "spreadsheet/model/workbook.h"

#include <string>
#include <string_view>
#include <vector>

namespace ss {
class ZipPackage;
}

namespace ss::xlsx {

// What every worksheet of one workbook shares.
struct SheetContext {
    const ZipPackage& package;
    const std::string& fileName;
    const std::vector<StringId>& sharedStrings;
    const std::vector<StyleId>& styles; // by cellXfs index
    bool date1904 = false;
};

// Streams one worksheet part into `sheet`: cells with their values and styles, column widths
// and styles, default and custom row heights, merged ranges, page setup, margins and row
// breaks. Throws FileError naming the file, the sheet and the fault (a cell outside the sheet,
// a value that does not fit its type, malformed XML). Cells are gathered one row at a time, so
// the memory held is that of the cells kept. Formulas the file gives no result for are added to
// `uncached` (with the sheet's index in its workbook), for computeUncachedFormulas.
void readWorksheet(const SheetContext& context, std::string_view member, Sheet& sheet,
                   std::vector<UncachedFormula>& uncached);

} // namespace ss::xlsx
