// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/export/stylesheet.h"

#include "spreadsheet/export/xmltext.h"
#include "spreadsheet/import/spreadsheetformats.h"
#include "spreadsheet/model/stylenames.h"

#include <cstdio>
#include <unordered_map>
#include <vector>

namespace ss::xlsxexport {

namespace {

// Marks a format code that has no built-in id to reuse.
constexpr std::uint32_t kNoId = 0xFFFFFFFFu;
// Ids below 164 belong to the built-in formats, so custom codes are numbered from 164 up, in the
// order the styles first use them.
constexpr std::uint32_t kFirstCustomFormat = 164;

// Parts written once each: the XML of a font, fill or border is its identity.
class Dedup {
public:
    std::uint32_t add(std::string xml)
    {
        // try_emplace moves the XML in only when it is new, and the id it gets is the count so
        // far. Ids are therefore 0, 1, 2, ... in the order of first adding, which is the order
        // appendAll writes them in, so each id is the element's position in its list.
        const auto [it, added] = m_ids.try_emplace(std::move(xml), std::uint32_t(m_order.size()));
        if (added)
            m_order.push_back(&it->first);
        return it->second;
    }
    std::size_t size() const { return m_order.size(); }
    void appendAll(std::string& out) const
    {
        for (const std::string* xml : m_order)
            out += *xml;
    }

private:
    std::unordered_map<std::string, std::uint32_t> m_ids;
    std::vector<const std::string*> m_order; // node-based map: the keys stay put
};

void appendColor(std::string& out, const char* element, Color c)
{
    char buf[48];
    // OR-ing in 0xFF000000 makes the alpha byte opaque: a colour 0x336699 is written as
    // rgb="FF336699".
    std::snprintf(buf, sizeof buf, "<%s rgb=\"%08X\"/>", element, unsigned(c | 0xFF000000u));
    out += buf;
}

void appendNumberAttr(std::string& out, const char* name, double v)
{
    char buf[kMaxNumberText];
    out += ' ';
    out += name;
    out += "=\"";
    out.append(buf, writeNumber(buf, v));
    out += '"';
}

std::string fontXml(const Font& f)
{
    std::string x = "<font>";
    if (f.bold)
        x += "<b/>";
    if (f.italic)
        x += "<i/>";
    if (f.strike)
        x += "<strike/>";
    switch (f.underline) {
    case Underline::None: break;
    case Underline::Single: x += "<u/>"; break;
    case Underline::Double: x += "<u val=\"double\"/>"; break;
    case Underline::SingleAccounting: x += "<u val=\"singleAccounting\"/>"; break;
    case Underline::DoubleAccounting: x += "<u val=\"doubleAccounting\"/>"; break;
    }
    x += "<sz";
    appendNumberAttr(x, "val", f.size);
    x += "/>";
    // The automatic colour writes no color element, so the reader's own default applies.
    if (f.color != kAutoColor)
        appendColor(x, "color", f.color);
    x += "<name val=\"";
    appendAttribute(x, f.name);
    x += "\"/></font>";
    return x;
}

std::string fillXml(const Fill& f)
{
    if (f.pattern == FillPattern::None)
        return "<fill><patternFill patternType=\"none\"/></fill>";
    std::string x = "<fill><patternFill patternType=\"";
    x += styleName(f.pattern);
    // A pattern with no colours of its own closes patternFill at once, with no colour children.
    if (f.fgColor == kAutoColor && f.bgColor == kAutoColor)
        return x + "\"/></fill>";
    x += "\">";
    if (f.fgColor != kAutoColor)
        appendColor(x, "fgColor", f.fgColor);
    if (f.bgColor != kAutoColor)
        appendColor(x, "bgColor", f.bgColor);
    return x + "</patternFill></fill>";
}

void appendLine(std::string& x, const char* side, const BorderLine& line)
{
    x += '<';
    x += side;
    // A side without a line is still written, as an empty element, so every border lists left,
    // right, top and bottom in that order and then an empty diagonal.
    if (line.style == BorderStyle::None) {
        x += "/>";
        return;
    }
    x += " style=\"";
    x += styleName(line.style);
    if (line.color == kAutoColor) {
        x += "\"/>";
        return;
    }
    x += "\">";
    appendColor(x, "color", line.color);
    x += "</";
    x += side;
    x += '>';
}

std::string borderXml(const Borders& b)
{
    std::string x = "<border>";
    appendLine(x, "left", b.left);
    appendLine(x, "right", b.right);
    appendLine(x, "top", b.top);
    appendLine(x, "bottom", b.bottom);
    return x + "<diagonal/></border>";
}

// <alignment .../>, or nothing for the default alignment.
std::string alignmentXml(const Alignment& a)
{
    // The default alignment gives an empty string, which stylesPart takes as "write a self-closing
    // xf without applyAlignment".
    if (a == Alignment{})
        return {};
    std::string x = "<alignment";
    if (a.horizontal != HAlign::General)
        x += std::string(" horizontal=\"").append(styleName(a.horizontal)) + '"';
    if (a.vertical != VAlign::Bottom)
        x += std::string(" vertical=\"").append(styleName(a.vertical)) + '"';
    if (a.wrap)
        x += " wrapText=\"1\"";
    if (a.indent)
        x += " indent=\"" + std::to_string(a.indent) + '"';
    return x + "/>";
}

} // namespace

std::uint32_t builtinNumberFormatId(std::string_view code)
{
    // An empty code maps to id 0, the General format.
    if (code.empty())
        return 0;
    // Ids 23 to 36 and 50 on belong to the locale: another reader may show another format for
    // them, so such codes are written out.
    for (std::uint32_t id = 0; id <= 49; ++id) {
        // Only ids 0 to 22 and 37 to 49 are tried; a code matching a locale id is written out as a
        // custom format instead.
        if ((id <= 22 || id >= 37) && builtinNumberFormat(id) == code)
            return id;
    }
    return kNoId;
}

std::string stylesPart(const StyleTable& styles)
{
    Dedup fonts, fills, borders;
    // Fills 0 and 1 are the none and gray125 fills, added before any style so they take those ids
    // whatever the styles use, and border 0 is the empty border; fonts get no such entry, so font
    // 0 is the first style's font.
    fills.add(fillXml({}));
    fills.add(fillXml({FillPattern::Gray125, kAutoColor, kAutoColor}));
    borders.add(borderXml({}));
    std::unordered_map<std::string_view, std::uint32_t> customIds;
    std::string numFmts;

    std::string xfs;
    for (StyleId id = 0; id < styles.size(); ++id) {
        const CellStyle& s = styles.at(id);
        std::uint32_t numFmt = builtinNumberFormatId(s.numberFormat);
        if (numFmt == kNoId) {
            // The value is the count of custom codes so far, so the first new code gets 164 and
            // the second 165; the keys are views into the style table's own codes.
            const auto [it, added] = customIds.try_emplace(s.numberFormat, kFirstCustomFormat + std::uint32_t(customIds.size()));
            numFmt = it->second;
            if (added) {
                numFmts += "<numFmt numFmtId=\"" + std::to_string(numFmt) + "\" formatCode=\"";
                appendAttribute(numFmts, s.numberFormat);
                numFmts += "\"/>";
            }
        }
        const std::uint32_t font = fonts.add(fontXml(s.font));
        const std::uint32_t fill = fills.add(fillXml(s.fill));
        const std::uint32_t border = borders.add(borderXml(s.borders));
        const std::string alignment = alignmentXml(s.alignment);
        // One xf is written per style, in StyleId order, so a cell's style id is also its xf
        // index; xfId="0" points at the single cellStyleXfs entry written below.
        xfs += "<xf numFmtId=\"" + std::to_string(numFmt) + "\" fontId=\"" + std::to_string(font)
             + "\" fillId=\"" + std::to_string(fill) + "\" borderId=\"" + std::to_string(border) + "\" xfId=\"0\"";
        // Readers that honour the apply flags take nothing from an xf without them.
        if (numFmt != 0)
            xfs += " applyNumberFormat=\"1\"";
        if (font != 0)
            xfs += " applyFont=\"1\"";
        // Fill 1 (gray125) counts as a fill of its own and gets applyFill like any other non-zero
        // fill.
        if (fill != 0)
            xfs += " applyFill=\"1\"";
        if (border != 0)
            xfs += " applyBorder=\"1\"";
        if (alignment.empty()) {
            xfs += "/>";
        } else {
            xfs += " applyAlignment=\"1\">";
            xfs += alignment;
            xfs += "</xf>";
        }
    }

    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                      "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    // numFmts appears only when some style used a code with no built-in id; its count is the
    // number of distinct such codes.
    if (!customIds.empty())
        out += "<numFmts count=\"" + std::to_string(customIds.size()) + "\">" + numFmts + "</numFmts>";
    out += "<fonts count=\"" + std::to_string(fonts.size()) + "\">";
    fonts.appendAll(out);
    out += "</fonts><fills count=\"" + std::to_string(fills.size()) + "\">";
    fills.appendAll(out);
    out += "</fills><borders count=\"" + std::to_string(borders.size()) + "\">";
    borders.appendAll(out);
    // One cell style, Normal, is written, resting on a single default cellStyleXfs entry that
    // every cell xf refers to.
    out += "</borders>"
           "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
           "<cellXfs count=\"" + std::to_string(styles.size()) + "\">";
    out += xfs;
    out += "</cellXfs>"
           "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
           "</styleSheet>";
    return out;
}

} // namespace ss::xlsxexport
