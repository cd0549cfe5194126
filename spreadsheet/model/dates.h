// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <cstdint>
#include <string_view>

// The date rules of workbooks, in one place: serial day numbers of the two date systems, the
// 1900 system's phantom leap day, calendar dates, and which number formats show dates. Readers,
// the automation's text form, the clipboard and the window all count days through these.
// Pure functions: no allocation, safe from any thread.
namespace ss {

// A day of the proleptic Gregorian calendar. Day 0 of a month only comes from serial 0 of the
// 1900 system, which spreadsheets show as 1900-01-00.
struct CivilDate {
    std::int64_t year = 1970;
    unsigned month = 1; // 1 to 12
    unsigned day = 1;   // 1 to 31 (0 for 1900-01-00)
    friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

// Days from 1970-01-01 to y-m-d; negative before it. `m` is 1 to 12 and `d` at least 1; a day
// past the end of its month counts on into the next month.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d);
// The date `days` after 1970-01-01 (before it when negative).
CivilDate civilFromDays(std::int64_t days);

// Whole serial days. The 1900 system counts 1900-01-01 as day 1 and has a 29 February 1900
// that never was (day 60), so days before 1 March 1900 sit one lower than a plain count from
// 1899-12-30; the 1904 system counts 1904-01-01 as day 0 and has no such day.
std::int64_t serialDayFromCivil(std::int64_t y, unsigned m, unsigned d, bool date1904);
// The calendar date of a serial day: day 60 of the 1900 system is 1900-02-29 and day 0 is
// 1900-01-00, as spreadsheets show them.
CivilDate civilFromSerialDay(std::int64_t day, bool date1904);
// The weekday of a serial day, 0 for Sunday, as spreadsheets count it (in the 1900 system
// before March 1900 that is one day off the true calendar, because of the phantom day).
int weekdayOfSerialDay(std::int64_t day, bool date1904);

// Days from 1904-01-01 back to the 1900 system's day 0: a serial of the 1904 system plus
// this is the same moment in the 1900 system (for every date from 1 March 1900 on).
inline constexpr double k1904SerialOffset = 1462;
// The serial `serial` of one date system as the serial of the same date and time in the other.
double serialInDateSystem(double serial, bool from1904, bool to1904);

// What the first section of a number format shows of a serial number: nothing of a date,
// only a time of day or a duration (h:mm, mm:ss, [h]:mm), or a calendar date (with or without
// a time). Letters inside quotes, after \ _ *, in colours and locale tags ([Red], [$-804],
// [Magenta]) and in AM/PM do not count; m is minutes right after h or right before s.
enum class DateFormatKind : std::uint8_t { None, Time, Date };
DateFormatKind dateFormatKind(std::string_view formatCode);
// Whether the first section shows a date or a time.
bool isDateFormat(std::string_view formatCode);

} // namespace ss
