// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <cstddef>
#include <string_view>
#include <utility>

// The one trim of the programs, without a toolkit, so that the engine, the settings file and the
// forms share it. Two sets of characters are trimmed:
//  - controls and blanks, codes 0 to 32: what the forms drop around what the user typed, and
//    the white space around values in the workbook files (XML allows no other control there);
//  - blanks and tabs only: what the profile functions drop around names and values in sys.ini.
namespace platform {

constexpr bool isControlOrBlank(char32_t c)
{
    return c <= 32;
}

constexpr bool isBlankOrTab(char32_t c)
{
    return c == ' ' || c == '\t';
}

// The bounds [first, last) of `text` without its leading and trailing characters that `drop`
// picks. Works on any indexable text (std::string_view, QString).
template <typename Text, typename Drop>
constexpr std::pair<std::size_t, std::size_t> trimBounds(const Text& text, Drop drop)
{
    std::size_t first = 0;
    std::size_t last = std::size_t(text.size());
    while (first < last && drop(text[first]))
        ++first;
    while (last > first && drop(text[last - 1]))
        --last;
    return {first, last};
}

// Drops leading and trailing characters with codes 0 to 32. UTF-8 sequences are never cut:
// their bytes are all above 127.
constexpr std::string_view trim(std::string_view s)
{
    const auto [first, last] = trimBounds(s, [](char c) { return isControlOrBlank(static_cast<unsigned char>(c)); });
    return s.substr(first, last - first);
}

// Drops leading and trailing blanks and tabs only.
constexpr std::string_view trimBlanks(std::string_view s)
{
    const auto [first, last] = trimBounds(s, [](char c) { return isBlankOrTab(static_cast<unsigned char>(c)); });
    return s.substr(first, last - first);
}

} // namespace platform
