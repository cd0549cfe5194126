// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/import/ods/odsstyles.h"

#include "platform/trim.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace ss::ods {

namespace {

using platform::trim;

// Longest parent chain that resolve follows, and the size of its fixed array.
constexpr int kMaxStyleDepth = 32;

// The whole trimmed text must be an integer: "2 " gives 2, while "2pt" and "" give nothing.
std::optional<int> parseInt(const char* text)
{
    if (!text)
        return std::nullopt;
    const std::string_view s = trim(text);
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return v;
}

// Only "true" after trimming counts; "1" and "TRUE" are false.
bool isTrue(const char* text)
{
    return text && trim(text) == "true";
}

// The first family of a CSS-style list, without quotes: "'Times New Roman', serif".
std::string firstFamily(std::string_view list)
{
    // Everything after the first comma is dropped, then one pair of matching quotes is removed.
    // "'Times New Roman', serif" gives "Times New Roman", while "'Arial" keeps its quote.
    std::string_view s = trim(list.substr(0, list.find(',')));
    if (s.size() >= 2 && (s.front() == '\'' || s.front() == '"') && s.back() == s.front())
        s = s.substr(1, s.size() - 2);
    return std::string(s);
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Excel's colour names for a number format's [Colour] section prefix.
std::string colorPrefix(Color c)
{
    // The top byte is masked off before comparing, and only these eight exact colours get a
    // prefix. Any other colour yields nothing, so the format carries no colour.
    switch (c & 0xFFFFFF) {
    case 0x000000: return "[Black]";
    case 0x0000FF: return "[Blue]";
    case 0x00FFFF: return "[Cyan]";
    case 0x00FF00: return "[Green]";
    case 0xFF00FF: return "[Magenta]";
    case 0xFF0000: return "[Red]";
    case 0xFFFFFF: return "[White]";
    case 0xFFFF00: return "[Yellow]";
    default: return {};
    }
}

// A literal piece of a number format: bare when Excel shows those characters as they are,
// quoted otherwise.
std::string literal(std::string_view text, bool percentStyle)
{
    // Example: " - " stays bare, "kg" becomes "\"kg\"", and a text holding a quote, such as a"b,
    // has every character escaped as \a\"\b. A "%" is bare only in a percentage style; elsewhere
    // it is quoted so it is shown rather than read as a percent sign.
    if (text.empty())
        return {};
    if (percentStyle && text == "%")
        return "%";
    const bool bare = std::all_of(text.begin(), text.end(), [](char c) {
        return c == ' ' || c == '-' || c == '/' || c == ':' || c == '(' || c == ')' || c == '$'
            || c == '+';
    });
    if (bare)
        return std::string(text);
    std::string out;
    if (text.find('"') == std::string_view::npos) {
        out.reserve(text.size() + 2);
        out += '"';
        out.append(text);
        out += '"';
        return out;
    }
    for (char c : text) {
        out += '\\';
        out += c;
    }
    return out;
}

// The number:*-style elements that define a data style.
bool isDataStyle(std::string_view local)
{
    return local == "number-style" || local == "currency-style" || local == "percentage-style"
        || local == "date-style" || local == "time-style" || local == "boolean-style"
        || local == "text-style";
}

// Capped at 30 characters, and empty for zero or negative counts.
std::string repeat(char c, int n)
{
    return n > 0 ? std::string(std::size_t(std::min(n, 30)), c) : std::string();
}

// Builds the digit part of a number format. `plainGeneral` is set when neither decimal-places nor
// grouping is given, which lets endElement replace a lone part by "General". Digits are '#' except
// the last min-integer-digits ones, which are '0'. Grouping needs at least four positions for the
// comma. Example: min-integer-digits 1, grouping, decimal-places 2 and min-decimal-places 1 give
// "###0", then "#,##0", then "#,##0.0#".
std::string numberPart(const XmlAttributes& atts, bool& plainGeneral)
{
    const auto decimals = parseInt(atts.find("decimal-places"));
    const auto minDecimals = parseInt(atts.find("min-decimal-places"));
    const int minInt = parseInt(atts.find("min-integer-digits")).value_or(0);
    const bool grouping = isTrue(atts.find("grouping"));
    plainGeneral = !decimals && !grouping;

    std::string out;
    const int digits = std::max(minInt, grouping ? 4 : 1);
    for (int i = 0; i < digits; ++i)
        out += (digits - 1 - i) < minInt ? '0' : '#';
    if (grouping)
        out.insert(out.size() - 3, 1, ',');
    const int d = decimals.value_or(0);
    if (d > 0) {
        // Without min-decimal-places, every decimal is a required zero. The count is clamped to
        // 0..decimal-places.
        const int zeros = std::clamp(minDecimals.value_or(d), 0, d);
        out += '.' + repeat('0', zeros) + repeat('#', d - zeros);
    }
    return out;
}

} // namespace

// Converts a length to points. The unit must follow the number directly and end the trimmed text.
// Examples: "2.54cm" gives 72, "16px" gives 12 and "1pc" gives 12; a bare number, "%" or an
// unknown unit gives nothing.
std::optional<double> parseLength(std::string_view text)
{
    const std::string_view s = trim(text);
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || !std::isfinite(v))
        return std::nullopt;
    const std::string_view unit(end, std::size_t(s.data() + s.size() - end));
    if (unit == "pt")
        return v;
    if (unit == "cm")
        return v * 72.0 / 2.54;
    if (unit == "mm")
        return v * 72.0 / 25.4;
    if (unit == "in" || unit == "inch")
        return v * 72.0;
    if (unit == "pc")
        return v * 12.0;
    if (unit == "px")
        return v * 0.75;
    return std::nullopt;
}

