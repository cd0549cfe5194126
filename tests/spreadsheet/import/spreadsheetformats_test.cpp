// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/import/spreadsheetformats.h"

#include <gtest/gtest.h>

#include <string_view>

using namespace ss;

TEST(SpreadsheetFormats, BuiltinNumberFormatsByIdAndGaps)
{
    struct Case {
        std::uint32_t id;
        std::string_view code;
    };
    // Empty: the locale ids 23 to 26 that carry no code, and everything past 58.
    const Case cases[] = {
        {0, "General"},
        {4, "#,##0.00"},
        {14, "mm-dd-yy"},
        {22, "m/d/yy h:mm"},
        {23, ""},
        {26, ""},
        {27, "yyyy\"年\"m\"月\""},
        {30, "m-d-yy"},
        {44, "_(\"$\"* #,##0.00_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"??_);_(@_)"},
        {49, "@"},
        {58, "m\"月\"d\"日\""},
        {59, ""},
        {164, ""},
        {0xFFFFFFFFu, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const std::string_view code = builtinNumberFormat(c.id);
        EXPECT_EQ(code, c.code);
        // The C-string form handed to older callers relies on the terminator.
        if (!code.empty()) {
            EXPECT_EQ(code.data()[code.size()], '\0');
        }
    }
}

TEST(SpreadsheetFormats, DefaultIndexedColors)
{
    struct Case {
        std::size_t index;
        std::uint32_t rgb;
    };
    const Case cases[] = {
        {0, 0x000000},  {1, 0xFFFFFF},  {2, 0xFF0000},  {7, 0x00FFFF},  {8, 0x000000},
        {10, 0xFF0000}, {16, 0x800000}, {22, 0xC0C0C0}, {23, 0x808080}, {24, 0x9999FF},
        {40, 0x00CCFF}, {55, 0x969696}, {63, 0x333333}, {64, 0},        {1000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(defaultIndexedColor(c.index), c.rgb);
    }
    // The palette that a workbook may override opens with the eight fixed colours.
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(defaultIndexedColor(i + 8), defaultIndexedColor(i)) << i;
}
