// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "model/workbook.h"

#include <cstddef>
#include <memory>
#include <string>

namespace ss {

// Reads a legacy .xls workbook (BIFF8 in an OLE2 compound file) held in memory. `name` stands
// for the file in messages. Throws FileError naming the file and the fault.
std::unique_ptr<Workbook> readBiff8(const void* data, std::size_t size, const std::string& name);

} // namespace ss