// Only the seven-character "#rrggbb" form is taken, in either letter case, so "#fff" and colour
// names are refused. All six characters are checked as hex digits first, so the result of
// from_chars needs no check. Example: "#FF8000" gives rgb(255, 128, 0).
std::optional<Color> parseColor(std::string_view text)
{
    const std::string_view s = trim(text);
    if (s.size() != 7 || s[0] != '#' || !std::all_of(s.begin() + 1, s.end(), isHexDigit))
        return std::nullopt;
    unsigned v = 0;
    std::from_chars(s.data() + 1, s.data() + 7, v, 16);
    return rgb(std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v));
}

// Tokens are split on spaces and may come in any order. A later colour or width replaces an
// earlier one, and any other unknown token becomes the style. "none" or "hidden" anywhere gives
// the default BorderLine at once, as does a width of zero or less. Examples: "0.74pt solid
// #000000" is a black Thin line, "2.5pt solid" is Thick, and "1.2pt dashed" is MediumDashed.
BorderLine parseBorder(std::string_view text)
{
    std::optional<double> width;
    std::string_view style;
    Color color = kAutoColor;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && text[pos] == ' ')
            ++pos;
        const std::size_t end = std::min(text.find(' ', pos), text.size());
        const std::string_view token = text.substr(pos, end - pos);
        pos = end;
        if (token.empty())
            continue;
        if (token == "none" || token == "hidden")
            return {};
        if (auto c = parseColor(token))
            color = *c;
        else if (token == "thin")
            width = 0.75;
        else if (token == "medium")
            width = 1.75;
        else if (token == "thick")
            width = 2.5;
        else if (auto w = parseLength(token))
            width = *w;
        else
            style = token;
    }
    if (width && *width <= 0)
        return {};
    // LibreOffice writes Excel's thin line as 0.74pt (0.06pt in older files), medium as
    // 1.75pt and thick as 2.5pt.
    const double w = width.value_or(0.75);
    // A width of 1pt or more picks the medium variant of a dashed or dash-dot style; dotted,
    // double and fine-dashed ignore the width. A missing width counts as 0.75pt, a thin line.
    const bool heavy = w >= 1.0;
    BorderStyle b;
    if (style == "dotted")
        b = BorderStyle::Dotted;
    else if (style == "dashed")
        b = heavy ? BorderStyle::MediumDashed : BorderStyle::Dashed;
    else if (style == "dash-dot")
        b = heavy ? BorderStyle::MediumDashDot : BorderStyle::DashDot;
    else if (style == "dash-dot-dot")
        b = heavy ? BorderStyle::MediumDashDotDot : BorderStyle::DashDotDot;
    else if (style == "double" || style == "double-thin")
        b = BorderStyle::Double;
    else if (style == "fine-dashed")
        b = BorderStyle::Hair;
    else
        b = w >= 2.0 ? BorderStyle::Thick : heavy ? BorderStyle::Medium : BorderStyle::Thin;
    return {b, color};
}

