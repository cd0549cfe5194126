// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/model/dump.h"

#include "spreadsheet/model/stylenames.h"

#include "spreadsheet/model/columnruns.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

namespace ss {

namespace {

// The %.15g form keeps up to 15 significant digits and drops trailing zeros, so 2 prints as "2"
// and 0.1 as "0.1". This keeps fixture text free of the last-digit noise that a full 17-digit form
// would show.
std::string num(double v)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

// kAutoColor prints as "auto". Any other value prints as "#" and eight upper-case hex digits of
// its unsigned value, e.g. 0xFF0000FF gives "#FF0000FF".
std::string color(Color c)
{
    if (c == kAutoColor)
        return "auto";
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%08X", unsigned(c));
    return buf;
}

// Quoted, with the characters that would break a line or the quoting escaped.
std::string quote(std::string_view s)
{
    std::string out = "\"";
    for (char ch : s) {
        // The byte is read as unsigned so that bytes from 0x80 up (parts of UTF-8 characters) fail
        // the control test and pass through unchanged, instead of comparing as negative chars.
        const auto u = static_cast<unsigned char>(ch);
        switch (ch) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            // Control bytes other than the three named above, and DEL, print as \xNN, e.g. byte
            // 0x01 gives \x01. No cell text can then break a line of the dump.
            if (u < 0x20 || u == 0x7f) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\x%02X", u);
                out += buf;
            } else {
                out += ch;
            }
        }
    }
    out += '"';
    return out;
}

// The "?" after the switch covers a value outside the enumeration's cases.
const char* underlineName(Underline u)
{
    switch (u) {
    case Underline::None: return "none";
    case Underline::Single: return "single";
    case Underline::Double: return "double";
    case Underline::SingleAccounting: return "singleAccounting";
    case Underline::DoubleAccounting: return "doubleAccounting";
    }
    return "?";
}

// The format's name of a style value, or "?" for a value outside its enumeration.
template <typename Enum>
std::string name(Enum value)
{
    const std::string_view n = styleName(value);
    return n.empty() ? std::string("?") : std::string(n);
}

// A border whose style is None prints just "none", with no colour. A colour left on an unused
// border then does not change the text.
std::string line(const BorderLine& b)
{
    if (b.style == BorderStyle::None)
        return "none";
    return name(b.style) + ":" + color(b.color);
}

// The type word comes first, then the value. " formula" is appended when the value is a cached
// formula result, e.g. "number 3 formula".
std::string value(const Sheet& sheet, const Cell& c)
{
    std::string s;
    switch (c.type) {
    case CellType::Empty: s = "empty"; break;
    case CellType::Number: s = "number " + num(c.number); break;
    case CellType::Text: s = "text " + quote(sheet.text(c)); break;
    case CellType::Boolean: s = c.boolean ? "bool TRUE" : "bool FALSE"; break;
    case CellType::Error: s = "error " + std::string(errorText(c.error)); break;
    }
    if (c.formula)
        s += " formula";
    return s;
}

