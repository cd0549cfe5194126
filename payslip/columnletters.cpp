// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "payslip/columnletters.h"

#include <stdexcept>

namespace payslip {

std::string getColFromNum(std::int32_t n)
{
    if (n < 1 || n > 702)
        throw std::out_of_range("column number " + std::to_string(n) + " is not a column from A to ZZ");
    if (n <= 26)
        return std::string(1, char(n + 64));
    if (n % 26 != 0)
        return {char(n / 26 + 64), char(n % 26 + 64)};
    // A multiple of 26 ends in Z and lowers the first letter by one: 52 is AZ, not BZ.
    return {char(n / 26 + 63), 'Z'};
}

} // namespace payslip
