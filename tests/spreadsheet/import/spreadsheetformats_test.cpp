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

TEST(SpreadsheetFormats, DaysFromCivil)
{
    struct Case {
        std::int64_t y;
        unsigned m;
        unsigned d;
        std::int64_t days;
    };
    const Case cases[] = {
        {1970, 1, 1, 0},
        {1970, 1, 2, 1},
        {1969, 12, 31, -1},
        {1899, 12, 30, -25569}, // the 1900 system's day 0
        {1900, 3, 1, -25508},   // 61 days on: 1900 is not a leap year
        {1904, 1, 1, -24107},   // the 1904 system's day 0, 1462 days after 1899-12-30
        {2000, 2, 29, 11016},   // 2000 is a leap year
        {2000, 3, 1, 11017},
        {2026, 1, 1, 20454},
        {2026, 12, 10, 20797},
        {2026, 2, 31, 20515}, // past the month's end: 3 March
        {0, 3, 1, -719468},
        {0, 1, 1, -719528}, // year 0 is a leap year: 31 + 29 days before 1 March
        {-1, 12, 31, -719529},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << '-' << c.m << '-' << c.d);
        EXPECT_EQ(daysFromCivil(c.y, c.m, c.d), c.days);
    }
}