double digitWidth(std::string_view fontName, double sizePoints)
{
    std::string name;
    for (char c : fontName)
        name += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    struct Metric {
        const char* name;
        double em;
    };
    // Advance width of "0" in em.
    static constexpr Metric metrics[] = {
        {"calibri", 0.507},          {"carlito", 0.507},          {"arial", 0.556},
        {"liberation sans", 0.556},  {"arimo", 0.556},            {"helvetica", 0.556},
        {"nimbus sans", 0.556},      {"times new roman", 0.5},    {"liberation serif", 0.5},
        {"tinos", 0.5},              {"cambria", 0.555},          {"caladea", 0.555},
        {"courier new", 0.6},        {"liberation mono", 0.6},    {"cousine", 0.6},
        {"dejavu sans", 0.636},      {"verdana", 0.636},          {"tahoma", 0.546},
        {"宋体", 0.5},               {"simsun", 0.5},             {"新宋体", 0.5},
        {"nsimsun", 0.5},            {"黑体", 0.5},               {"simhei", 0.5},
        {"仿宋", 0.5},               {"楷体", 0.5},               {"微软雅黑", 0.551},
        {"microsoft yahei", 0.551},  {"等线", 0.525},             {"dengxian", 0.525},
    };
    double em = 0.55;
    for (const Metric& m : metrics) {
        if (name == m.name) {
            em = m.em;
            break;
        }
    }
    return em * (sizePoints > 0 ? sizePoints : 10.0);
}

// operator[] creates an empty entry for a new name. StyleParser resets the entry right after, so a
// repeated definition in the same scope replaces the earlier one.
CellProps& StyleSheet::cellStyle(Scope scope, const std::string& name)
{
    return scope == Scope::Common ? m_common[name] : m_automatic[name];
}

void StyleSheet::addDataStyle(const std::string& name, std::string code,
                              std::vector<std::pair<std::string, std::string>> maps)
{
    m_dataStyles[name] = DataStyle{std::move(code), std::move(maps)};
}

// A cell's own style name looks in the automatic styles first, a parent name in the common styles
// first, and the other scope is the fallback. So one name defined in both scopes can resolve
// differently depending on where it is referenced.
const CellProps* StyleSheet::findCell(const std::string& name, bool parentLookup) const
{
    const auto& first = parentLookup ? m_common : m_automatic;
    const auto& second = parentLookup ? m_automatic : m_common;
    if (auto it = first.find(name); it != first.end())
        return &it->second;
    if (auto it = second.find(name); it != second.end())
        return &it->second;
    return nullptr;
}

bool StyleSheet::hasCellStyle(const std::string& name) const
{
    return findCell(name, false) != nullptr;
}

const ColumnProps* StyleSheet::column(const std::string& name) const
{
    auto it = m_columns.find(name);
    return it != m_columns.end() ? &it->second : nullptr;
}

const RowProps* StyleSheet::row(const std::string& name) const
{
    auto it = m_rows.find(name);
    return it != m_rows.end() ? &it->second : nullptr;
}

