// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/window/numberformat.h"

#include <gtest/gtest.h>

using namespace sheetwindow;

namespace {

struct Case {
    double value;
    const char* code;
    const char* shown;
};

} // namespace

TEST(SheetNumberFormat, ShowsNumbersAsASpreadsheetDoes)
{
    const Case cases[] = {
        // General: integers whole, fractions to fit 11 characters, scientific beyond.
        {0, "General", "0"},
        {42, "General", "42"},
        {-3.5, "General", "-3.5"},
        {0.1 + 0.2, "General", "0.3"},
        {1.0 / 3, "General", "0.333333333"},
        {1234567.891, "General", "1234567.891"},
        {123456789012.0, "General", "1.23457E+11"},
        {0.00000000012, "General", "1.2E-10"},
        // Integers, decimals, rounding in decimal (2.675 is 2.67499... in binary).
        {1234.5, "0", "1235"},
        {-1234.4, "0", "-1234"},
        {1234.5, "0.00", "1234.50"},
        {2.675, "0.00", "2.68"},
        {0.5, "#.00", ".50"},
        {7, "000", "007"},
        // Thousands separators and scaling commas.
        {1234567.891, "#,##0", "1,234,568"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {-1234.5, "#,##0.00", "-1,234.50"},
        {0, "#,##0.00", "0.00"},
        {999.999, "#,##0.00", "1,000.00"},
        {1234567, "#,##0,", "1,235"},
        {12345678, "0.0,,", "12.3"},
        // Percentages and scientific notation.
        {0.125, "0%", "13%"},
        {0.12345, "0.00%", "12.35%"},
        {12345.678, "0.00E+00", "1.23E+04"},
        {0.000123, "0.00E+00", "1.23E-04"},
        // Sections: positive; negative (no sign); zero; colours are not text.
        {-1234.5, "#,##0.00;(#,##0.00)", "(1,234.50)"},
        {-5, "0;[Red]-0", "-5"},
        {0, "0.00;-0.00;\"-\"", "-"},
        {12, "[>=10]\"big\";\"small\"", "big"},
        // Literals: currency, quoted units, escapes, padding.
        {1234.5, "¥#,##0.00", "¥1,234.50"},
        {1234.5, "[$¥-804]#,##0.00", "¥1,234.50"},
        {88, "0\"元\"", "88元"},
        {3, "0\\ \\k\\g", "3 kg"},
        {1234.5, "_(#,##0.00_)", " 1,234.50 "},
        {5, "General\"人\"", "5人"},
        // Dates and times in the 1900 system (45306 is 2024-01-15, a Monday).
        {45306, "yyyy-mm-dd", "2024-01-15"},
        {45306, "yyyy/m/d", "2024/1/15"},
        {45306, "m/d/yy", "1/15/24"},
        {45306, "d-mmm-yy", "15-Jan-24"},
        {45306, "dddd, mmmm d", "Monday, January 15"},
        {45306, "yyyy\"年\"m\"月\"d\"日\"", "2024年1月15日"},
        {45306, "aaaa", "星期一"},
        {45306.75, "yyyy-mm-dd hh:mm", "2024-01-15 18:00"},
        {45306.75, "h:mm AM/PM", "6:00 PM"},
        {0.5208333333, "hh:mm:ss", "12:30:00"},
        {1.5, "[h]:mm", "36:00"},
        {60, "yyyy-mm-dd", "1900-02-29"},
        {1, "yyyy-mm-dd", "1900-01-01"},
        {-1, "yyyy-mm-dd", "########"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatNumber(c.value, c.code).text, c.shown) << c.code << " with " << c.value;
}

TEST(SheetNumberFormat, DateSystemsAndColoursAndText)
{
    // 1904 system: serial 0 is 1904-01-01.
    EXPECT_EQ(formatNumber(0, "yyyy-mm-dd", true).text, "1904-01-01");
    EXPECT_EQ(formatNumber(45306 - 1462, "yyyy-mm-dd", true).text, "2024-01-15");

    const FormattedText red = formatNumber(-5, "0;[Red]0");
    EXPECT_EQ(red.text, "5");
    ASSERT_TRUE(red.color.has_value());
    EXPECT_EQ(*red.color, ss::rgb(255, 0, 0));
    EXPECT_FALSE(formatNumber(5, "0;[Red]0").color.has_value());

    EXPECT_EQ(formatText("张三", "General").text, "张三");
    EXPECT_EQ(formatText("张三", "@").text, "张三");
    EXPECT_EQ(formatText("张三", "\"员工：\"@").text, "员工：张三");
    EXPECT_EQ(formatText("abc", "0;-0;0;\"<\"@\">\"").text, "<abc>");
    // A text-only format on a number shows the number.
    EXPECT_EQ(formatNumber(12.5, "@").text, "12.5");
    // Broken codes never fail: unmatched quotes and brackets show what they can, and a value is
    // hidden only by an empty section.
    EXPECT_EQ(formatNumber(1, "\"abc").text, "abc");
    const FormattedText cutColour = formatNumber(1, "[Red");
    EXPECT_EQ(cutColour.text, "1");
    EXPECT_EQ(cutColour.color, ss::rgb(255, 0, 0));
    EXPECT_EQ(formatNumber(-2.5, "[Blue]").text, "-2.5");
    EXPECT_EQ(formatNumber(1, "0.00\"").text, "1.00");
    EXPECT_EQ(formatNumber(1, ";;;;;").text, "");
}
