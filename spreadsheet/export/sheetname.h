// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <cstddef>
#include <set>
#include <string>

namespace ss::xlsxexport {

// A sheet name .xlsx accepts, made from the model's: characters it forbids ([]:*?/\ and
// control characters) become "_", bytes that are not UTF-8 U+FFFD, apostrophes at either end
// go, it is cut to 31 characters (UTF-16 units, as the format counts them), an empty name
// becomes "Sheet<index + 1>", and a name already in `used` (without regard to case) gets
// " (2)", " (3)", ... The name given back is added to `used`, in lower case.
std::string validSheetName(const std::string& name, std::set<std::string>& used, std::size_t index);

} // namespace ss::xlsxexport
