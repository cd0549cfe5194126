// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "spreadsheet/import/xmlparser.h"
#include "spreadsheet/model/style.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The styles of an OpenDocument spreadsheet (from styles.xml and from the automatic styles of
// content.xml) and their translation into the engine's cell styles, column widths and row
// heights. Parsing keeps only what each style sets; a cell style is resolved through its
// parents down to the default cell style when a cell first names it.
namespace ss::ods {

// A length ("2.258cm", "0.06pt", "1in", "12px") in points; nothing when it is not one.
std::optional<double> parseLength(std::string_view text);
// "#rrggbb" as a colour; nothing for "transparent" or anything else.
std::optional<Color> parseColor(std::string_view text);
// A border shorthand such as "0.06pt solid #000000" (parts in any order) as a border line.
BorderLine parseBorder(std::string_view text);

// The width of the digit "0" in points for a font, from a table of common fonts' metrics
// (the '0' advance width in em times the size). Column widths in character units are points
// divided by this: the conversion LibreOffice uses when it saves a spreadsheet as .xlsx, so a
// column of N characters there reads back as N characters here.
double digitWidth(std::string_view fontName, double sizePoints);

// What one table-cell style sets; unset parts come from its parent.
struct CellProps {
    std::string parent;
    std::string dataStyle;
    std::optional<std::string> fontName;
    std::optional<double> fontSize;         // points
    std::optional<double> fontSizePercent;  // of the parent's size
    std::optional<bool> bold, italic, strike;
    std::optional<Underline> underline;
    std::optional<Color> color;
    std::optional<Color> background;        // kAutoColor: transparent
    std::optional<BorderLine> left, right, top, bottom;
    std::optional<HAlign> hAlign;
    std::optional<bool> alignFromValue;     // style:text-align-source="value-type"
    std::optional<VAlign> vAlign;
    std::optional<bool> wrap;
    std::optional<std::uint8_t> indent;
};

struct ColumnProps {
    std::optional<double> width; // points
};

struct RowProps {
    std::optional<double> height; // points
    bool optimal = false;         // style:use-optimal-row-height="true": not set by hand
};

// All styles of one document. Fill it by parsing styles.xml, then content.xml, through
// StyleParser; then ask for cell styles by name.
class StyleSheet {
public:
    // Where a style was declared: automatic styles are looked up first for cells, common
    // styles first for parents.
    enum class Scope { Common, Automatic };

    void addFontFace(std::string name, std::string family) { m_fontFaces[std::move(name)] = std::move(family); }
    CellProps& cellStyle(Scope scope, const std::string& name);
    CellProps& defaultCellStyle() { return m_default; }
    ColumnProps& columnStyle(const std::string& name) { return m_columns[name]; }
    RowProps& rowStyle(const std::string& name) { return m_rows[name]; }
    // Stores a data style's code; `maps` are (condition, style name) pairs of style:map.
    void addDataStyle(const std::string& name, std::string code,
                      std::vector<std::pair<std::string, std::string>> maps);

    // The cell style a cell with style name `name` has (empty: the document's default style).
    CellStyle resolve(const std::string& name) const;
    // The default cell style: the "Default" common style if there is one, else the document's
    // default-style properties.
    CellStyle defaultStyle() const;
    const ColumnProps* column(const std::string& name) const;
    const RowProps* row(const std::string& name) const;
    // The font name behind a style:font-name reference.
    std::string fontFamily(const std::string& faceName) const;
    bool hasCellStyle(const std::string& name) const;

private:
    const CellProps* findCell(const std::string& name, bool parentLookup) const;
    std::string numberFormat(const std::string& dataStyle, int depth) const;
    void apply(const CellProps& p, CellStyle& s) const;

    std::unordered_map<std::string, std::string> m_fontFaces;
    std::unordered_map<std::string, CellProps> m_common;
    std::unordered_map<std::string, CellProps> m_automatic;
    CellProps m_default;
    std::unordered_map<std::string, ColumnProps> m_columns;
    std::unordered_map<std::string, RowProps> m_rows;
    struct DataStyle {
        std::string code;
        std::vector<std::pair<std::string, std::string>> maps;
    };
    std::unordered_map<std::string, DataStyle> m_dataStyles;
};

// Collects styles from the style parts of styles.xml or content.xml. Meant to receive the
// events of office:font-face-decls, office:styles and office:automatic-styles (and ignores
// everything else), so a part handler can forward those subtrees to it. Names are matched by
// their local part (XmlParser::Namespaces::StripPrefix): no two elements or attributes that
// it reads share one.
class StyleParser {
public:
    explicit StyleParser(StyleSheet& sheet) : m_sheet(sheet) {}

    void startElement(const XmlName& name, const XmlAttributes& atts);
    void endElement(const XmlName& name);
    void characters(std::string_view text);

private:
    void startDataPart(std::string_view local, const XmlAttributes& atts);

    StyleSheet& m_sheet;
    StyleSheet::Scope m_scope = StyleSheet::Scope::Common;
    // The style:style or style:default-style being read, by family.
    CellProps* m_cell = nullptr;
    ColumnProps* m_column = nullptr;
    RowProps* m_row = nullptr;
    // The number:*-style being read.
    bool m_inDataStyle = false;
    std::string m_dataName;
    std::string m_dataKind;  // local name of the style element
    std::string m_code;
    std::string m_colorPrefix;
    std::vector<std::pair<std::string, std::string>> m_maps;
    bool m_inLiteral = false; // number:text or number:currency-symbol: text is collected
    bool m_literalIsCurrency = false;
    std::string m_literal;
    bool m_hasPlainGeneral = false; // a lone number:number without decimals: "General"
    int m_dataParts = 0;
};

} // namespace ss::ods
