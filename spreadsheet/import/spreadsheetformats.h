// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Tables that every workbook reader needs alike, kept in one place so that
// one workbook reads the same whichever format it was saved in. Pure functions over constant
// tables: no allocation, safe from any thread.
namespace ss {

// The format code of built-in number format id `id` (0 to 58), or an empty view for an id
// without one. A non-empty view is a whole string literal, so its data() is NUL-terminated.
std::string_view builtinNumberFormat(std::uint32_t id);

// Indexed colour `index` of the default palette as 0xRRGGBB: 0 to 7 are the fixed colours,
// 8 to 63 the palette a workbook may override. Past 63 (the system's and the automatic
// colours, which callers resolve themselves) it gives 0.
std::uint32_t defaultIndexedColor(std::size_t index);

} // namespace ss
