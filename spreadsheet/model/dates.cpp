// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/model/dates.h"

namespace ss {

namespace {

// Day 0 of each system, counted from 1970-01-01.
constexpr std::int64_t kEpoch1900 = -25569; // 1899-12-30
constexpr std::int64_t kEpoch1904 = -24107; // 1904-01-01

// The first serial day of the 1900 system counted plainly from 1899-12-30 (1 March 1900).
constexpr std::int64_t kFirstTrueDay1900 = 61;

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool startsWithNoCase(std::string_view s, std::size_t i, std::string_view word)
{
    if (s.size() - i < word.size())
        return false;
    for (std::size_t k = 0; k < word.size(); ++k) {
        if (lower(s[i + k]) != word[k])
            return false;
    }
    return true;
}

} // namespace

// H. Hinnant's days_from_civil: counts in 400-year eras that start on 1 March, so the leap day
// falls at the end of the year and the month lengths follow a fixed pattern.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + std::int64_t(doe) - 719468;
}

// Its inverse, civil_from_days.
CivilDate civilFromDays(std::int64_t z)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    CivilDate c;
    c.day = doy - (153 * mp + 2) / 5 + 1;
    c.month = mp < 10 ? mp + 3 : mp - 9;
    c.year = std::int64_t(yoe) + era * 400 + (c.month <= 2);
    return c;
}

std::int64_t serialDayFromCivil(std::int64_t y, unsigned m, unsigned d, bool date1904)
{
    const std::int64_t days = daysFromCivil(y, m, d);
    if (date1904)
        return days - kEpoch1904;
    const std::int64_t serial = days - kEpoch1900;
    return serial < kFirstTrueDay1900 ? serial - 1 : serial;
}

CivilDate civilFromSerialDay(std::int64_t day, bool date1904)
{
    if (date1904)
        return civilFromDays(day + kEpoch1904);
    if (day == 0)
        return {1900, 1, 0};
    if (day == 60)
        return {1900, 2, 29};
    return civilFromDays(day + kEpoch1900 + (day < 60 ? 1 : 0));
}

int weekdayOfSerialDay(std::int64_t day, bool date1904)
{
    // 1904-01-01 was a Friday; the 1900 system takes its day 1 for a Sunday.
    const std::int64_t w = (day + (date1904 ? 5 : 6)) % 7;
    return int(w < 0 ? w + 7 : w);
}

double serialInDateSystem(double serial, bool from1904, bool to1904)
{
    if (from1904 == to1904)
        return serial;
    // Dates before 1 March 1900 have no phantom day between them and 1904, so they move one
    // day less (none of them is a date the 1904 system can show, but they keep their order).
    if (from1904) {
        const double moved = serial + k1904SerialOffset;
        return moved < double(kFirstTrueDay1900) ? moved - 1 : moved;
    }
    const double moved = serial - k1904SerialOffset;
    return serial < double(kFirstTrueDay1900) ? moved + 1 : moved;
}

DateFormatKind dateFormatKind(std::string_view code)
{
    bool date = false;
    bool time = false;
    // A month-or-minute code waiting for the next date code to decide it.
    bool pendingM = false;
    char previous = 0; // the last date code: 'y', 'm', 'd', 'h', 's' ('h' and 's' also elapsed)

    auto dateCode = [&](char kind, std::size_t length) {
        if (pendingM) {
            // m right before seconds is minutes; before anything else it is the month.
            if (kind == 's')
                time = true;
            else
                date = true;
            pendingM = false;
        }
        switch (kind) {
        case 'y':
        case 'd':
        case 'a': // aaa, aaaa: the weekday
            date = true;
            break;
        case 'h':
        case 's':
            time = true;
            break;
        case 'm':
            if (length > 2)
                date = true; // mmm and longer: the month's name
            else if (previous == 'h')
                time = true;
            else
                pendingM = true;
            break;
        default:
            break;
        }
        previous = kind;
    };

    for (std::size_t i = 0; i < code.size() && !date; ++i) {
        const char c = code[i];
        const char lc = lower(c);
        if (c == ';')
            break; // only the first section counts
        if (c == '"') {
            const std::size_t end = code.find('"', i + 1);
            if (end == std::string_view::npos)
                break;
            i = end;
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i; // the next character is literal text, padding or fill
        } else if (c == '[') {
            const std::size_t end = code.find(']', i + 1);
            if (end == std::string_view::npos)
                break;
            // [h], [mm], [ss] are elapsed time; [Red], [Magenta], [$-804], [>100] are not dates.
            const std::string_view inner = code.substr(i + 1, end - i - 1);
            if (!inner.empty() && inner.find_first_not_of("hHmMsS") == std::string_view::npos) {
                time = true;
                pendingM = false;
                previous = lower(inner[0]);
            }
            i = end;
        } else if (startsWithNoCase(code, i, "general")) {
            i += 6;
        } else if (lc == 'e' && i + 1 < code.size() && (code[i + 1] == '+' || code[i + 1] == '-')) {
            ++i; // an exponent
        } else if (startsWithNoCase(code, i, "am/pm")) {
            time = true;
            i += 4;
        } else if (startsWithNoCase(code, i, "a/p")) {
            time = true;
            i += 2;
        } else if (lc == 'y' || lc == 'm' || lc == 'd' || lc == 'h' || lc == 's'
                   || (lc == 'a' && startsWithNoCase(code, i, "aaa"))) {
            std::size_t j = i;
            while (j < code.size() && lower(code[j]) == lc)
                ++j;
            dateCode(lc, j - i);
            i = j - 1;
        }
    }
    if (pendingM)
        date = true; // m with no seconds after it is the month
    if (date)
        return DateFormatKind::Date;
    return time ? DateFormatKind::Time : DateFormatKind::None;
}

bool isDateFormat(std::string_view code)
{
    return dateFormatKind(code) != DateFormatKind::None;
}

} // namespace ss