// Maps a font-face name to its family. An unknown face, or one recorded with an empty family,
// gives the name itself.
std::string StyleSheet::fontFamily(const std::string& faceName) const
{
    auto it = m_fontFaces.find(faceName);
    return it != m_fontFaces.end() && !it->second.empty() ? it->second : faceName;
}

// Only properties set in `p` change `s`, so applying a chain from root to leaf lets nearer styles
// override. An explicit size wins over a percentage, which scales the size inherited so far: 10pt
// with 120% gives 12pt. A transparent background clears the fill, and text-align-source
// "value-type" forces General alignment over any hAlign.
void StyleSheet::apply(const CellProps& p, CellStyle& s) const
{
    if (p.fontName)
        s.font.name = *p.fontName;
    if (p.fontSize)
        s.font.size = *p.fontSize;
    else if (p.fontSizePercent)
        s.font.size = s.font.size * *p.fontSizePercent / 100.0;
    if (p.bold)
        s.font.bold = *p.bold;
    if (p.italic)
        s.font.italic = *p.italic;
    if (p.strike)
        s.font.strike = *p.strike;
    if (p.underline)
        s.font.underline = *p.underline;
    if (p.color)
        s.font.color = *p.color;
    if (p.background) {
        if (*p.background == kAutoColor)
            s.fill = Fill{};
        else
            s.fill = Fill{FillPattern::Solid, *p.background, kAutoColor};
    }
    if (p.left)
        s.borders.left = *p.left;
    if (p.right)
        s.borders.right = *p.right;
    if (p.top)
        s.borders.top = *p.top;
    if (p.bottom)
        s.borders.bottom = *p.bottom;
    if (p.alignFromValue && *p.alignFromValue)
        s.alignment.horizontal = HAlign::General;
    else if (p.hAlign)
        s.alignment.horizontal = *p.hAlign;
    if (p.vAlign)
        s.alignment.vertical = *p.vAlign;
    if (p.wrap)
        s.alignment.wrap = *p.wrap;
    if (p.indent)
        s.alignment.indent = *p.indent;
}

// A data style's maps become the sections before its own code, each mapped style formatted
// recursively. An unknown name, or a chain deeper than four maps, gives "General", which also ends
// a loop of maps. Example: maps value()>=0 to P0 and value()>100 to P1, with P0 "0.00", P1 "0" and
// own code "-0.00", give "0.00;[>100]0;-0.00".
std::string StyleSheet::numberFormat(const std::string& name, int depth) const
{
    auto it = m_dataStyles.find(name);
    if (it == m_dataStyles.end() || depth > 4)
        return "General";
    const DataStyle& ds = it->second;
    if (ds.maps.empty())
        return ds.code;
    // style:map gives the sections before this one; the sign conditions are the ones Excel
    // implies by a section's place, any other is written out.
    std::string out;
    for (const auto& [condition, styleName] : ds.maps) {
        std::string cond = condition;
        // The "value()" prefix of the condition is removed, leaving a comparison such as ">=0".
        if (cond.rfind("value()", 0) == 0)
            cond = cond.substr(7);
        if (cond != ">=0" && cond != ">0" && cond != "<0")
            out += "[" + cond + "]";
        out += numberFormat(styleName, depth + 1) + ";";
    }
    return out + ds.code;
}

// A common style named "Default" takes precedence. Otherwise the fixed defaults are combined with
// the document's default-style for table cells.
CellStyle StyleSheet::defaultStyle() const
{
    if (m_common.count("Default"))
        return resolve("Default");
    CellStyle s;
    // LibreOffice's defaults for a document that states none.
    s.font.name = "Liberation Sans";
    s.font.size = 10;
    apply(m_default, s);
    if (!m_default.dataStyle.empty())
        s.numberFormat = numberFormat(m_default.dataStyle, 0);
    return s;
}

