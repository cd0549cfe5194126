// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "spreadsheet/model/workbook.h"

#include <cstddef>
#include <memory>
#include <string>

namespace ss {

// Reads a legacy Excel 97-2003 workbook (BIFF8) from the bytes of its OLE2 compound file.
// `name` stands for the file in messages. Gives every worksheet (chart and macro sheets are
// left out) with its values, formula results, styles, column widths, row heights and merged
// ranges, the active sheet and the 1904 date mode. Throws FileError naming the file and the
// fault: a damaged compound file, "corrupt record at offset N", an encrypted workbook, an
// Excel 5.0/95 (or older) workbook. Works on the caller's bytes; allocates in proportion to
// the workbook stream, which is read into memory once.
std::unique_ptr<Workbook> readBiff8(const void* data, std::size_t size, const std::string& name);

} // namespace ss
