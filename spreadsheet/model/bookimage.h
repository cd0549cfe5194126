// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <memory>
#include <string>

namespace ss {

class Workbook;

// The workbook model as a private binary image: texts, styles, sheets with their rows, cells,
// widths, merges and print options, as they are in memory, uncompressed. It is the fast way to
// hand a workbook from one of our programs to another on the same machine (the payslip run to
// the spreadsheet window); it is no file format for users and carries no promise between
// versions: a reader refuses an image of another version.
//
// Writing costs about the image's size in memory copies (16 bytes a cell); reading checks every
// index and position and throws ss::FileError, naming the file, for an image that is cut short,
// damaged or of another version, so a bad image never gives a bad model.
void writeBookImage(const Workbook& book, const std::string& path);
std::unique_ptr<Workbook> readBookImage(const std::string& path);

// Whether the file at `path` starts as a book image does (it may still be damaged).
bool isBookImage(const std::string& path);

} // namespace ss