CellStyle StyleSheet::resolve(const std::string& name) const
{
    const CellProps* leaf = name.empty() ? nullptr : findCell(name, false);
    if (!leaf)
        return defaultStyle(); // an unknown name; "Default" is known whenever this recurses
    // The chain is collected leaf first, up to kMaxStyleDepth styles, and a parent that cannot be
    // found ends it. It is then applied from the farthest ancestor to the leaf. The data style of
    // the nearest style that names one wins, otherwise the document default's.
    const CellProps* chain[kMaxStyleDepth];
    int n = 0;
    // Parents are followed a bounded number of steps, so a loop of parents ends.
    for (const CellProps* p = leaf; p && n < kMaxStyleDepth;) {
        chain[n++] = p;
        if (p->parent.empty())
            break;
        p = findCell(p->parent, true);
    }
    CellStyle s;
    s.font.name = "Liberation Sans";
    s.font.size = 10;
    apply(m_default, s);
    std::string dataStyle = m_default.dataStyle;
    for (int i = n - 1; i >= 0; --i) {
        apply(*chain[i], s);
        if (!chain[i]->dataStyle.empty())
            dataStyle = chain[i]->dataStyle;
    }
    s.numberFormat = dataStyle.empty() ? "General" : numberFormat(dataStyle, 0);
    return s;
}

