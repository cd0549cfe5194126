// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "biff8styles.h"

#include "biff8stream.h"

#include <iterator>

namespace ss::biff8 {

namespace {

// Excel's default palette for indexes 8 to 63, as 0xRRGGBB.
constexpr std::uint32_t kDefaultPalette[56] = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,
};

// Indexes 0 to 7 are fixed and not changed by PALETTE.
constexpr std::uint32_t kFixedColors[8] = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
};

Color fromRgb(std::uint32_t v)
{
    return rgb(std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v));
}

// Ids 23 to 36 and 50 to 58 belong to the locale; these are the Chinese (PRC) codes, which
// Chinese Excel uses without writing a FORMAT record for them. The rest are Excel's own. The
// .xlsx reader knows the same ids, so that one workbook reads alike in both formats.
const char* const kBuiltinFormats[59] = {
    "General",
    "0",
    "0.00",
    "#,##0",
    "#,##0.00",
    "\"$\"#,##0_);(\"$\"#,##0)",
    "\"$\"#,##0_);[Red](\"$\"#,##0)",
    "\"$\"#,##0.00_);(\"$\"#,##0.00)",
    "\"$\"#,##0.00_);[Red](\"$\"#,##0.00)",
    "0%",
    "0.00%",
    "0.00E+00",
    "# ?/?",
    "# ?\?/?\?",
    "mm-dd-yy",
    "d-mmm-yy",
    "d-mmm",
    "mmm-yy",
    "h:mm AM/PM",
    "h:mm:ss AM/PM",
    "h:mm",
    "h:mm:ss",
    "m/d/yy h:mm",
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    "yyyy\"年\"m\"月\"",
    "m\"月\"d\"日\"",
    "m\"月\"d\"日\"",
    "m-d-yy",
    "yyyy\"年\"m\"月\"d\"日\"",
    "h\"时\"mm\"分\"",
    "h\"时\"mm\"分\"ss\"秒\"",
    "上午/下午h\"时\"mm\"分\"",
    "上午/下午h\"时\"mm\"分\"ss\"秒\"",
    "yyyy\"年\"m\"月\"",
    "#,##0 ;(#,##0)",
    "#,##0 ;[Red](#,##0)",
    "#,##0.00;(#,##0.00)",
    "#,##0.00;[Red](#,##0.00)",
    "_(* #,##0_);_(* \\(#,##0\\);_(* \"-\"_);_(@_)",
    "_(\"$\"* #,##0_);_(\"$\"* \\(#,##0\\);_(\"$\"* \"-\"_);_(@_)",
    "_(* #,##0.00_);_(* \\(#,##0.00\\);_(* \"-\"?\?_);_(@_)",
    "_(\"$\"* #,##0.00_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"?\?_);_(@_)",
    "mm:ss",
    "[h]:mm:ss",
    "mmss.0",
    "##0.0E+0",
    "@",
    "yyyy\"年\"m\"月\"",
    "m\"月\"d\"日\"",
    "yyyy\"年\"m\"月\"",
    "m\"月\"d\"日\"",
    "m\"月\"d\"日\"",
    "上午/下午h\"时\"mm\"分\"",
    "上午/下午h\"时\"mm\"分\"ss\"秒\"",
    "yyyy\"年\"m\"月\"",
    "m\"月\"d\"日\"",
};

HAlign hAlign(std::uint8_t v)
{
    static constexpr HAlign map[8] = {HAlign::General, HAlign::Left,    HAlign::Center,
                                      HAlign::Right,   HAlign::Fill,    HAlign::Justify,
                                      HAlign::CenterContinuous, HAlign::Distributed};
    return map[v & 7];
}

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

const char* builtinNumberFormat(std::uint16_t id)
{
    return id < std::size(kBuiltinFormats) ? kBuiltinFormats[id] : nullptr;
}

StyleCollector::StyleCollector()
{
    for (std::size_t i = 0; i < 56; ++i)
        m_palette[i] = fromRgb(kDefaultPalette[i]);
}

bool StyleCollector::addXf(const std::uint8_t* d, std::size_t size)
{
    if (size < 20)
        return false;
    XfRecord xf;
    xf.font = le16(d);
    xf.format = le16(d + 2);
    xf.isStyle = (le16(d + 4) & 0x0004) != 0;
    xf.hAlign = d[6] & 0x07;
    xf.wrap = (d[6] & 0x08) != 0;
    xf.vAlign = (d[6] >> 4) & 0x07;
    xf.indent = d[8] & 0x0F;
    const std::uint32_t b1 = le32(d + 10);
    const std::uint32_t b2 = le32(d + 14);
    const std::uint16_t pat = le16(d + 18);
    xf.border[0] = b1 & 0x0F;
    xf.border[1] = (b1 >> 4) & 0x0F;
    xf.border[2] = (b1 >> 8) & 0x0F;
    xf.border[3] = (b1 >> 12) & 0x0F;
    xf.borderColor[0] = (b1 >> 16) & 0x7F;
    xf.borderColor[1] = (b1 >> 23) & 0x7F;
    xf.borderColor[2] = b2 & 0x7F;
    xf.borderColor[3] = (b2 >> 7) & 0x7F;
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
    if (index < 8)
        return fromRgb(kFixedColors[index]);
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
    const std::size_t pos = index > 4 ? index - 1u : index;
    if (pos < m_fonts.size())
        return &m_fonts[pos];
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
    auto custom = m_formats.find(xf.format);
    if (custom != m_formats.end())
        s.numberFormat = custom->second;
    else if (const char* code = builtinNumberFormat(xf.format))
        s.numberFormat = code;

    if (xf.pattern != 0) {
        s.fill.pattern = xf.pattern <= 18 ? FillPattern(xf.pattern) : FillPattern::Solid;
        s.fill.fgColor = color(xf.patternColor);
        s.fill.bgColor = color(xf.patternBackground);
    }
    BorderLine* lines[4] = {&s.borders.left, &s.borders.right, &s.borders.top, &s.borders.bottom};
    for (int i = 0; i < 4; ++i) {
        if (xf.border[i] == 0)
            continue;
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
    if (m_xfs.size() > 15)
        return cellStyle(15);
    CellStyle s;
    if (const FontRecord* f = font(0)) {
        s.font.name = f->name;
        s.font.size = f->size;
    }
    return s;
}

} // namespace ss::biff8
