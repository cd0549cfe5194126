// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "spreadsheet/model/workbook.h"

#include <memory>
#include <string>

namespace ss {

class ZipPackage;

// Reads an OpenDocument spreadsheet from its opened package. `name` stands for the file in
// messages. Gives every table with its values (dates as serial numbers from 1899-12-30, times
// as fractions of a day, formula results as values), cell styles (fonts, fills, borders,
// alignment, number formats built from the data styles), merged ranges, column widths in
// character units of the default font's digit, row heights and the active table. Repeated
// rows and cells are expanded only where they hold values or a short run of styled blanks,
// within a fixed budget. Throws FileError naming the file and the fault (no content.xml,
// malformed XML, a DTD, an encrypted package, data beyond the sheet's edge, too many repeats).
std::unique_ptr<Workbook> readOds(const ZipPackage& package, const std::string& name);

} // namespace ss