// Styles are filed under the scope of the last office:styles or office:automatic-styles element
// seen, which stays set after that element closes.
void StyleParser::startElement(const XmlName& name, const XmlAttributes& atts)
{
    if (name.local == "styles") {
        m_scope = StyleSheet::Scope::Common;
        return;
    }
    if (name.local == "automatic-styles") {
        m_scope = StyleSheet::Scope::Automatic;
        return;
    }
    // Inside a data style, style:map adds a section and text-properties may give a colour prefix.
    // Every other element is a part of the format code.
    if (m_inDataStyle) {
        if (name.local == "map") {
            const char* cond = atts.find("condition");
            const char* apply = atts.find("apply-style-name");
            if (cond && apply)
                m_maps.emplace_back(cond, apply);
        } else if (name.local == "text-properties") {
            if (const char* c = atts.find("color")) {
                if (auto col = parseColor(c))
                    m_colorPrefix = colorPrefix(*col);
            }
        } else {
            startDataPart(name.local, atts);
        }
        return;
    }
    if (isDataStyle(name.local)) {
        const char* n = atts.find("name");
        // A data style without a name is not collected, and its parts are not added to any format.
        m_inDataStyle = n != nullptr;
        m_dataName = n ? n : "";
        m_dataKind = std::string(name.local);
        m_code.clear();
        m_colorPrefix.clear();
        m_maps.clear();
        m_hasPlainGeneral = false;
        m_dataParts = 0;
        // A time format that counts hours past a day shows them in brackets.
        const char* truncate = atts.find("truncate-on-overflow");
        // Only truncate-on-overflow="false" marks a time style as elapsed; startDataPart then
        // writes its hours in brackets.
        if (name.local == "time-style" && truncate && std::string_view(truncate) == "false")
            m_dataKind = "elapsed-time-style";
        return;
    }
    if (name.local == "font-face") {
        const char* n = atts.find("name");
        const char* family = atts.find("font-family");
        if (n)
            m_sheet.addFontFace(n, family ? firstFamily(family) : std::string(n));
    } else if (name.local == "default-style") {
        const char* family = atts.find("family");
        // A default-style of another family clears m_cell, so its text properties do not reach the
        // cell default.
        m_cell = family && std::string_view(family) == "table-cell" ? &m_sheet.defaultCellStyle()
                                                                    : nullptr;
    } else if (name.local == "style") {
        const char* family = atts.find("family");
        const char* n = atts.find("name");
        if (!family || !n)
            return;
        const std::string_view f = family;
        if (f == "table-cell") {
            // The entry is reset, so a style redefined under the same name in the same scope
            // replaces rather than merges. Column and row styles are not reset.
            m_cell = &m_sheet.cellStyle(m_scope, n);
            *m_cell = CellProps{};
            if (const char* p = atts.find("parent-style-name"))
                m_cell->parent = p;
            if (const char* d = atts.find("data-style-name"))
                m_cell->dataStyle = d;
        } else if (f == "table-column") {
            m_column = &m_sheet.columnStyle(n);
        } else if (f == "table-row") {
            m_row = &m_sheet.rowStyle(n);
        }
    } else if (name.local == "text-properties" && m_cell) {
        // font-name is resolved through the font-face table, and font-family is read only when
        // font-name is absent.
        if (const char* v = atts.find("font-name"))
            m_cell->fontName = m_sheet.fontFamily(v);
        else if (const char* v = atts.find("font-family"))
            m_cell->fontName = firstFamily(v);
        if (const char* v = atts.find("font-size")) {
            const std::string_view s = trim(v);
            // A percentage such as "120%" is kept for apply to scale the inherited size. Any other
            // value must be a length, and zero, negative or unreadable sizes are ignored.
            if (s.ends_with('%')) {
                double pct = 0;
                if (std::from_chars(s.data(), s.data() + s.size() - 1, pct).ec == std::errc() && pct > 0)
                    m_cell->fontSizePercent = pct;
            } else if (auto pt = parseLength(s); pt && *pt > 0) {
                m_cell->fontSize = *pt;
            }
        }
        if (const char* v = atts.find("font-weight")) {
            const std::string_view w = trim(v);
            int n = 0;
            // Numeric weights of 600 or more are bold, so "700" is bold and "500" is not. "normal"
            // or any other word clears bold.
            if (w == "bold" || w == "bolder")
                m_cell->bold = true;
            else if (std::from_chars(w.data(), w.data() + w.size(), n).ec == std::errc())
                m_cell->bold = n >= 600;
            else
                m_cell->bold = false;
        }
        if (const char* v = atts.find("font-style"))
            m_cell->italic = std::string_view(v) == "italic" || std::string_view(v) == "oblique";
        if (const char* v = atts.find("text-underline-style")) {
            if (std::string_view(v) == "none")
                m_cell->underline = Underline::None;
            else {
                const char* type = atts.find("text-underline-type");
                m_cell->underline = type && std::string_view(type) == "double" ? Underline::Double
                                                                               : Underline::Single;
            }
        }
        if (const char* v = atts.find("text-line-through-style"))
            m_cell->strike = std::string_view(v) != "none";
        if (const char* v = atts.find("color")) {
            if (auto c = parseColor(v))
                m_cell->color = *c;
        }
        // This is read after color, so use-window-font-color="true" overrides an explicit colour
        // with the automatic one.
        if (const char* v = atts.find("use-window-font-color"); v && isTrue(v))
            m_cell->color = kAutoColor;
    } else if (name.local == "table-cell-properties" && m_cell) {
        if (const char* v = atts.find("background-color")) {
            if (auto c = parseColor(v))
                m_cell->background = *c;
            else if (trim(v) == "transparent")
                m_cell->background = kAutoColor;
        }
        // The shorthand is applied first and each side afterwards, so a side attribute wins
        // whatever the attribute order in the file.
        if (const char* v = atts.find("border")) {
            const BorderLine b = parseBorder(v);
            m_cell->left = m_cell->right = m_cell->top = m_cell->bottom = b;
        }
        if (const char* v = atts.find("border-left"))
            m_cell->left = parseBorder(v);
        if (const char* v = atts.find("border-right"))
            m_cell->right = parseBorder(v);
        if (const char* v = atts.find("border-top"))
            m_cell->top = parseBorder(v);
        if (const char* v = atts.find("border-bottom"))
            m_cell->bottom = parseBorder(v);
        if (const char* v = atts.find("vertical-align")) {
            const std::string_view a = v;
            // "automatic" and every other unlisted value give Bottom.
            m_cell->vAlign = a == "top"      ? VAlign::Top
                           : a == "middle"   ? VAlign::Center
                           : a == "justify"  ? VAlign::Justify
                                             : VAlign::Bottom;
        }
        if (const char* v = atts.find("wrap-option"))
            m_cell->wrap = std::string_view(v) == "wrap";
        if (const char* v = atts.find("text-align-source"))
            m_cell->alignFromValue = std::string_view(v) == "value-type";
    } else if (name.local == "paragraph-properties" && m_cell) {
        if (const char* v = atts.find("text-align")) {
            const std::string_view a = v;
            // Unlisted values leave hAlign unset, so the parent's alignment stays.
            if (a == "start" || a == "left")
                m_cell->hAlign = HAlign::Left;
            else if (a == "center")
                m_cell->hAlign = HAlign::Center;
            else if (a == "end" || a == "right")
                m_cell->hAlign = HAlign::Right;
            else if (a == "justify")
                m_cell->hAlign = HAlign::Justify;
        }
        // LibreOffice writes one indent step as 10pt of left margin.
        if (const char* v = atts.find("margin-left")) {
            // Example: a margin of 20pt gives indent 2, and "0.353cm" (about 10pt) gives 1. The
            // result is clamped to 0..15.
            if (auto pt = parseLength(v); pt && *pt > 0)
                m_cell->indent = std::uint8_t(std::clamp(std::lround(*pt / 10.0), 0L, 15L));
        }
    } else if (name.local == "table-column-properties" && m_column) {
        if (const char* v = atts.find("column-width")) {
            if (auto pt = parseLength(v); pt && *pt >= 0)
                m_column->width = *pt;
        }
    } else if (name.local == "table-row-properties" && m_row) {
        // row-height is preferred over min-row-height. The optimal flag is set on every
        // row-properties element, even one that gives no height.
        const char* v = atts.find("row-height");
        if (!v)
            v = atts.find("min-row-height");
        if (v) {
            if (auto pt = parseLength(v); pt && *pt >= 0)
                m_row->height = *pt;
        }
        m_row->optimal = isTrue(atts.find("use-optimal-row-height"));
    }
}

