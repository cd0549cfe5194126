// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "spreadsheet/model/style.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// The formatting records of a BIFF8 workbook (FONT, FORMAT, XF, PALETTE) and their translation
// into the engine's cell styles. Records are collected as they come; colours are resolved only
// when a style is asked for, since PALETTE follows the XF records in the stream.
namespace ss::biff8 {

struct FontRecord {
    std::string name;
    double size = 10.0;
    bool bold = false;
    bool italic = false;
    bool strike = false;
    Underline underline = Underline::None;
    std::uint16_t color = 0x7FFF;
};

// One XF record, as stored.
struct XfRecord {
    std::uint16_t font = 0;
    std::uint16_t format = 0;
    bool isStyle = false;
    std::uint8_t hAlign = 0;
    std::uint8_t vAlign = 2;
    bool wrap = false;
    std::uint8_t indent = 0;
    std::uint8_t border[4] = {0, 0, 0, 0};      // left, right, top, bottom
    std::uint8_t borderColor[4] = {0, 0, 0, 0}; // palette indexes
    std::uint8_t pattern = 0;
    std::uint8_t patternColor = 64;
    std::uint8_t patternBackground = 65;
};

class StyleCollector {
public:
    StyleCollector();

    // Each takes a record body of `size` bytes; false when the body is too short to be one.
    void addFont(FontRecord font) { m_fonts.push_back(std::move(font)); }
    void addFormat(std::uint16_t id, std::string code) { m_formats[id] = std::move(code); }
    bool addXf(const std::uint8_t* data, std::size_t size);
    bool setPalette(const std::uint8_t* data, std::size_t size);

    std::size_t xfCount() const { return m_xfs.size(); }
    // The cell style of XF `index`; the default style when the index names no XF.
    CellStyle cellStyle(std::size_t index) const;
    // The style of XF 15, which Excel gives every cell that has no format of its own.
    CellStyle defaultStyle() const;
    // A palette index as a colour; the system and automatic indexes give kAutoColor.
    Color color(std::uint16_t index) const;

private:
    const FontRecord* font(std::uint16_t index) const;

    std::vector<FontRecord> m_fonts;
    std::unordered_map<std::uint16_t, std::string> m_formats;
    std::vector<XfRecord> m_xfs;
    Color m_palette[56];
};

} // namespace ss::biff8
