// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "spreadsheet/model/workbook.h"

#include <memory>
#include <string>

namespace ss {

class ZipPackage;

// Reads an Office Open XML workbook (.xlsx, .xlsm) from its opened package: sheets in order
// with values, cached formula results, styles, widths, heights, merges, print setup, the active
// sheet. `name` stands for the file in messages. Throws FileError naming the file and the fault
// (no workbook part, malformed XML, a cell outside the sheet, ...). Streams every part; memory
// grows with the cells kept, not with the size of the XML.
std::unique_ptr<Workbook> readXlsx(const ZipPackage& package, const std::string& name);

} // namespace ss
