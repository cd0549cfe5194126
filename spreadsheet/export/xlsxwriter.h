// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "spreadsheet/model/workbook.h"

#include <string>

namespace ss {

// Deflate levels as zlib counts them, 0 (no compression) to 9 (smallest file). Standard is
// zlib's usual level; Fast writes a large workbook in a little over half the time for a file
// about a third larger, which suits files written to be opened at once (the strips tool, the
// window's handover).
struct Compression {
    static constexpr int Fast = 1;
    static constexpr int Standard = 6;
};

// Writes the workbook as an .xlsx file at `path`: every sheet in order with its values and
// full cell styles, column widths, styles and hidden columns, row heights and hidden rows,
// default sizes, merged ranges, print setup (orientation, paper, fit to width, margins, page
// breaks), the active sheet and the workbook's date system. Reading the file back gives the
// same model, numbers bit for bit, except for what the format cannot carry:
//  - a formula mark: the file holds the cached value as a plain value (the engine keeps no
//    formula text);
//  - a number that is not finite becomes the error #NUM! (no file holds one);
//  - a text longer than 32,767 characters (counted as the format counts them, in UTF-16
//    units) is refused (ss::Error naming the cell), not cut;
//  - bytes of a text that are not UTF-8 become U+FFFD;
//  - a sheet name that .xlsx does not allow is made valid (forbidden and control characters
//    become "_", cut to 31 characters, made unique);
//  - at most 1,023 page breaks per sheet (Excel's limit) are kept.
// A workbook counting dates from 1904 is written as such, so its dates stay the same days.
//
// The file appears complete or not at all: the data goes to a temporary file beside `path`
// that replaces `path` only once it is whole. Any failure is an ss::Error of one line naming
// `path` and the cause ("No space left on device"); nothing is printed.
//
// Cost: one pass over the model, texts shared through one table (each text written once);
// memory beyond the model stays at a few megabytes per core (no copy of a sheet). XML is made
// on the calling thread while worker threads, one per core, deflate it.
void writeXlsx(const Workbook& book, const std::string& path, int compressionLevel = Compression::Standard);

} // namespace ss
