// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <cstdint>
#include <string>

namespace payslip {

// The letters of column n as written in an A1 address: 1 is "A", 26 "Z", 27 "AA", 702 "ZZ".
// Only the one- and two-letter columns exist here; any n outside 1 to 702 throws
// std::out_of_range rather than give characters that name no column.
std::string getColFromNum(std::int32_t n);

} // namespace payslip