// Sections come in a fixed order: header (1-based sheet number), defaults, column runs, rows with
// their own height or hidden, merges, uncomputed formulas, print setup, cells. Each section only
// writes what differs from the plain defaults.
void dumpSheet(std::string& out, const Sheet& sheet, std::size_t index)
{
    const Workbook& book = sheet.workbook();
    out += "sheet " + std::to_string(index + 1) + " " + quote(sheet.name()) + "\n";
    out += "  default width=" + num(sheet.defaultColumnWidth())
         + " height=" + num(sheet.defaultRowHeight()) + "\n";

    // A run of one column prints "cols B", a longer one "cols B:D". The width is written only when
    // the run has one, and the style only when it is not style 0.
    for (const ColumnRun& run : columnRuns(sheet)) {
        out += "  cols " + columnName(run.first);
        if (run.last != run.first)
            out += ":" + columnName(run.last);
        if (run.width)
            out += " width=" + num(*run.width);
        if (run.style != 0)
            out += " style: " + dumpStyle(book.styles().at(run.style));
        out += "\n";
    }

    // Only rows that carry a height or are hidden get a line here; rows that only hold cells
    // appear through their cells. The index is widened to 64 bits before adding 1, so the 1-based
    // number cannot wrap.
    for (const Row& r : sheet.rows()) {
        if (!r.customHeight && !r.hidden)
            continue;
        out += "  row " + std::to_string(std::uint64_t(r.index) + 1);
        if (r.customHeight)
            out += " height=" + num(r.height);
        if (r.hidden)
            out += " hidden";
        out += "\n";
    }

    // Merges are copied and sorted by first row, first column, last row, last column. Two models
    // with the same merges, added in a different order, then dump the same text.
    std::vector<Range> merges = sheet.merges();
    std::sort(merges.begin(), merges.end(), [](const Range& a, const Range& b) {
        return std::tie(a.firstRow, a.firstCol, a.lastRow, a.lastCol)
             < std::tie(b.firstRow, b.firstCol, b.lastRow, b.lastCol);
    });
    for (const Range& m : merges)
        out += "  merge " + rangeName(m) + "\n";
    // The map is ordered by (row, column), so these lines come out in the same order for the same
    // model.
    for (const auto& [at, f] : sheet.uncomputedFormulas())
        out += "  uncomputed " + cellName(at.first, at.second) + " " + f.formula + " (" + f.reason() + ")\n";

    const PrintSetup& p = sheet.printSetup();
    // The print line appears only when the setup differs from a default PrintSetup. Row breaks are
    // written 1-based and comma-separated, e.g. breaks above row indexes 9 and 19 print
    // "breaks=10,20".
    if (!(p == PrintSetup{})) {
        out += "  print";
        out += p.landscape ? " landscape" : " portrait";
        out += " paper=" + std::to_string(p.paperSize);
        if (p.fitToWidth)
            out += " fitToWidth";
        out += " margins=" + num(p.marginLeft) + "/" + num(p.marginRight) + "/"
             + num(p.marginTop) + "/" + num(p.marginBottom);
        if (!p.rowBreaks.empty()) {
            out += " breaks=";
            for (std::size_t i = 0; i < p.rowBreaks.size(); ++i) {
                if (i)
                    out += ",";
                out += std::to_string(std::uint64_t(p.rowBreaks[i]) + 1);
            }
        }
        out += "\n";
    }

    for (const Row& r : sheet.rows()) {
        for (const Cell& c : r.cells) {
            // A blank with the default style says nothing; readers differ in whether they keep one.
            if (c.type == CellType::Empty && c.style == 0 && !c.formula)
                continue;
            // Cells come in stored order: rows ascending, then columns ascending within each row.
            // This order is kept by Sheet.
            out += "  " + cellName(r.index, c.col) + " " + value(sheet, c) + " "
                 + dumpStyle(book.styles().at(c.style)) + "\n";
        }
    }
}

} // namespace

// Font flags are added only when set. Fill colours are written only when there is a pattern.
// Borders equal to the default collapse to "border=none".
std::string dumpStyle(const CellStyle& s)
{
    std::string out = "font=" + s.font.name + "/" + num(s.font.size);
    if (s.font.bold)
        out += "/b";
    if (s.font.italic)
        out += "/i";
    if (s.font.strike)
        out += "/s";
    if (s.font.underline != Underline::None)
        out += std::string("/u=") + underlineName(s.font.underline);
    out += " color=" + color(s.font.color);
    out += " fill=" + name(s.fill.pattern);
    if (s.fill.pattern != FillPattern::None)
        out += "/" + color(s.fill.fgColor) + "/" + color(s.fill.bgColor);
    const Borders& b = s.borders;
    if (b == Borders{})
        out += " border=none";
    else
        out += " border=" + line(b.left) + "," + line(b.right) + "," + line(b.top) + ","
             + line(b.bottom);
    out += " align=" + name(s.alignment.horizontal) + "/" + name(s.alignment.vertical);
    if (s.alignment.wrap)
        out += "/wrap";
    if (s.alignment.indent)
        out += "/indent=" + std::to_string(s.alignment.indent);
    out += " numfmt=" + quote(s.numberFormat);
    return out;
}

std::string dumpWorkbook(const Workbook& book)
{
    // The active sheet is printed 1-based like the sheet lines. Style 0 is written once as the
    // default style.
    std::string out = "workbook sheets=" + std::to_string(book.sheetCount())
                    + " active=" + std::to_string(book.activeSheet() + 1)
                    + (book.date1904() ? " date1904" : "") + "\n";
    out += "default style: " + dumpStyle(book.styles().at(0)) + "\n";
    for (std::size_t i = 0; i < book.sheetCount(); ++i)
        dumpSheet(out, book.sheet(i), i);
    return out;
}

} // namespace ss
