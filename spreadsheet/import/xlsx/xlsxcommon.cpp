// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "xlsxcommon.h"

#include <charconv>
#include <cmath>

namespace ss::xlsx {

namespace {

std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + std::int64_t(doe) - 719468;
}

bool digits(std::string_view s, std::size_t pos, std::size_t n, unsigned& out)
{
    if (pos + n > s.size())
        return false;
    out = 0;
    for (std::size_t i = pos; i < pos + n; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return false;
        out = out * 10 + unsigned(s[i] - '0');
    }
    return true;
}

} // namespace

std::optional<ColIndex> parseColumn(std::string_view s)
{
    if (s.empty() || s.size() > 3)
        return std::nullopt;
    std::uint32_t col = 0;
    for (char ch : s) {
        if (ch >= 'a' && ch <= 'z')
            ch = char(ch - 32);
        if (ch < 'A' || ch > 'Z')
            return std::nullopt;
        col = col * 26 + std::uint32_t(ch - 'A' + 1);
    }
    if (col > kMaxCols)
        return std::nullopt;
    return col - 1;
}

std::optional<CellRef> parseCellRef(std::string_view s)
{
    std::size_t i = 0;
    std::uint32_t col = 0;
    while (i < s.size()) {
        char ch = s[i];
        if (ch >= 'a' && ch <= 'z')
            ch = char(ch - 32);
        if (ch < 'A' || ch > 'Z')
            break;
        col = col * 26 + std::uint32_t(ch - 'A' + 1);
        if (++i > 3)
            return std::nullopt;
    }
    if (i == 0 || col > kMaxCols || i == s.size() || i + 7 < s.size())
        return std::nullopt;
    std::uint32_t row = 0;
    for (std::size_t j = i; j < s.size(); ++j) {
        if (s[j] < '0' || s[j] > '9')
            return std::nullopt;
        row = row * 10 + std::uint32_t(s[j] - '0');
    }
    if (row == 0 || row > kMaxRows)
        return std::nullopt;
    return CellRef{row - 1, col - 1};
}

std::optional<Range> parseRange(std::string_view s)
{
    s = trim(s);
    const auto colon = s.find(':');
    const auto a = parseCellRef(s.substr(0, colon));
    if (!a)
        return std::nullopt;
    auto b = a;
    if (colon != std::string_view::npos) {
        b = parseCellRef(s.substr(colon + 1));
        if (!b)
            return std::nullopt;
    }
    return Range{std::min(a->row, b->row), std::min(a->col, b->col), std::max(a->row, b->row),
                 std::max(a->col, b->col)};
}

std::optional<double> parseDouble(std::string_view s)
{
    s = trim(s);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<std::uint64_t> parseUInt(std::string_view s, std::uint64_t max)
{
    s = trim(s);
    std::uint64_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty() || v > max)
        return std::nullopt;
    return v;
}

bool parseBool(std::string_view s, bool fallback)
{
    s = trim(s);
    if (s == "1" || s == "true" || s == "on")
        return true;
    if (s == "0" || s == "false" || s == "off")
        return false;
    return fallback;
}

std::optional<double> isoToSerial(std::string_view s, bool date1904)
{
    s = trim(s);
    unsigned y = 0, mo = 0, d = 0;
    if (!digits(s, 0, 4, y) || s.size() < 10 || s[4] != '-' || !digits(s, 5, 2, mo) || s[7] != '-'
        || !digits(s, 8, 2, d) || mo < 1 || mo > 12 || d < 1 || d > 31)
        return std::nullopt;
    double seconds = 0;
    std::size_t i = 10;
    if (i < s.size() && (s[i] == 'T' || s[i] == ' ')) {
        unsigned h = 0, mi = 0, sec = 0;
        if (!digits(s, i + 1, 2, h) || i + 3 >= s.size() || s[i + 3] != ':'
            || !digits(s, i + 4, 2, mi) || h > 24 || mi > 59)
            return std::nullopt;
        i += 6;
        if (i < s.size() && s[i] == ':') {
            if (!digits(s, i + 1, 2, sec) || sec > 60)
                return std::nullopt;
            i += 3;
        }
        seconds = h * 3600.0 + mi * 60.0 + sec;
        if (i < s.size() && s[i] == '.') {
            std::size_t j = i + 1;
            double scale = 0.1;
            while (j < s.size() && s[j] >= '0' && s[j] <= '9') {
                seconds += (s[j] - '0') * scale;
                scale /= 10;
                ++j;
            }
            i = j;
        }
    }
    // A zone suffix is accepted and ignored: spreadsheet dates carry no zone.
    if (i < s.size() && s[i] != 'Z' && s[i] != '+' && s[i] != '-')
        return std::nullopt;
    const std::int64_t days = daysFromCivil(y, mo, d);
    const std::int64_t epoch = date1904 ? daysFromCivil(1904, 1, 1) : daysFromCivil(1899, 12, 30);
    double serial = double(days - epoch);
    // The 1900 system counts a 29 February 1900 that never was; dates before March 1900 sit
    // one lower.
    if (!date1904 && serial < 61)
        serial -= 1;
    return serial + seconds / 86400.0;
}

