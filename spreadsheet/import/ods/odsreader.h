// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "model/workbook.h"

#include <memory>
#include <string>

namespace ss {

class ZipPackage;

// Reads an OpenDocument spreadsheet from its opened package. `name` stands for the file in
// messages. Throws FileError naming the file and the fault.
std::unique_ptr<Workbook> readOds(const ZipPackage& package, const std::string& name);

} // namespace ss
