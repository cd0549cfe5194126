// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/export/sheetname.h"

#include "spreadsheet/export/xmltext.h"

#include <cstring>

namespace ss::xlsxexport {

namespace {

constexpr std::size_t kMaxSheetName = 31;

// The longest start of a valid UTF-8 text that holds at most `units` UTF-16 units.
std::string cut(const std::string& text, std::size_t units)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the sequence length, and a four-byte sequence is one character
        // outside the BMP, two UTF-16 units. The text comes from validUtf8 and keeps its sequences
        // whole, so each i here is a lead byte.
        const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        count += n == 4 ? 2 : 1;
        // Stops before the character that would pass the limit, so a surrogate pair is never
        // split: at 30 of 31 units a four-byte character would make 32 and is left out.
        if (count > units)
            return text.substr(0, i);
        i += n;
    }
    return text;
}

std::string lower(std::string t)
{
    for (char& ch : t) {
        if (ch >= 'A' && ch <= 'Z')
            ch = char(ch - 'A' + 'a');
    }
    return t;
}

} // namespace

std::string validSheetName(const std::string& name, std::set<std::string>& used, std::size_t index)
{
    std::string s = validUtf8(name);
    for (char& ch : s) {
        // The '\0' test keeps strchr from matching the terminator of its own list; a NUL byte is
        // below 0x20 and becomes '_' anyway.
        if (static_cast<unsigned char>(ch) < 0x20 || (ch != '\0' && std::strchr("[]:*?/\\", ch)))
            ch = '_';
    }
    while (!s.empty() && s.front() == '\'')
        s.erase(0, 1);
    while (!s.empty() && s.back() == '\'')
        s.pop_back();
    s = cut(s, kMaxSheetName);
    // The cut can leave an apostrophe at the new end, so trailing ones are stripped again.
    while (!s.empty() && s.back() == '\'')
        s.pop_back();
    if (s.empty())
        s = "Sheet" + std::to_string(index + 1);
    std::string candidate = s;
    // Each try cuts the base name, not the last candidate, to leave room for the suffix: a 31-unit
    // name met twice becomes its first 27 units plus " (2)". Only ASCII letters are folded to
    // lower case for the comparison.
    for (int n = 2; used.count(lower(candidate)); ++n) {
        const std::string suffix = " (" + std::to_string(n) + ")";
        candidate = cut(s, kMaxSheetName - suffix.size()) + suffix;
    }
    used.insert(lower(candidate));
    return candidate;
}

} // namespace ss::xlsxexport
