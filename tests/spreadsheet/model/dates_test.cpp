// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/model/dates.h"

#include <gtest/gtest.h>

using namespace ss;

TEST(Dates, DaysFromCivilAndBack)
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
        {0, 3, 1, -719468},
        {0, 1, 1, -719528}, // year 0 is a leap year: 31 + 29 days before 1 March
        {-1, 12, 31, -719529},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << '-' << c.m << '-' << c.d);
        EXPECT_EQ(daysFromCivil(c.y, c.m, c.d), c.days);
        EXPECT_EQ(civilFromDays(c.days), (CivilDate{c.y, c.m, c.d}));
    }
    EXPECT_EQ(daysFromCivil(2026, 2, 31), 20515); // past the month's end: 3 March
}

TEST(Dates, SerialDaysOfBothSystems)
{
    struct Case {
        std::int64_t serial;
        bool date1904;
        CivilDate date;
        int weekday; // 0 Sunday, as spreadsheets count it
    };
    const Case cases[] = {
        {1, false, {1900, 1, 1}, 0}, // a Monday in truth; the phantom day shifts it
        {59, false, {1900, 2, 28}, 2},
        {61, false, {1900, 3, 1}, 4}, // from here on the count is the calendar's
        {45413, false, {2024, 5, 1}, 3},
        {46356, false, {2026, 11, 30}, 1},
        {2958465, false, {9999, 12, 31}, 5},
        {0, true, {1904, 1, 1}, 5},
        {1, true, {1904, 1, 2}, 6},
        {44894, true, {2026, 11, 30}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.serial << (c.date1904 ? " (1904)" : " (1900)"));
        EXPECT_EQ(civilFromSerialDay(c.serial, c.date1904), c.date);
        EXPECT_EQ(serialDayFromCivil(c.date.year, c.date.month, c.date.day, c.date1904), c.serial);
        EXPECT_EQ(weekdayOfSerialDay(c.serial, c.date1904), c.weekday);
    }
    // Days the 1900 system shows but the calendar never had.
    EXPECT_EQ(civilFromSerialDay(60, false), (CivilDate{1900, 2, 29}));
    EXPECT_EQ(civilFromSerialDay(0, false), (CivilDate{1900, 1, 0}));
}

TEST(Dates, MovingASerialToTheOtherSystemKeepsItsDate)
{
    // 2026-11-30 18:00 in both systems, and back.
    EXPECT_EQ(serialInDateSystem(44894.75, true, false), 46356.75);
    EXPECT_EQ(serialInDateSystem(46356.75, false, true), 44894.75);
    EXPECT_EQ(serialInDateSystem(46356.75, false, false), 46356.75);
    EXPECT_EQ(serialInDateSystem(44894.75, true, true), 44894.75);
    // 1900-02-28 lies before the phantom day: one day less to move, in either direction.
    const double feb28in1904 = double(daysFromCivil(1900, 2, 28) - daysFromCivil(1904, 1, 1));
    EXPECT_EQ(serialInDateSystem(59, false, true), feb28in1904);
    EXPECT_EQ(serialInDateSystem(feb28in1904, true, false), 59);
}

TEST(Dates, WhatANumberFormatShows)
{
    using K = DateFormatKind;
    struct Case {
        const char* code;
        K kind;
    };
    const Case cases[] = {
        {"General", K::None},
        {"0.00", K::None},
        {"#,##0.00_);(#,##0.00)", K::None},
        {"0.00E+00", K::None},
        {"@", K::None},
        {"\"day\" 0", K::None},
        {"0\\d", K::None},
        {"[Red]0.00", K::None},
        {"[Magenta]0.00", K::None}, // a colour whose name starts with M is no month
        {"[$-804]0.00", K::None},
        {"0;[Red]-0;\"m\"", K::None},
        {"0;[h]:mm", K::None}, // only the first section counts
        {"_(* #,##0_);_(* \\(#,##0\\);_(* \"-\"_);_(@_)", K::None},
        {"h:mm", K::Time},
        {"hh:mm:ss", K::Time},
        {"mm:ss", K::Time}, // m before s is minutes
        {"[h]:mm:ss", K::Time},
        {"[mm]:ss", K::Time},
        {"h:mm AM/PM", K::Time}, // the M of AM/PM is no month
        {"上午/下午h\"时\"mm\"分\"", K::Time},
        {"yyyy-mm-dd", K::Date},
        {"m/d/yy", K::Date},
        {"mmm-yy", K::Date},
        {"m/d/yy h:mm", K::Date},
        {"[$-804]yyyy\"年\"m\"月\"d\"日\"", K::Date},
        {"m", K::Date}, // m alone is the month
        {"aaaa", K::Date},
        {"dd/mm/yyyy;@", K::Date},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(dateFormatKind(c.code), c.kind);
        EXPECT_EQ(isDateFormat(c.code), c.kind != K::None);
    }
}
