// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "spreadsheet/model/workbook.h"

#include <cstddef>
#include <memory>
#include <string>

namespace ss {

enum class FileFormat { Unknown, Xlsx, Ods, Xls };

// What the file's first bytes (and, for zip packages, its member names) say it is; the file
// name plays no part.
FileFormat detectFormat(const std::string& path);

// Reads any workbook the engine knows, choosing the reader by content. Throws FileError with
// a message that names the file and the fault; never writes to the file. The workbook names
// the file (absolute) among its sourceFiles.
std::unique_ptr<Workbook> readWorkbook(const std::string& path);

// The same from bytes in memory (the fuzzers' entry); `name` stands for the file in messages.
std::unique_ptr<Workbook> readWorkbookFromMemory(const void* data, std::size_t size,
                                                 const std::string& name);

} // namespace ss
