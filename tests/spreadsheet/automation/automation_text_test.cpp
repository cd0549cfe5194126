// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/automation/address.h"
#include "spreadsheet/automation/celltext.h"
#include "spreadsheet/model/workbook.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ss;

// Ranges come back as {first row, first column, last row, last column}, zero-based and with the
// corners put in order. Columns count letters in base 26 from A = 0, so AB is 26 + 1 = 27 and ZZ
// is 26 * 26 + 25 = 701. XFD1048576 is the last cell the parser takes. Dollar signs and lower case
// make no difference.
TEST(AutomationAddress, ReadsValidAddresses)
{
    struct Case {
        const char* text;
        Range expected;
    };
    const Case cases[] = {
        {"A1", {0, 0, 0, 0}},
        {"AB12", {11, 27, 11, 27}},
        {"ab12", {11, 27, 11, 27}},
        {"A1:Z1", {0, 0, 0, 25}},
        {"A2:H3", {1, 0, 2, 7}},
        {"Z1:A1", {0, 0, 0, 25}},       // reversed columns
        {"B9:A2", {1, 0, 8, 1}},        // reversed both ways
        {"$C$4", {3, 2, 3, 2}},
        {"XFD1048576", {1048575, 16383, 1048575, 16383}},
        {"A1:XFD1048576", {0, 0, 1048575, 16383}},
        {"ZZ702", {701, 701, 701, 701}},
    };
    // The trace names the address, so a failure shows which case gave the wrong range.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseAddress(c.text), c.expected);
    }
}

// Each string must throw AddressError with a message that quotes the input exactly. This covers
// empty text, a lone column or row, row 0, leading zeros, whole-row and whole-column forms, three
// parts, blanks, non-ASCII letters, sheet or union punctuation, and R1C1 style.
TEST(AutomationAddress, RefusesInvalidAddressesNamingThem)
{
    const char* cases[] = {
        "", "A", "1", "A0", "A-1", "A01", "7:7", "A:A", "A1:", ":A1", "A1:B", "A1:B2:C3",
        "ABCD1",        // four letters
        "XFE1",         // one column past the last
        "A1048577",     // one row past the last
        "A99999999999", // would overflow a 32-bit row
        " A1", "A1 ", "A 1", "A1,B2", "Ä1", "A1!", "$$A1", "A$", "R1C1",
    };
    for (const char* c : cases) {
        SCOPED_TRACE(c);
        // A parse that returns counts as a failure. An exception of any other type escapes the
        // catch and fails the test too.
        try {
            parseAddress(c);
            ADD_FAILURE() << "accepted";
        } catch (const AddressError& e) {
            EXPECT_EQ(std::string(e.what()), "invalid address \"" + std::string(c) + "\"");
        }
    }
}

