// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/import/xlsx/xlsxstyles.h"

#include "spreadsheet/import/spreadsheetformats.h"
#include "spreadsheet/import/xlsx/xlsxcommon.h"
#include "spreadsheet/import/xmlparser.h"
#include "spreadsheet/model/stylenames.h"
#include "spreadsheet/import/zippackage.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace ss::xlsx {

namespace {

// The default Office theme, in file order (dk1, lt1, dk2, lt2, accent1..6, hlink, folHlink).
constexpr std::uint32_t kDefaultTheme[12] = {0x000000, 0xFFFFFF, 0x44546A, 0xE7E6E6,
                                             0x4472C4, 0xED7D31, 0xA5A5A5, 0xFFC000,
                                             0x5B9BD5, 0x70AD47, 0x0563C1, 0x954F72};

// Element names of the twelve colour slots inside clrScheme, in the same order as kDefaultTheme,
// so index i names the slot whose colour lands in ThemeHandler::colors[i].
constexpr const char* kThemeNames[12] = {"dk1",     "lt1",     "dk2",     "lt2",
                                         "accent1", "accent2", "accent3", "accent4",
                                         "accent5", "accent6", "hlink",   "folHlink"};

// Only six or eight hex digits of either case are accepted. Any other length or character gives
// nullopt, so the caller keeps its default. For example "FF336699" accumulates to 0xFF336699 and
// the mask leaves 0x336699, while "336699" is already within the mask.
std::optional<std::uint32_t> parseHexRgb(std::string_view s)
{
    // "FFRRGGBB" or "RRGGBB"; the alpha byte is ignored (writers disagree about it).
    if (s.size() != 8 && s.size() != 6)
        return std::nullopt;
    std::uint32_t v = 0;
    for (char ch : s) {
        int d;
        if (ch >= '0' && ch <= '9')
            d = ch - '0';
        else if (ch >= 'a' && ch <= 'f')
            d = ch - 'a' + 10;
        else if (ch >= 'A' && ch <= 'F')
            d = ch - 'A' + 10;
        else
            return std::nullopt;
        // Each digit shifts in four bits, and eight digits exactly fill the 32 bits, so nothing
        // overflows; with eight digits the top byte holds the alpha that the mask drops.
        v = (v << 4) | std::uint32_t(d);
    }
    return v & 0xFFFFFFu;
}

// Applies a tint (-1..1) to a colour by moving its HLS lightness towards black or white.
std::uint32_t applyTint(std::uint32_t rgbValue, double tint)
{
    // A zero tint returns the colour untouched, so a round trip through HLS and rounding cannot
    // shift it by one step.
    if (tint == 0)
        return rgbValue;
    // Channels are scaled to 0..1 for the RGB to HLS conversion that follows.
    const double r = ((rgbValue >> 16) & 0xFF) / 255.0;
    const double g = ((rgbValue >> 8) & 0xFF) / 255.0;
    const double b = (rgbValue & 0xFF) / 255.0;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    double h = 0, s = 0, l = (mx + mn) / 2;
    // A grey (all channels equal) keeps hue and saturation at 0, so only its lightness changes
    // below.
    if (mx != mn) {
        const double d = mx - mn;
        // Saturation is measured against the nearer end of the lightness range, which keeps it
        // within 0..1 on both halves.
        s = l > 0.5 ? d / (2 - mx - mn) : d / (mx + mn);
        // Hue is found in sixths by which channel is largest. The +6 when g < b keeps a red-sector
        // hue non-negative, and the division below brings it to 0..1.
        if (mx == r)
            h = (g - b) / d + (g < b ? 6 : 0);
        else if (mx == g)
            h = (b - r) / d + 2;
        else
            h = (r - g) / d + 4;
        h /= 6;
    }
    // A negative tint scales lightness towards black, and a positive one moves it towards white by
    // that fraction. For example l = 0.5 with tint -0.25 gives 0.375, and l = 0.5 with tint 0.4
    // gives 0.5 * 0.6 + 0.4 = 0.7.
    l = tint < 0 ? l * (1 + tint) : l * (1 - tint) + tint;
    // The clamp keeps floating-point drift from pushing lightness out of 0..1 before the
    // conversion back.
    l = std::clamp(l, 0.0, 1.0);
    // Maps a hue offset t, wrapped into 0..1, to a channel value between p and q on the HLS-to-RGB
    // ramp.
    auto hue = [](double p, double q, double t) {
        if (t < 0) t += 1;
        if (t > 1) t -= 1;
        if (t < 1.0 / 6) return p + (q - p) * 6 * t;
        if (t < 1.0 / 2) return q;
        if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
        return p;
    };
    // With zero saturation every channel equals the lightness. For example white 0xFFFFFF with
    // tint -0.5 has l = 1, becomes 0.5, and each byte is lround(127.5) = 128, giving 0x808080.
    double rr = l, gg = l, bb = l;
    if (s != 0) {
        const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
        const double p = 2 * l - q;
        // Red and blue sit a third of the hue circle either side of green.
        rr = hue(p, q, h + 1.0 / 3);
        gg = hue(p, q, h);
        bb = hue(p, q, h - 1.0 / 3);
    }
    // Rounds each channel to the nearest of 0..255 after clamping, so out-of-range doubles cannot
    // spill into a neighbouring byte.
    auto byte = [](double v) { return std::uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return (byte(rr) << 16) | (byte(gg) << 8) | byte(bb);
}

// A colour as the file states it; resolved once the file's palette is known.
struct ColorSpec {
    // None when no usable attribute was found or its value did not parse. `value` holds the RGB
    // for Rgb and the palette or theme index for Indexed and Theme.
    enum Kind : std::uint8_t { None, Auto, Rgb, Indexed, Theme } kind = None;
    std::uint32_t value = 0;
    double tint = 0;
};

// Only the first attribute present is used, in the order auto, rgb, theme, indexed. A malformed
// rgb therefore leaves the colour None even when a theme attribute is also there. auto="0" fails
// the first test and falls through to the others.
ColorSpec parseColor(const XmlAttributes& a)
{
    ColorSpec c;
    if (const char* v = a.find("auto"); v && parseBool(v)) {
        c.kind = ColorSpec::Auto;
    } else if (const char* v = a.find("rgb")) {
        if (auto rgbv = parseHexRgb(v)) {
            c.kind = ColorSpec::Rgb;
            c.value = *rgbv;
        }
    } else if (const char* v = a.find("theme")) {
        if (auto t = parseUInt(v, 1000)) {
            c.kind = ColorSpec::Theme;
            c.value = std::uint32_t(*t);
        }
    } else if (const char* v = a.find("indexed")) {
        if (auto t = parseUInt(v, 100000)) {
            c.kind = ColorSpec::Indexed;
            c.value = std::uint32_t(*t);
        }
    }
    // Tint is read whatever the kind; an unparsable value counts as 0, and the clamp keeps
    // applyTint's input in -1..1.
    if (const char* v = a.find("tint"))
        c.tint = std::clamp(parseDouble(v).value_or(0), -1.0, 1.0);
    return c;
}

// Colours stay unresolved here because the file's indexedColors palette may be parsed after the
// fonts, fills and borders; readStyles resolves them once the whole part is read.
struct RawFont {
    Font font;
    ColorSpec color;
};
struct RawFill {
    FillPattern pattern = FillPattern::None;
    ColorSpec fg, bg;
};
struct RawLine {
    BorderStyle style = BorderStyle::None;
    ColorSpec color;
};
struct RawBorder {
    RawLine left, right, top, bottom;
};
// Ids into numFmts, fonts, fills and borders; each stays 0 when its attribute is absent or
// unparsable.
struct RawXf {
    std::uint32_t numFmt = 0, font = 0, fill = 0, border = 0;
    Alignment alignment;
};

// A bare <u/> without val means single underline, and so does any unrecognised name.
Underline underlineFromName(const char* v)
{
    if (!v)
        return Underline::Single;
    const std::string_view s = v;
    if (s == "double") return Underline::Double;
    if (s == "singleAccounting") return Underline::SingleAccounting;
    if (s == "doubleAccounting") return Underline::DoubleAccounting;
    if (s == "none") return Underline::None;
    return Underline::Single;
}

// A flag element such as <b/> or <b val="0"/>.
bool flag(const XmlAttributes& a)
{
    // <b/> with no val counts as set; only a val that parses as false turns the flag off.
    const char* v = a.find("val");
    return v ? parseBool(v, true) : true;
}

// Starts from the default theme, so a missing part, a missing clrScheme or a slot the file leaves
// out keeps its default colour. m_current names the slot whose element is open, and colour
// elements outside a named slot are ignored.
class ThemeHandler : public XmlHandler {
public:
    std::uint32_t colors[12];
    ThemeHandler() { std::copy(std::begin(kDefaultTheme), std::end(kDefaultTheme), colors); }

    void startElement(const XmlName& name, const XmlAttributes& a) override
    {
        if (name.local == "clrScheme") {
            m_inScheme = true;
            return;
        }
        if (!m_inScheme)
            return;
        // A slot element opens that slot; the srgbClr or sysClr nested in it then fills the slot.
        for (int i = 0; i < 12; ++i) {
            if (name.local == kThemeNames[i]) {
                m_current = i;
                return;
            }
        }
        if (m_current < 0)
            return;
        // srgbClr carries its colour in val; sysClr carries the last resolved value of the system
        // colour in lastClr.
        const char* v = nullptr;
        if (name.local == "srgbClr")
            v = a.find("val");
        else if (name.local == "sysClr")
            v = a.find("lastClr");
        // An unparsable colour leaves the slot's default in place.
        if (v) {
            if (auto c = parseHexRgb(v))
                colors[m_current] = *c;
        }
    }
    void endElement(const XmlName& name) override
    {
        // Closing the slot element clears m_current, so a colour element that follows cannot
        // overwrite the slot just read.
        if (name.local == "clrScheme")
            m_inScheme = false;
        else if (m_current >= 0 && name.local == kThemeNames[m_current])
            m_current = -1;
    }

private:
    bool m_inScheme = false;
    int m_current = -1;
};

// Collects the raw tables of styles.xml, where a record's position in each vector is the id that
// cellXfs entries refer to. m_section says which container is open, and m_skipDepth swallows whole
// subtrees, so fonts, fills and borders inside dxfs never enter these tables.
class StylesHandler : public XmlHandler {
public:
    // Custom number format codes by id; a repeated id keeps the last code read.
    std::map<std::uint32_t, std::string> numFmts;
    std::vector<RawFont> fonts;
    std::vector<RawFill> fills;
    std::vector<RawBorder> borders;
    std::vector<RawXf> xfs;
    // The file's own indexed palette, in file order; when non-empty it takes precedence over the
    // default palette.
    std::vector<std::uint32_t> indexed;

    void startElement(const XmlName& name, const XmlAttributes& a) override
    {
        const std::string_view n = name.local;
        // While skipping, each nested start raises the depth and endElement lowers it. Depth
        // returns to 0 at the end tag of the element that began the skip.
        if (m_skipDepth > 0) {
            ++m_skipDepth;
            return;
        }
        switch (m_section) {
        case Section::None:
            // numFmt is handled outside any section because its numFmts container opens none; both
            // id and code must be present.
            if (n == "numFmt") {
                const char* id = a.find("numFmtId");
                const char* code = a.find("formatCode");
                if (id && code) {
                    if (auto v = parseUInt(id))
                        numFmts[std::uint32_t(*v)] = code;
                }
            } else if (n == "fonts") {
                m_section = Section::Fonts;
            } else if (n == "fills") {
                m_section = Section::Fills;
            } else if (n == "borders") {
                m_section = Section::Borders;
            } else if (n == "cellXfs") {
                m_section = Section::CellXfs;
            } else if (n == "indexedColors") {
                m_section = Section::Indexed;
            } else if (n == "dxfs" || n == "cellStyleXfs" || n == "extLst" || n == "tableStyles"
                       || n == "mruColors") {
                // Formats of conditional formatting and named styles play no part in a cell's
                // own look here.
                m_skipDepth = 1;
            }
            break;
        case Section::Fonts:
            // Each <font> starts a record and its children fill the last one; a child seen before
            // any <font> is dropped.
            if (n == "font")
                fonts.emplace_back();
            else if (!fonts.empty())
                fontChild(n, a, fonts.back());
            break;
        case Section::Fills:
            if (n == "fill") {
                fills.emplace_back();
            } else if (!fills.empty()) {
                RawFill& f = fills.back();
                if (n == "patternFill") {
                    const char* t = a.find("patternType");
                    // A patternFill with no or an unknown patternType is None, and readStyles then
                    // resolves no colours for it.
                    f.pattern = t ? fillPatternNamed(t).value_or(FillPattern::None) : FillPattern::None;
                } else if (n == "fgColor") {
                    f.fg = parseColor(a);
                } else if (n == "bgColor") {
                    f.bg = parseColor(a);
                }
            }
            break;
        case Section::Borders:
            if (n == "border") {
                borders.emplace_back();
                // Cleared at each <border> because emplace_back may move the vector's elements,
                // and a <color> must not attach to a side of the previous border.
                m_line = nullptr;
            } else if (!borders.empty()) {
                RawBorder& b = borders.back();
                RawLine* line = nullptr;
                // start and end are taken as left and right.
                if (n == "left" || n == "start")
                    line = &b.left;
                else if (n == "right" || n == "end")
                    line = &b.right;
                else if (n == "top")
                    line = &b.top;
                else if (n == "bottom")
                    line = &b.bottom;
                if (line) {
                    const char* s = a.find("style");
                    line->style = s ? borderStyleNamed(s).value_or(BorderStyle::None) : BorderStyle::None;
                    // Remembers the side so the <color> nested inside it lands on that side.
                    m_line = line;
                } else if (n == "color" && m_line) {
                    m_line->color = parseColor(a);
                } else if (n == "diagonal" || n == "vertical" || n == "horizontal") {
                    // These sides are not kept; clearing m_line stops their <color> from
                    // overwriting the last kept side.
                    m_line = nullptr;
                }
            }
            break;
        case Section::CellXfs:
            // Attributes that are absent or unparsable keep RawXf's zero ids, so such an xf points
            // at the first font, fill and border.
            if (n == "xf") {
                RawXf x;
                // Apply flags are not consulted: a cell format's own ids are what Excel shows,
                // whether or not a writer set applyFont and its kin.
                if (const char* v = a.find("numFmtId")) x.numFmt = std::uint32_t(parseUInt(v).value_or(0));
                if (const char* v = a.find("fontId")) x.font = std::uint32_t(parseUInt(v).value_or(0));
                if (const char* v = a.find("fillId")) x.fill = std::uint32_t(parseUInt(v).value_or(0));
                if (const char* v = a.find("borderId")) x.border = std::uint32_t(parseUInt(v).value_or(0));
                xfs.push_back(x);
            } else if (n == "alignment" && !xfs.empty()) {
                Alignment& al = xfs.back().alignment;
                // Unknown names fall back to General and Bottom. The indent is capped at 250 so
                // the cast to uint8_t cannot wrap.
                if (const char* v = a.find("horizontal")) al.horizontal = hAlignNamed(v).value_or(HAlign::General);
                if (const char* v = a.find("vertical")) al.vertical = vAlignNamed(v).value_or(VAlign::Bottom);
                if (const char* v = a.find("wrapText")) al.wrap = parseBool(v);
                if (const char* v = a.find("indent")) al.indent = std::uint8_t(std::min<std::uint64_t>(parseUInt(v).value_or(0), 250));
            }
            break;
        case Section::Indexed:
            if (n == "rgbColor") {
                const char* v = a.find("rgb");
                // A missing or malformed rgb still adds an entry (black), so later entries keep
                // their palette positions.
                indexed.push_back(v ? parseHexRgb(v).value_or(0) : 0);
            }
            break;
        }
    }

    void endElement(const XmlName& name) override
    {
        if (m_skipDepth > 0) {
            --m_skipDepth;
            return;
        }
        const std::string_view n = name.local;
        // A section ends only at its own container's end tag, so inner end tags such as </font>
        // leave it open.
        if ((m_section == Section::Fonts && n == "fonts") || (m_section == Section::Fills && n == "fills")
            || (m_section == Section::Borders && n == "borders")
            || (m_section == Section::CellXfs && n == "cellXfs")
            || (m_section == Section::Indexed && n == "indexedColors"))
            m_section = Section::None;
    }

private:
    enum class Section { None, Fonts, Fills, Borders, CellXfs, Indexed };

    static void fontChild(std::string_view n, const XmlAttributes& a, RawFont& f)
    {
        if (n == "b") {
            f.font.bold = flag(a);
        } else if (n == "i") {
            f.font.italic = flag(a);
        } else if (n == "strike") {
            f.font.strike = flag(a);
        } else if (n == "u") {
            f.font.underline = underlineFromName(a.find("val"));
        } else if (n == "sz") {
            if (const char* v = a.find("val")) {
                // Sizes outside (0, 1000) or unparsable ones leave the font's size as it was.
                if (auto d = parseDouble(v); d && *d > 0 && *d < 1000)
                    f.font.size = *d;
            }
        } else if (n == "name" || n == "rFont") {
            if (const char* v = a.find("val"))
                f.font.name = v;
        } else if (n == "color") {
            f.color = parseColor(a);
        }
    }

    Section m_section = Section::None;
    int m_skipDepth = 0;
    RawLine* m_line = nullptr;
};

} // namespace

// Reads the theme part only when it is named and present; otherwise every slot keeps its default
// colour.
std::vector<Color> readThemeColors(const ZipPackage& package, std::string_view member)
{
    ThemeHandler h;
    if (!member.empty() && package.has(member))
        XmlParser::parse(package, member, h);
    // SpreadsheetML counts light 1 before dark 1 and light 2 before dark 2.
    std::vector<Color> out(12);
    for (int i = 0; i < 12; ++i) {
        int from = i;
        // XOR with 1 swaps the first two pairs: 0 takes lt1 (file slot 1), 1 takes dk1, 2 takes
        // lt2 (slot 3), 3 takes dk2, and 4..11 keep their place.
        if (i < 4)
            from = i ^ 1;
        // The alpha byte is forced to opaque.
        out[std::size_t(i)] = 0xFF000000u | h.colors[from];
    }
    return out;
}

std::vector<StyleId> readStyles(const ZipPackage& package, std::string_view member,
                                const std::vector<Color>& theme, Workbook& book)
{
    StylesHandler h;
    if (!member.empty() && package.has(member))
        XmlParser::parse(package, member, h);

    // None and Auto both become the automatic colour. Indexed uses the file's palette when the
    // index falls inside it, the default palette below 64, and automatic beyond. A theme index
    // past the list is automatic. The tint applies to every resolved colour.
    auto resolve = [&](const ColorSpec& c) -> Color {
        std::uint32_t v = 0;
        switch (c.kind) {
        case ColorSpec::None:
        case ColorSpec::Auto:
            return kAutoColor;
        case ColorSpec::Rgb:
            v = c.value;
            break;
        case ColorSpec::Indexed:
            if (c.value < h.indexed.size())
                v = h.indexed[c.value];
            else if (c.value < 64)
                v = defaultIndexedColor(c.value);
            else
                return kAutoColor; // 64 and 65: the system's text and window colours
            break;
        case ColorSpec::Theme:
            if (c.value >= theme.size())
                return kAutoColor;
            v = theme[c.value] & 0xFFFFFFu;
            break;
        }
        return 0xFF000000u | applyTint(v, c.tint);
    };

    // An empty or absent cellXfs still yields one default entry, so StyleId 0 always exists and
    // the result is never empty.
    if (h.xfs.empty())
        h.xfs.emplace_back();
    std::vector<StyleId> ids;
    ids.reserve(h.xfs.size());
    for (std::size_t i = 0; i < h.xfs.size(); ++i) {
        const RawXf& x = h.xfs[i];
        CellStyle s;
        if (!h.fonts.empty()) {
            // An out-of-range font id falls back to font 0; with no fonts at all the style keeps
            // CellStyle's default font.
            const RawFont& f = h.fonts[x.font < h.fonts.size() ? x.font : 0];
            s.font = f.font;
            // Text in the theme's own text colour (theme 1, untinted: what Excel and the writers
            // put in the default font) is text in the automatic colour.
            if (f.color.kind == ColorSpec::Theme && f.color.value == 1 && f.color.tint == 0)
                s.font.color = kAutoColor;
            else
                s.font.color = resolve(f.color);
        }
        // An out-of-range fill or border id leaves the default fill or borders. Colours are
        // resolved only for a set pattern or a drawn line.
        if (x.fill < h.fills.size()) {
            const RawFill& f = h.fills[x.fill];
            s.fill.pattern = f.pattern;
            if (f.pattern != FillPattern::None) {
                s.fill.fgColor = resolve(f.fg);
                s.fill.bgColor = resolve(f.bg);
            }
        }
        if (x.border < h.borders.size()) {
            const RawBorder& b = h.borders[x.border];
            auto line = [&](const RawLine& l) {
                BorderLine out;
                out.style = l.style;
                if (l.style != BorderStyle::None)
                    out.color = resolve(l.color);
                return out;
            };
            s.borders = {line(b.left), line(b.right), line(b.top), line(b.bottom)};
        }
        s.alignment = x.alignment;
        // Precedence is the file's own code for the id, then the built-in code for it, then
        // "General" for an id known to neither.
        if (auto it = h.numFmts.find(x.numFmt); it != h.numFmts.end())
            s.numberFormat = it->second;
        else if (auto code = builtinNumberFormat(x.numFmt); !code.empty())
            s.numberFormat = std::string(code);
        else
            s.numberFormat = "General";
        // Entry 0 replaces the workbook's default style and maps to StyleId 0. Every later entry
        // gets the id returned by intern, in cellXfs order.
        if (i == 0) {
            book.styles().setDefault(s);
            ids.push_back(0);
        } else {
            ids.push_back(book.styles().intern(s));
        }
    }
    return ids;
}

} // namespace ss::xlsx
