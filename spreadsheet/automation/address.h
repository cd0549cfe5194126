// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "spreadsheet/model/types.h"

#include <string_view>

namespace ss {

// Reads an A1 address: one cell ("A1", "ab12") or a block of two cells joined by a colon
// ("A1:Z1"). Column letters are 1 to 3 letters up to XFD in either case, each optionally
// preceded by "$"; rows are 1 to 1048576 without leading zeros. A reversed block is
// normalised (first <= last). Anything else, blanks included, throws AddressError naming the
// address. No allocation unless it throws.
Range parseAddress(std::string_view address);

} // namespace ss
