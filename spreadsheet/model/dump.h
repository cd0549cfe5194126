// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "spreadsheet/model/workbook.h"

#include <string>

namespace ss {

// One stable text form of a whole workbook, for fixture tests and for reading a model by eye:
// sheets in order, the active sheet, default width and height, column widths and styles, row
// heights, merges, print options, then every cell that holds a value or a style other than the
// default, with its value and its style written out in full. The same model always gives the
// same text; numbers are printed with %.15g. Readers of every format are checked against it.
std::string dumpWorkbook(const Workbook& book);

// The style part of a cell line ("font=... fill=... border=... align=... numfmt=...").
std::string dumpStyle(const CellStyle& style);

} // namespace ss
