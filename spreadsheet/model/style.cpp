// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/model/style.h"

#include <functional>
#include <string_view>

namespace ss {

namespace {

// Folds v into h. Shifted copies of h enter each step, so the result depends on the order of the
// calls: the same field values mixed in another order give another hash.
void mix(std::size_t& h, std::size_t v)
{
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
}

void mixLine(std::size_t& h, const BorderLine& b)
{
    mix(h, std::size_t(b.style));
    mix(h, b.color);
}

} // namespace

// Every field that CellStyle's operator== compares goes into the hash. Equal styles therefore
// always hash alike, and StyleTable::intern relies on that to find them.
std::size_t hashStyle(const CellStyle& s)
{
    std::size_t h = std::hash<std::string_view>{}(s.font.name);
    mix(h, std::hash<double>{}(s.font.size));
    // The four font flags share one word: bold, italic and strike take bits 0 to 2, and underline
    // starts at bit 3.
    mix(h, (std::size_t(s.font.bold) << 0) | (std::size_t(s.font.italic) << 1)
               | (std::size_t(s.font.strike) << 2) | (std::size_t(s.font.underline) << 3));
    mix(h, s.font.color);
    mix(h, std::size_t(s.fill.pattern));
    mix(h, s.fill.fgColor);
    mix(h, s.fill.bgColor);
    mixLine(h, s.borders.left);
    mixLine(h, s.borders.right);
    mixLine(h, s.borders.top);
    mixLine(h, s.borders.bottom);
    // Each field gets its own bits, so different alignments stay apart before mixing. Example:
    // Center (2), Top (2 << 4 = 32), wrap (256) and indent 1 (512) pack to 802.
    mix(h, (std::size_t(s.alignment.horizontal) << 0) | (std::size_t(s.alignment.vertical) << 4)
               | (std::size_t(s.alignment.wrap) << 8) | (std::size_t(s.alignment.indent) << 9));
    mix(h, std::hash<std::string_view>{}(s.numberFormat));
    return h;
}

StyleTable::StyleTable()
{
    // The default-constructed style takes slot 0. It is indexed under its own hash so that intern
    // returns 0 for an equal style.
    m_styles.emplace_back();
    m_index.emplace(hashStyle(m_styles[0]), 0);
}

StyleId StyleTable::intern(const CellStyle& style)
{
    const std::size_t h = hashStyle(style);
    // Several ids can share a hash. The loop compares whole styles, so only an equal style is
    // reused and a mere collision adds a new entry.
    auto [first, last] = m_index.equal_range(h);
    for (auto it = first; it != last; ++it) {
        if (m_styles[it->second] == style)
            return it->second;
    }
    const auto id = static_cast<StyleId>(m_styles.size());
    m_styles.push_back(style);
    m_index.emplace(h, id);
    return id;
}

void StyleTable::setDefault(const CellStyle& style)
{
    // The entry for id 0 is filed under the old default's hash. Only that entry is removed,
    // leaving other ids with the same hash in place, and id 0 is then filed again under the new
    // style's hash.
    auto [first, last] = m_index.equal_range(hashStyle(m_styles[0]));
    for (auto it = first; it != last; ++it) {
        if (it->second == 0) {
            m_index.erase(it);
            break;
        }
    }
    m_styles[0] = style;
    m_index.emplace(hashStyle(style), 0);
}

} // namespace ss