void StyleParser::startDataPart(std::string_view local, const XmlAttributes& atts)
{
    // Every part counts, literals included, so endElement can tell a style made of a single number
    // part.
    ++m_dataParts;
    const char* st = atts.find("style");
    // style="long" picks the longer form of each date or time part, e.g. "yyyy" over "yy".
    const bool isLong = st && std::string_view(st) == "long";
    const bool elapsed = m_dataKind == "elapsed-time-style";
    if (local == "number") {
        m_code += numberPart(atts, m_hasPlainGeneral);
    } else if (local == "scientific-number") {
        const int dec = parseInt(atts.find("decimal-places")).value_or(0);
        const int minInt = parseInt(atts.find("min-integer-digits")).value_or(1);
        const int minExp = parseInt(atts.find("min-exponent-digits")).value_or(2);
        // Example: min-integer-digits 1, decimal-places 2 and min-exponent-digits 2 give
        // "0.00E+00". At least one integer digit and one exponent digit are always written.
        m_code += repeat('0', std::max(minInt, 1));
        if (dec > 0)
            m_code += "." + repeat('0', dec);
        m_code += "E+" + repeat('0', std::max(minExp, 1));
    } else if (local == "fraction") {
        const int minInt = parseInt(atts.find("min-integer-digits")).value_or(0);
        const int num = parseInt(atts.find("min-numerator-digits")).value_or(1);
        const auto fixed = parseInt(atts.find("denominator-value"));
        const int den = parseInt(atts.find("min-denominator-digits")).value_or(1);
        // Example: no min-integer-digits and one numerator digit give "# ?/?", or "# ?/4" with
        // denominator-value 4.
        m_code += (minInt > 0 ? repeat('0', minInt) : std::string("#")) + " " + repeat('?', num) + "/";
        m_code += fixed ? std::to_string(*fixed) : repeat('?', den);
    } else if (local == "year") {
        m_code += isLong ? "yyyy" : "yy";
    } else if (local == "month") {
        // Textual months are written as names, "mmm" or "mmmm"; others as numbers, "m" or "mm".
        if (isTrue(atts.find("textual")))
            m_code += isLong ? "mmmm" : "mmm";
        else
            m_code += isLong ? "mm" : "m";
    } else if (local == "day") {
        m_code += isLong ? "dd" : "d";
    } else if (local == "day-of-week") {
        m_code += isLong ? "dddd" : "ddd";
    } else if (local == "hours") {
        // In an elapsed-time style the hours are bracketed, "[h]" or "[hh]", so counts of 24 and
        // more are shown.
        m_code += elapsed ? (isLong ? "[hh]" : "[h]") : (isLong ? "hh" : "h");
    } else if (local == "minutes") {
        m_code += isLong ? "mm" : "m";
    } else if (local == "seconds") {
        m_code += isLong ? "ss" : "s";
        const int dec = parseInt(atts.find("decimal-places")).value_or(0);
        if (dec > 0)
            m_code += "." + repeat('0', dec);
    } else if (local == "am-pm") {
        m_code += "AM/PM";
    } else if (local == "text" || local == "currency-symbol") {
        // The literal's text arrives through characters and is written to the code when the
        // element ends.
        m_inLiteral = true;
        m_literalIsCurrency = local == "currency-symbol";
        m_literal.clear();
    } else if (local == "text-content") {
        m_code += "@";
    } else if (local == "boolean") {
        // All three sections are quoted words, so a value shown in this format reads TRUE when it
        // is positive or negative and FALSE when it is zero.
        m_code += "\"TRUE\";\"TRUE\";\"FALSE\"";
    }
}

