// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "spreadsheet/model/workbook.h"

#include <cstddef>
#include <string>

namespace ss {

// Writes the workbook as an .xlsx file at `path`, through libxlsxwriter in its constant-memory
// mode: every sheet in order with its cell values and full cell styles, column widths and
// column styles, row heights and hidden rows, the default row height, merged ranges, print
// setup (orientation, paper, fit to width, margins, horizontal page breaks) and the active
// sheet. Reading the file back gives the same model, except for what the format or the library
// cannot carry:
//  - a formula mark: the file holds the cached value as a plain value (the engine keeps no
//    formula text);
//  - an error value becomes the formula "=#N/A" (and so on) whose value is that error;
//  - a text of more than 32,767 bytes is refused (ss::Error naming the cell), not cut;
//  - a sheet name that .xlsx does not allow is made valid (forbidden characters become "_",
//    cut to 31 characters, made unique);
//  - a workbook counting dates from 1904 is written in the 1900 system, with the numbers of
//    cells that have a date or time format moved by the 1,462 days between the two;
//  - at most 1,023 page breaks per sheet (Excel's limit) are kept.
//
// The file appears complete or not at all: the data goes to a temporary file beside `path`
// that replaces `path` only once it is whole. Throws ss::Error with the path and the cause.
// Cost: one pass over the cells, no allocation per cell; memory stays flat with sheet size.
//
// Compression: Standard is the library's usual deflate level. Fast (deflate level 1) writes a
// large workbook in about two thirds of the time for a file about a third larger; the strips
// tool and the window's handover use it.
enum class Compression { Standard, Fast };
void writeXlsx(const Workbook& book, const std::string& path, Compression compression = Compression::Standard);

// How often the library's zip entries passed through the engine's compression hook in this
// process (0 where the hook is not linked in and Fast falls back to Standard); for tests.
std::size_t compressionHookCalls();

} // namespace ss