// Numbers keep at most 15 significant digits, so 0.1 + 0.2 shows as 0.3 and 1/3 as fifteen threes.
// 123456789012345 has 15 digits and stays plain, while 1e15 has 16 and turns into exponent form
// with a signed exponent of at least two digits. Negative zero prints as "0".
TEST(AutomationCellText, NumbersReadAsAVariantWouldGiveThem)
{
    struct Case {
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {1234.5, "1234.5"},
        {-42, "-42"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {123456789012345, "123456789012345"},
        {1e15, "1E+15"},
        {1e21, "1E+21"},
        {-2.5e-7, "-2.5E-07"},
        {0.0001, "0.0001"},
        {5000.10, "5000.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(numberText(c.value), c.expected);
    }
    // Infinity and NaN have no text form and throw Error instead of returning something.
    EXPECT_THROW(numberText(std::numeric_limits<double>::infinity()), Error);
    EXPECT_THROW(numberText(std::nan("")), Error);
}

// Letters such as d, y or m count only outside quotes, escapes and bracketed codes. "\"day\" 0",
// "0\\d" and "[Red]0.00" are therefore not dates, while "[h]:mm" and a format behind a locale tag
// are.
TEST(AutomationCellText, TellsDateFormatsFromOthers)
{
    struct Case {
        const char* code;
        bool date;
    };
    const Case cases[] = {
        {"General", false},        {"0.00", false},          {"#,##0.00_);(#,##0.00)", false},
        {"0.00E+00", false},       {"@", false},             {"\"day\" 0", false},
        {"[Red]0.00", false},      {"[$-804]0.00", false},   {"0\\d", false},
        {"0;[Red]-0;\"m\"", false},
        {"yyyy-mm-dd", true},      {"m/d/yy", true},         {"h:mm:ss", true},
        {"[h]:mm", true},          {"[$-804]yyyy\"年\"m\"月\"d\"日\"", true},
        {"mmm-yy", true},          {"hh:mm AM/PM", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(isDateFormat(c.code), c.date);
    }
}

// In the 1900 system serial 60 is 1900-02-29, a day that never existed, so 61 is March 1. A
// fraction adds a time, and a serial below 1 gives the time alone. Serials past 2958465
// (9999-12-31) or below zero fall back to the plain number. The 1904 system starts one day later,
// so 43951 there matches 45413 in the 1900 system, 1462 apart.
TEST(AutomationCellText, SerialDatesInBothSystems)
{
    struct Case {
        double serial;
        bool date1904;
        const char* expected;
    };
    const Case cases[] = {
        {1, false, "1900-01-01"},
        {59, false, "1900-02-28"},
        {60, false, "1900-02-29"}, // the 1900 system's phantom day
        {61, false, "1900-03-01"},
        {45413, false, "2024-05-01"},
        {45413.5, false, "2024-05-01 12:00:00"},
        {0.75, false, "18:00:00"},
        {0.999999999, false, "1900-01-01"}, // rounds to the next midnight, never 24:00:00
        {2958465, false, "9999-12-31"},
        {2958466, false, "2958466"},
        {-1, false, "-1"},
        {1, true, "1904-01-02"},
        {43951, true, "2024-05-01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(dateText(c.serial, c.date1904), c.expected);
    }
}

// One cell of each kind in row 0. The date cell's format "yyyy/m/d" still reads back in the ISO
// form that dateText gives, so the cell's style only decides whether a number is a date.
TEST(AutomationCellText, CellValuesOfEveryKind)
{
    Workbook book;
    Sheet& s = book.addSheet("Sheet1");
    CellStyle dated;
    dated.numberFormat = "yyyy/m/d";
    const StyleId date = book.styles().intern(dated);
    CellStyle money;
    money.numberFormat = "#,##0.00";
    const StyleId number = book.styles().intern(money);
    s.setText(0, 0, "  张三 ");
    s.setText(0, 1, "");
    s.setNumber(0, 2, 8800.5, number);
    s.setNumber(0, 3, 45413, date);
    s.setBoolean(0, 4, true);
    s.setBoolean(0, 5, false);
    s.setEmpty(0, 6, number);
    s.setError(0, 7, ErrorCode::NA);

    // The row and column go along with the cell because the cell may be null (column 9 has none)
    // and because an error message names the address.
    auto text = [&](ColIndex c) { return cellValueText(s, s.cell(0, c), 0, c); };
    EXPECT_EQ(text(0), "  张三 "); // blanks kept: a cell of blanks counts as filled
    EXPECT_EQ(text(1), "");
    EXPECT_EQ(text(2), "8800.5");
    EXPECT_EQ(text(3), "2024-05-01");
    EXPECT_EQ(text(4), "TRUE");
    EXPECT_EQ(text(5), "FALSE");
    EXPECT_EQ(text(6), "");  // a styled blank
    EXPECT_EQ(text(9), "");  // no cell at all
    // An error value has no text, so reading H1 must throw an Error that names the cell and the
    // error.
    try {
        text(7);
        ADD_FAILURE() << "an error value gave text";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "cell H1 holds the error value #N/A, which has no text form");
    }
}