void StyleParser::endElement(const XmlName& name)
{
    if (m_inDataStyle) {
        if (m_inLiteral && (name.local == "text" || name.local == "currency-symbol")) {
            m_inLiteral = false;
            // A currency symbol other than "$" is quoted whole, e.g. € becomes "€" in quotes. "$"
            // and text literals go through literal().
            if (m_literalIsCurrency && m_literal != "$" && !m_literal.empty()) {
                m_code += '"';
                m_code += m_literal;
                m_code += '"';
            } else
                m_code += literal(m_literal, m_dataKind == "percentage-style");
        } else if (isDataStyle(name.local)) {
            m_inDataStyle = false;
            // A style whose only part is a number without decimals or grouping becomes "General",
            // dropping any colour prefix. Otherwise the colour prefix leads the code, and an empty
            // code also becomes "General".
            std::string code = m_dataParts == 1 && m_hasPlainGeneral ? std::string("General")
                                                                     : m_colorPrefix + m_code;
            if (code.empty())
                code = "General";
            m_sheet.addDataStyle(m_dataName, std::move(code), std::move(m_maps));
            // m_maps was moved from; clearing it leaves it empty for the next data style.
            m_maps.clear();
        }
        return;
    }
    if (name.local == "style" || name.local == "default-style") {
        // Closing a style ends its property targets, so property elements outside any style change
        // nothing.
        m_cell = nullptr;
        m_column = nullptr;
        m_row = nullptr;
    }
}

// Only literal text is kept, at most 1024 bytes per literal. Text past that, and text outside
// literals, is dropped.
void StyleParser::characters(std::string_view text)
{
    // A literal longer than this is no format a spreadsheet can show.
    if (m_inLiteral && m_literal.size() < 1024)
        m_literal.append(text.substr(0, 1024 - m_literal.size()));
}

} // namespace ss::ods
