// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/import/xlsx/xlsxcommon.h"

#include "platform/trim.h"
#include "platform/utf8.h"
#include "spreadsheet/import/spreadsheetformats.h"
#include "spreadsheet/model/dates.h"

#include <charconv>
#include <cmath>

namespace ss::xlsx {

namespace {

using platform::trim;

// Reads exactly `n` decimal digits starting at `pos` into `out` ("2026" gives 2026); false when
// they run past the end or any is not a digit, and `out` may then hold a partial value.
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

// Letters count in base 26 with no zero digit (A is 1, Z is 26), lower case folded by subtracting
// 32: "AB" is 1*26+2 = 28, returned 0-based as 27.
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
    // The check is made on the 1-based value, before it is made 0-based.
    if (col > kMaxCols)
        return std::nullopt;
    return col - 1;
}

// "B12": the letter loop leaves col 2 and i 1, the digits give row 12, returned as {11, 1}. A "$"
// marker stops the letters with i at 0, so "$A$1" is refused.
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
        // More than three letters is refused at once, which keeps col small.
        if (++i > 3)
            return std::nullopt;
    }
    // Refuses no letters, no digits, or more than seven digits, so row cannot overflow before its
    // range test.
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

// The corners are normalised separately for rows and columns: "A3:B1" gives rows 0 to 2 and
// columns 0 to 1; without a colon the range is the one cell.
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

// from_chars takes no leading '+', so one is stripped first; it does take "inf" and "nan", which
// isfinite then refuses, and an out-of-range value fails with ec.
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

// from_chars for an unsigned type refuses a '-' sign; trailing text ("12abc") fails the end test
// and overflow fails with ec.
std::optional<std::uint64_t> parseUInt(std::string_view s, std::uint64_t max)
{
    s = trim(s);
    std::uint64_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty() || v > max)
        return std::nullopt;
    return v;
}

// "on" and "off" are accepted as well; anything else, including an empty string, gives `fallback`.
bool parseBool(std::string_view s, bool fallback)
{
    s = trim(s);
    if (s == "1" || s == "true" || s == "on")
        return true;
    if (s == "0" || s == "false" || s == "off")
        return false;
    return fallback;
}

// The date part is fixed-width yyyy-mm-dd with the day checked only against 1 to 31.
// "2026-12-10T08:30:00Z" gives time 8*3600 + 30*60 = 30600 seconds, adding 30600/86400 =
// 0.354166... to the day number.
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
    return double(serialDayFromCivil(y, mo, d, date1904)) + seconds / 86400.0;
}

namespace {

// The four hex digits of an escape at s[i] ("_x" already seen at i - 2), or -1.
long hex4(std::string_view s, std::size_t i)
{
    // The closing '_' must sit four places on: in "_x000D_" the call at the '0' reads "000D" as
    // 13.
    if (i + 5 > s.size() || s[i + 4] != '_')
        return -1;
    long v = 0;
    for (std::size_t k = i; k < i + 4; ++k) {
        const char c = s[k];
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return -1;
        v = v * 16 + d;
    }
    return v;
}


} // namespace

void decodeEscapes(std::string& text)
{
    // Without "_x" the text is left untouched and nothing is allocated.
    std::size_t i = text.find("_x");
    if (i == std::string::npos)
        return;
    std::string out(text, 0, i);
    out.reserve(text.size());
    while (i < text.size()) {
        const long unit = text[i] == '_' && i + 1 < text.size() && text[i + 1] == 'x' ? hex4(text, i + 2) : -1;
        if (unit < 0) {
            out += text[i++];
            continue;
        }
        // Skips the whole seven-character escape, so a decoded '_' never opens a new one:
        // "_x005F_x0041_" becomes "_x0041_" as literal text.
        i += 7;
        std::uint32_t cp = std::uint32_t(unit);
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            const long low = i + 1 < text.size() && text[i] == '_' && text[i + 1] == 'x' ? hex4(text, i + 2) : -1;
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // "_xD83D__xDE00_": 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, one character from
                // two escapes.
                cp = 0x10000 + ((cp - 0xD800) << 10) + std::uint32_t(low - 0xDC00);
                i += 7;
            } else {
                // A high surrogate without a following low one becomes U+FFFD; the next escape, if
                // any, is decoded on its own in the next pass.
                cp = 0xFFFD;
            }
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        platform::appendUtf8(out, cp);
    }
    text.swap(out);
}

bool relTypeIs(std::string_view type, std::string_view kind)
{
    // The '/' must sit right before `kind`, so kind "sheet" does not match a type ending in
    // "/chartsheet"; the size test keeps that index inside the string.
    return type.size() > kind.size() && type.ends_with(kind)
        && type[type.size() - kind.size() - 1] == '/';
}

// Segments are split on '/': ".." drops the last kept segment and is ignored at the root, "." and
// empty segments are dropped. "xl/worksheets/sheet1.xml" + "../drawings/d1.xml" gives
// "xl/drawings/d1.xml".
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
    // A relative target starts from the source's folder; a source with no '/' lies at the root and
    // adds nothing.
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
    // A part at the root gets "_rels/" in front; an empty part gives "_rels/.rels", the package's
    // own relationships.
    const auto slash = part.rfind('/');
    if (slash == std::string_view::npos)
        return "_rels/" + std::string(part) + ".rels";
    return std::string(part.substr(0, slash)) + "/_rels/" + std::string(part.substr(slash + 1))
         + ".rels";
}

} // namespace ss::xlsx
