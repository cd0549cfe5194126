// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/import/spreadsheetformats.h"

#include <iterator>

namespace ss {

namespace {

// Ids 23 to 36 and 50 to 58 belong to the locale; these are the Chinese (PRC) codes, which
// Chinese Excel uses without writing a definition for them. The rest are Excel's own.
constexpr std::string_view kBuiltinFormats[59] = {
    "General",
    "0",
    "0.00",
    "#,##0",
    "#,##0.00",
    "\"$\"#,##0_);(\"$\"#,##0)",
    "\"$\"#,##0_);[Red](\"$\"#,##0)",
    "\"$\"#,##0.00_);(\"$\"#,##0.00)",
    "\"$\"#,##0.00_);[Red](\"$\"#,##0.00)",
    "0%",
    "0.00%",
    "0.00E+00",
    "# ?/?",
    "# ?\?/?\?",
    "mm-dd-yy",
    "d-mmm-yy",
    "d-mmm",
    "mmm-yy",
    "h:mm AM/PM",
    "h:mm:ss AM/PM",
    "h:mm",
    "h:mm:ss",
    "m/d/yy h:mm",
    {},
    {},
    {},
    {},
    "yyyy\"年\"m\"月\"",
    "m\"月\"d\"日\"",
    "m\"月\"d\"日\"",
    "m-d-yy",
    "yyyy\"年\"m\"月\"d\"日\"",
    "h\"时\"mm\"分\"",
    "h\"时\"mm\"分\"ss\"秒\"",
    "上午/下午h\"时\"mm\"分\"",
    "上午/下午h\"时\"mm\"分\"ss\"秒\"",
    "yyyy\"年\"m\"月\"",
    "#,##0 ;(#,##0)",
    "#,##0 ;[Red](#,##0)",
    "#,##0.00;(#,##0.00)",
    "#,##0.00;[Red](#,##0.00)",
    "_(* #,##0_);_(* \\(#,##0\\);_(* \"-\"_);_(@_)",
    "_(\"$\"* #,##0_);_(\"$\"* \\(#,##0\\);_(\"$\"* \"-\"_);_(@_)",
    "_(* #,##0.00_);_(* \\(#,##0.00\\);_(* \"-\"?\?_);_(@_)",
    "_(\"$\"* #,##0.00_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"?\?_);_(@_)",
    "mm:ss",
    "[h]:mm:ss",
    "mmss.0",
    "##0.0E+0",
    "@",
    "yyyy\"年\"m\"月\"",
    "m\"月\"d\"日\"",
    "yyyy\"年\"m\"月\"",
    "m\"月\"d\"日\"",
    "m\"月\"d\"日\"",
    "上午/下午h\"时\"mm\"分\"",
    "上午/下午h\"时\"mm\"分\"ss\"秒\"",
    "yyyy\"年\"m\"月\"",
    "m\"月\"d\"日\"",
};

// The fixed eight, then Excel's default palette for 8 to 63 (which opens with the same eight).
constexpr std::uint32_t kDefaultPalette[64] = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,
};

} // namespace

std::string_view builtinNumberFormat(std::uint32_t id)
{
    return id < std::size(kBuiltinFormats) ? kBuiltinFormats[id] : std::string_view();
}

std::uint32_t defaultIndexedColor(std::size_t index)
{
    return index < std::size(kDefaultPalette) ? kDefaultPalette[index] : 0;
}

} // namespace ss
