// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/import/xlsx/xlsxcommon.h"

#include "spreadsheet/import/spreadsheetformats.h"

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
