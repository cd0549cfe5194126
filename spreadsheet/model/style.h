// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace ss {

// A colour as 0xAARRGGBB. kAutoColor stands for "automatic" (the viewer's default: black text,
// no fill); readers resolve indexed, theme and tinted colours to RGB before they store them.
using Color = std::uint32_t;
inline constexpr Color kAutoColor = 0x00000000u;
inline constexpr Color rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return 0xFF000000u | (Color(r) << 16) | (Color(g) << 8) | Color(b);
}

enum class Underline : std::uint8_t { None, Single, Double, SingleAccounting, DoubleAccounting };

struct Font {
    std::string name = "Calibri";
    double size = 11.0; // points
    bool bold = false;
    bool italic = false;
    bool strike = false;
    Underline underline = Underline::None;
    Color color = kAutoColor;
    friend bool operator==(const Font&, const Font&) = default;
};

// Fill patterns as xlsx names them; ODS and BIFF8 map onto the same list.
enum class FillPattern : std::uint8_t {
    None, Solid, MediumGray, DarkGray, LightGray, DarkHorizontal, DarkVertical, DarkDown, DarkUp,
    DarkGrid, DarkTrellis, LightHorizontal, LightVertical, LightDown, LightUp, LightGrid,
    LightTrellis, Gray125, Gray0625
};

struct Fill {
    FillPattern pattern = FillPattern::None;
    Color fgColor = kAutoColor; // the colour of a solid fill
    Color bgColor = kAutoColor;
    friend bool operator==(const Fill&, const Fill&) = default;
};

enum class BorderStyle : std::uint8_t {
    None, Thin, Medium, Dashed, Dotted, Thick, Double, Hair, MediumDashed, DashDot,
    MediumDashDot, DashDotDot, MediumDashDotDot, SlantDashDot
};

struct BorderLine {
    BorderStyle style = BorderStyle::None;
    Color color = kAutoColor;
    friend bool operator==(const BorderLine&, const BorderLine&) = default;
};

struct Borders {
    BorderLine left, right, top, bottom;
    friend bool operator==(const Borders&, const Borders&) = default;
};

enum class HAlign : std::uint8_t { General, Left, Center, Right, Fill, Justify, CenterContinuous, Distributed };
enum class VAlign : std::uint8_t { Bottom, Center, Top, Justify, Distributed };

struct Alignment {
    HAlign horizontal = HAlign::General;
    VAlign vertical = VAlign::Bottom;
    bool wrap = false;
    std::uint8_t indent = 0;
    friend bool operator==(const Alignment&, const Alignment&) = default;
};

// Everything that formats one cell. The number format is held as its format code ("General",
// "0.00", "yyyy-mm-dd", ...); readers turn built-in format ids into their codes.
struct CellStyle {
    Font font;
    Fill fill;
    Borders borders;
    Alignment alignment;
    std::string numberFormat = "General";
    friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

std::size_t hashStyle(const CellStyle& s);

using StyleId = std::uint32_t;

// The workbook's table of distinct cell styles. Cells refer to a style by its index, so a sheet
// of millions of cells holds each distinct format once. Index 0 is the workbook's default style.
class StyleTable {
public:
    StyleTable();

    // The index of an equal style already in the table, or of the style newly added.
    StyleId intern(const CellStyle& style);

    const CellStyle& at(StyleId id) const { return m_styles.at(id); }
    std::size_t size() const { return m_styles.size(); }

    // Changes the default style (index 0), e.g. to a reader's default font.
    void setDefault(const CellStyle& style);

private:
    std::vector<CellStyle> m_styles;
    std::unordered_multimap<std::size_t, StyleId> m_index;
};

} // namespace ss
