// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/import/biff8/biff8styles.h"

#include "spreadsheet/import/biff8/biff8stream.h"
#include "spreadsheet/import/spreadsheetformats.h"

namespace ss::biff8 {

namespace {

// The value holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0xFF8000 gives (255,
// 128, 0).
Color fromRgb(std::uint32_t v)
{
    return rgb(std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v));
}

// Only the low three bits index the table, so every input maps to some alignment.
HAlign hAlign(std::uint8_t v)
{
    static constexpr HAlign map[8] = {HAlign::General, HAlign::Left,    HAlign::Center,
                                      HAlign::Right,   HAlign::Fill,    HAlign::Justify,
                                      HAlign::CenterContinuous, HAlign::Distributed};
    return map[v & 7];
}

// 2 and any value from 5 up give Bottom.
VAlign vAlign(std::uint8_t v)
{
    switch (v) {
    case 0: return VAlign::Top;
    case 1: return VAlign::Center;
    case 3: return VAlign::Justify;
    case 4: return VAlign::Distributed;
    default: return VAlign::Bottom;
    }
}

} // namespace

// The 56 entries stand for indexes 8 to 63, so m_palette[i] starts as the default colour of index
// i + 8 and a workbook without PALETTE still resolves colours.
StyleCollector::StyleCollector()
{
    for (std::size_t i = 0; i < 56; ++i)
        m_palette[i] = fromRgb(defaultIndexedColor(i + 8));
}

bool StyleCollector::addXf(const std::uint8_t* d, std::size_t size)
{
    // The last field read sits at bytes 18 and 19, so a body needs at least 20 bytes.
    if (size < 20)
        return false;
    XfRecord xf;
    xf.font = le16(d);
    xf.format = le16(d + 2);
    xf.isStyle = (le16(d + 4) & 0x0004) != 0;
    // Byte 6 packs horizontal alignment in bits 0 to 2, wrap in bit 3 and vertical alignment in
    // bits 4 to 6.
    xf.hAlign = d[6] & 0x07;
    xf.wrap = (d[6] & 0x08) != 0;
    xf.vAlign = (d[6] >> 4) & 0x07;
    xf.indent = d[8] & 0x0F;
    const std::uint32_t b1 = le32(d + 10);
    const std::uint32_t b2 = le32(d + 14);
    const std::uint16_t pat = le16(d + 18);
    // Four-bit line styles for left, right, top and bottom, then seven-bit palette indexes for
    // their colours.
    xf.border[0] = b1 & 0x0F;
    xf.border[1] = (b1 >> 4) & 0x0F;
    xf.border[2] = (b1 >> 8) & 0x0F;
    xf.border[3] = (b1 >> 12) & 0x0F;
    xf.borderColor[0] = (b1 >> 16) & 0x7F;
    xf.borderColor[1] = (b1 >> 23) & 0x7F;
    xf.borderColor[2] = b2 & 0x7F;
    xf.borderColor[3] = (b2 >> 7) & 0x7F;
    // The fill pattern is the top six bits of the second border word.
    xf.pattern = (b2 >> 26) & 0x3F;
    xf.patternColor = pat & 0x7F;
    xf.patternBackground = (pat >> 7) & 0x7F;
    m_xfs.push_back(xf);
    return true;
}

bool StyleCollector::setPalette(const std::uint8_t* d, std::size_t size)
{
    if (size < 2)
        return false;
    const std::size_t count = le16(d);
    // Each entry takes four bytes after the two-byte count, so 56 entries need 226 bytes; only the
    // first three bytes of an entry are used.
    if (size < 2 + 4 * count)
        return false;
    // Entries beyond the 56 that indexes 8..63 can name are ignored.
    for (std::size_t i = 0; i < count && i < 56; ++i) {
        const std::uint8_t* e = d + 2 + 4 * i;
        m_palette[i] = rgb(e[0], e[1], e[2]);
    }
    return true;
}

Color StyleCollector::color(std::uint16_t index) const
{
    // 0 to 7 are fixed; PALETTE replaces only 8 to 63.
    if (index < 8)
        return fromRgb(defaultIndexedColor(index));
    // Index 10, for example, reads m_palette[2].
    if (index < 64)
        return m_palette[index - 8];
    // 64 and up are the system's window text and background, tooltip colours and "automatic".
    return kAutoColor;
}

const FontRecord* StyleCollector::font(std::uint16_t index) const
{
    // Font index 4 is never written; indexes above it are one past their place in the list.
    if (index == 4)
        return m_fonts.empty() ? nullptr : &m_fonts[0];
    // Index 5 reads m_fonts[4], and index 3 reads m_fonts[3].
    const std::size_t pos = index > 4 ? index - 1u : index;
    if (pos < m_fonts.size())
        return &m_fonts[pos];
    // An index past the list falls back to the first font; null only when no FONT record was seen.
    return m_fonts.empty() ? nullptr : &m_fonts[0];
}

CellStyle StyleCollector::cellStyle(std::size_t index) const
{
    if (index >= m_xfs.size())
        return defaultStyle();
    // Cell XFs carry every attribute themselves. Their "attribute used" flags are not honoured:
    // common writers clear them while still storing the cell's own values.
    const XfRecord& xf = m_xfs[index];
    CellStyle s;
    if (const FontRecord* f = font(xf.font)) {
        s.font.name = f->name;
        s.font.size = f->size;
        s.font.bold = f->bold;
        s.font.italic = f->italic;
        s.font.strike = f->strike;
        s.font.underline = f->underline;
        s.font.color = color(f->color);
    }
    // A FORMAT record for the id takes precedence over the built-in code of the same id; with
    // neither, the style keeps its default number format.
    auto custom = m_formats.find(xf.format);
    if (custom != m_formats.end())
        s.numberFormat = custom->second;
    else if (const std::string_view code = ss::builtinNumberFormat(xf.format); !code.empty())
        s.numberFormat = code;

    if (xf.pattern != 0) {
        // Pattern codes above 18 are shown as a solid fill.
        s.fill.pattern = xf.pattern <= 18 ? FillPattern(xf.pattern) : FillPattern::Solid;
        s.fill.fgColor = color(xf.patternColor);
        s.fill.bgColor = color(xf.patternBackground);
    }
    // Same order as XfRecord::border.
    BorderLine* lines[4] = {&s.borders.left, &s.borders.right, &s.borders.top, &s.borders.bottom};
    for (int i = 0; i < 4; ++i) {
        if (xf.border[i] == 0)
            continue;
        // Line styles above 13 are shown as thin lines.
        lines[i]->style = xf.border[i] <= 13 ? BorderStyle(xf.border[i]) : BorderStyle::Thin;
        lines[i]->color = color(xf.borderColor[i]);
    }
    s.alignment.horizontal = hAlign(xf.hAlign);
    s.alignment.vertical = vAlign(xf.vAlign);
    s.alignment.wrap = xf.wrap;
    s.alignment.indent = xf.indent;
    return s;
}

CellStyle StyleCollector::defaultStyle() const
{
    // XF 15 exists only when there are at least 16 XFs; cellStyle(15) cannot come back here,
    // because that index is then in range.
    if (m_xfs.size() > 15)
        return cellStyle(15);
    // Without it, only the first font's name and size are taken; everything else keeps the
    // CellStyle defaults.
    CellStyle s;
    if (const FontRecord* f = font(0)) {
        s.font.name = f->name;
        s.font.size = f->size;
    }
    return s;
}

} // namespace ss::biff8
