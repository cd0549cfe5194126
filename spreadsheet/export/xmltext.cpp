// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/export/xmltext.h"

#include "platform/utf8.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <cstdint>

namespace ss::xlsxexport {

namespace {

// Used both as the decode result for a bad byte and as the character written in its place.
constexpr std::uint32_t kReplacement = 0xFFFD;

// The character at s[i], its length in bytes through `length`; a byte that does not start a
// well-formed sequence (overlong forms, surrogates and values past U+10FFFF included) is
// U+FFFD of length 1.
std::uint32_t decode(std::string_view s, std::size_t i, std::size_t& length)
{
    // ASCII takes one byte. For example "\xC3\xA9" gives n=2 and cp=0x03, then (0x03<<6)|0x29 =
    // 0xE9, which is at least min 0x80, so the result is U+00E9 with length 2.
    const auto b0 = static_cast<unsigned char>(s[i]);
    length = 1;
    if (b0 < 0x80)
        return b0;
    std::size_t n;
    std::uint32_t cp;
    std::uint32_t min;
    if ((b0 & 0xE0) == 0xC0) {
        n = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        n = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        n = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return kReplacement;
    }
    // A sequence cut off by the end of the text counts as one bad byte.
    if (i + n > s.size())
        return kReplacement;
    for (std::size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        // On a bad continuation byte, length stays 1, so the next byte is decoded on its own.
        if ((b & 0xC0) != 0x80)
            return kReplacement;
        cp = (cp << 6) | (b & 0x3F);
    }
    // `min` rejects overlong forms: "\xC0\x80" decodes to 0, which is below 0x80, so it gives
    // U+FFFD.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return kReplacement;
    length = n;
    return cp;
}

// Writes four uppercase hex digits of a 16-bit unit; for example 0x0D becomes "_x000D_". Every
// caller passes a value of at most 0xFFFF.
void appendEscape(std::string& out, std::uint32_t unit)
{
    static const char hex[] = "0123456789ABCDEF";
    out += "_x";
    out += hex[(unit >> 12) & 0xF];
    out += hex[(unit >> 8) & 0xF];
    out += hex[(unit >> 4) & 0xF];
    out += hex[unit & 0xF];
    out += '_';
}

bool isHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Whether s[i] begins "_xHHHH_", which a reader would take for an escape.
bool looksLikeEscape(std::string_view s, std::size_t i)
{
    // Both hex letter cases count, matching what a reader would accept; "_x0041_" matches.
    return i + 7 <= s.size() && s[i + 1] == 'x' && isHex(s[i + 2]) && isHex(s[i + 3])
        && isHex(s[i + 4]) && isHex(s[i + 5]) && s[i + 6] == '_';
}

// Characters of XML 1.0 apart from the C0 controls, which each caller treats its own way.
bool isXmlChar(std::uint32_t cp)
{
    // Surrogates and values past U+10FFFF never get here, because decode has already replaced
    // them.
    return cp != 0xFFFE && cp != 0xFFFF;
}

} // namespace

std::size_t utf16Length(std::string_view s)
{
    std::size_t units = 0;
    for (std::size_t i = 0; i < s.size();) {
        // ASCII fast path. A bad byte decodes to U+FFFD, which also counts as one unit. For
        // example "a" followed by U+1F600 counts 1 + 2 = 3.
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            ++units;
            ++i;
            continue;
        }
        std::size_t n;
        units += decode(s, i, n) > 0xFFFF ? 2 : 1;
        i += n;
    }
    return units;
}

std::string validUtf8(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        std::size_t n;
        const std::uint32_t cp = decode(s, i, n);
        // The length of 1 tells a bad byte apart from a real U+FFFD in the text, which decodes
        // with length 3 and is copied as it is.
        if (cp == kReplacement && n == 1)
            platform::appendUtf8(out, kReplacement);
        else
            out.append(s.data() + i, n);
        i += n;
    }
    return out;
}

void appendCellText(std::string& out, std::string_view s)
{
    std::size_t run = 0; // start of the bytes that go out as they are
    // Unchanged bytes from `run` are appended in one piece whenever a byte needs replacing, and
    // once more at the end.
    auto flush = [&](std::size_t end) { out.append(s.data() + run, end - run); };
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b >= 0x80) {
            std::size_t n;
            const std::uint32_t cp = decode(s, i, n);
            if (cp == kReplacement && n == 1) {
                flush(i);
                platform::appendUtf8(out, kReplacement);
                run = i + 1;
            } else if (!isXmlChar(cp)) {
                flush(i);
                appendEscape(out, cp);
                run = i + n;
            }
            i += n;
            continue;
        }
        const char* entity = nullptr;
        switch (b) {
        case '&': entity = "&amp;"; break;
        case '<': entity = "&lt;"; break;
        case '>': entity = "&gt;"; break;
        case '"': entity = "&quot;"; break;
        case '\t':
        case '\n':
            break;
        case '_':
            // The underscore is escaped, so "_x0041_" is written as "_x005F_x0041_" and reads back
            // as itself rather than as "A".
            if (looksLikeEscape(s, i)) {
                flush(i);
                appendEscape(out, '_');
                run = i + 1;
            }
            break;
        default:
            // Covers the carriage return and NUL, for example CR becomes "_x000D_".
            if (b < 0x20) {
                flush(i);
                appendEscape(out, b);
                run = i + 1;
            }
            break;
        }
        if (entity) {
            flush(i);
            out += entity;
            run = i + 1;
        }
        ++i;
    }
    flush(s.size());
}

void appendAttribute(std::string& out, std::string_view s)
{
    std::size_t run = 0;
    auto flush = [&](std::size_t end) { out.append(s.data() + run, end - run); };
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b >= 0x80) {
            std::size_t n;
            const std::uint32_t cp = decode(s, i, n);
            // Attributes get no _xHHHH_ escapes: a bad byte and U+FFFE/U+FFFF each become one
            // U+FFFD. run = i + n skips the whole sequence.
            if ((cp == kReplacement && n == 1) || !isXmlChar(cp)) {
                flush(i);
                platform::appendUtf8(out, kReplacement);
                run = i + n;
            }
            i += n;
            continue;
        }
        const char* entity = nullptr;
        switch (b) {
        case '&': entity = "&amp;"; break;
        case '<': entity = "&lt;"; break;
        case '>': entity = "&gt;"; break;
        case '"': entity = "&quot;"; break;
        case '\t': entity = "&#9;"; break;
        case '\n': entity = "&#10;"; break;
        case '\r': entity = "&#13;"; break;
        default:
            // Controls other than tab, line feed and carriage return cannot be written in XML 1.0,
            // even as references.
            if (b < 0x20) {
                flush(i);
                platform::appendUtf8(out, kReplacement);
                run = i + 1;
            }
            break;
        }
        if (entity) {
            flush(i);
            out += entity;
            run = i + 1;
        }
        ++i;
    }
    flush(s.size());
}

bool hasEdgeSpace(std::string_view s)
{
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    // An empty text has no edge space.
    return !s.empty() && (space(s.front()) || space(s.back()));
}

char* writeNumber(char* out, double value)
{
    // Readers that take a text without a point for an integer would lose the sign of -0.
    if (value == 0 && std::signbit(value)) {
        // std::to_chars would give "-0", which some readers take for the integer 0.
        std::memcpy(out, "-0.0", 4);
        return out + 4;
    }
    // The caller must provide kMaxNumberText bytes at `out`.
    return std::to_chars(out, out + kMaxNumberText, value).ptr;
}

} // namespace ss::xlsxexport
