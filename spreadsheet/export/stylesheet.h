// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "spreadsheet/model/style.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace ss::xlsxexport {

// xl/styles.xml for a workbook's style table: one cell format (xf) per model style, in the
// table's order, so that a cell's style id is its xf index; fonts, fills, borders and custom
// number formats each written once however many styles share them. Fill 0 and 1 are the
// "none" and "gray125" fills every reader expects there.
std::string stylesPart(const StyleTable& styles);

// The number format id a format code is written with: the built-in id whose code it is
// (those Excel fixes for every locale: 0 to 22 and 37 to 49), else 0 ("General") for an
// empty code, else none (0xFFFFFFFF): the code gets an id of its own from 164 on.
std::uint32_t builtinNumberFormatId(std::string_view code);

} // namespace ss::xlsxexport