std::string_view builtinNumberFormat(std::uint32_t id)
{
    switch (id) {
    case 0: return "General";
    case 1: return "0";
    case 2: return "0.00";
    case 3: return "#,##0";
    case 4: return "#,##0.00";
    case 5: return "\"$\"#,##0_);(\"$\"#,##0)";
    case 6: return "\"$\"#,##0_);[Red](\"$\"#,##0)";
    case 7: return "\"$\"#,##0.00_);(\"$\"#,##0.00)";
    case 8: return "\"$\"#,##0.00_);[Red](\"$\"#,##0.00)";
    case 9: return "0%";
    case 10: return "0.00%";
    case 11: return "0.00E+00";
    case 12: return "# ?/?";
    case 13: return "# ?\?/?\?";
    case 14: return "mm-dd-yy";
    case 15: return "d-mmm-yy";
    case 16: return "d-mmm";
    case 17: return "mmm-yy";
    case 18: return "h:mm AM/PM";
    case 19: return "h:mm:ss AM/PM";
    case 20: return "h:mm";
    case 21: return "h:mm:ss";
    case 22: return "m/d/yy h:mm";
    // Ids 27 to 36 and 50 to 58 are built in for Chinese (PRC) Excel, which writes them without
    // a definition.
    case 27: return "yyyy\"年\"m\"月\"";
    case 28: return "m\"月\"d\"日\"";
    case 29: return "m\"月\"d\"日\"";
    case 30: return "m-d-yy";
    case 31: return "yyyy\"年\"m\"月\"d\"日\"";
    case 32: return "h\"时\"mm\"分\"";
    case 33: return "h\"时\"mm\"分\"ss\"秒\"";
    case 34: return "上午/下午h\"时\"mm\"分\"";
    case 35: return "上午/下午h\"时\"mm\"分\"ss\"秒\"";
    case 36: return "yyyy\"年\"m\"月\"";
    case 37: return "#,##0 ;(#,##0)";
    case 38: return "#,##0 ;[Red](#,##0)";
    case 39: return "#,##0.00;(#,##0.00)";
    case 40: return "#,##0.00;[Red](#,##0.00)";
    case 41: return "_(* #,##0_);_(* \\(#,##0\\);_(* \"-\"_);_(@_)";
    case 42: return "_(\"$\"* #,##0_);_(\"$\"* \\(#,##0\\);_(\"$\"* \"-\"_);_(@_)";
    case 43: return "_(* #,##0.00_);_(* \\(#,##0.00\\);_(* \"-\"?\?_);_(@_)";
    case 44: return "_(\"$\"* #,##0.00_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"?\?_);_(@_)";
    case 45: return "mm:ss";
    case 46: return "[h]:mm:ss";
    case 47: return "mmss.0";
    case 48: return "##0.0E+0";
    case 49: return "@";
    case 50: return "yyyy\"年\"m\"月\"";
    case 51: return "m\"月\"d\"日\"";
    case 52: return "yyyy\"年\"m\"月\"";
    case 53: return "m\"月\"d\"日\"";
    case 54: return "m\"月\"d\"日\"";
    case 55: return "上午/下午h\"时\"mm\"分\"";
    case 56: return "上午/下午h\"时\"mm\"分\"ss\"秒\"";
    case 57: return "yyyy\"年\"m\"月\"";
    case 58: return "m\"月\"d\"日\"";
    default: return {};
    }
}

bool relTypeIs(std::string_view type, std::string_view kind)
{
    return type.size() > kind.size() && type.ends_with(kind)
        && type[type.size() - kind.size() - 1] == '/';
}

std::string resolveTarget(std::string_view source, std::string_view target)
{
    std::vector<std::string_view> parts;
    auto push = [&](std::string_view path) {
        while (!path.empty()) {
            const auto slash = path.find('/');
            const std::string_view seg = path.substr(0, slash);
            if (seg == "..") {
                if (!parts.empty())
                    parts.pop_back();
            } else if (!seg.empty() && seg != ".") {
                parts.push_back(seg);
            }
            if (slash == std::string_view::npos)
                break;
            path.remove_prefix(slash + 1);
        }
    };
    if (target.empty() || target.front() != '/') {
        const auto slash = source.rfind('/');
        if (slash != std::string_view::npos)
            push(source.substr(0, slash));
    }
    push(target);
    std::string out;
    for (std::string_view p : parts) {
        if (!out.empty())
            out += '/';
        out += p;
    }
    return out;
}

std::string relsPartOf(std::string_view part)
{
    const auto slash = part.rfind('/');
    if (slash == std::string_view::npos)
        return "_rels/" + std::string(part) + ".rels";
    return std::string(part.substr(0, slash)) + "/_rels/" + std::string(part.substr(slash + 1))
         + ".rels";
}

} // namespace ss::xlsx
