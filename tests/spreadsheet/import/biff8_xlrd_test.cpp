// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
//
// Holds the .xls reader against an independent one: python3-xlrd, run through the fixture
// script's --xlrd-dump mode. Both sides print the same facts in the same form (values, merges,
// column widths, row heights, every cell's resolved format); the sorted lines must agree.
#include "spreadsheet/import/biff8/biff8reader.h"
#include "spreadsheet/import/spreadsheetformats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

using namespace ss;

namespace {

// The test data folder comes from the build through the QELVO_TEST_DATA macro.
const std::string kData = QELVO_TEST_DATA;

// Runs the fixture script in xlrd dump mode and returns all it prints, stderr included through
// 2>&1, so a Python error shows up in the mismatch report. A nonzero exit status is appended as
// one more line, and a failed popen returns a text that matches no line, so either makes the
// comparison fail.
std::string runXlrd(const std::string& file)
{
    const std::string cmd = "/usr/bin/python3 '" + kData + "/make_legacy_fixtures.py' --xlrd-dump '"
                          + file + "' 2>&1";
    std::string out;
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe)
        return "popen failed";
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0)
        out.append(buf, n);
    const int status = ::pclose(pipe);
    if (status != 0)
        out += "\nxlrd dump failed with status " + std::to_string(status);
    return out;
}

// Formats one double with a printf format; fmt("%g", 14.0) gives 14 and fmt("%g", 10.5) gives
// 10.5.
std::string fmt(const char* f, double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}

// auto for the automatic color, else the low 24 bits as six upper-case hex digits: 0x00FFFF99
// gives FFFF99. Any bits above those 24 are dropped.
std::string hexColor(Color c)
{
    if (c == kAutoColor)
        return "auto";
    char buf[8];
    std::snprintf(buf, sizeof buf, "%06X", unsigned(c & 0xFFFFFF));
    return buf;
}

// Python's unicode_escape of a UTF-8 text.
std::string escape(std::string_view s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::uint32_t cp = b;
        std::size_t len = 1;
        // The lead byte alone fixes the length; continuation bytes are not checked, and a sequence
        // cut off by the end of the text yields a code point from the bytes present. A stray byte
        // from 0x80 to 0xBF is taken as a code point of its own value.
        if (b >= 0xF0) {
            cp = b & 0x07;
            len = 4;
        } else if (b >= 0xE0) {
            cp = b & 0x0F;
            len = 3;
        } else if (b >= 0xC0) {
            cp = b & 0x1F;
            len = 2;
        }
        for (std::size_t k = 1; k < len && i + k < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        i += len;
        char buf[16];
        if (cp == '\\')
            out += "\\\\";
        else if (cp == '\n')
            out += "\\n";
        else if (cp == '\t')
            out += "\\t";
        else if (cp == '\r')
            out += "\\r";
        else if (cp >= 0x20 && cp < 0x7F)
            out += char(cp);
        else {
            std::snprintf(buf, sizeof buf, cp < 0x100 ? "\\x%02x" : cp < 0x10000 ? "\\u%04x" : "\\U%08x",
                          unsigned(cp));
            out += buf;
        }
    }
    return out;
}

// Maps to the numbers BIFF stores for vertical alignment, 0 top to 4 distributed, which xlrd
// prints; a value outside the switch gives -1 and so shows as a mismatch.
int biffVAlign(VAlign v)
{
    switch (v) {
    case VAlign::Top: return 0;
    case VAlign::Center: return 1;
    case VAlign::Bottom: return 2;
    case VAlign::Justify: return 3;
    case VAlign::Distributed: return 4;
    }
    return -1;
}

// Same for underline, where the accounting kinds are 0x21 and 0x22, printed as 33 and 34.
int biffUnderline(Underline u)
{
    switch (u) {
    case Underline::None: return 0;
    case Underline::Single: return 1;
    case Underline::Double: return 2;
    case Underline::SingleAccounting: return 0x21;
    case Underline::DoubleAccounting: return 0x22;
    }
    return -1;
}

// One text for a style; bold, italic, strike, underline, fill, each border side, wrap and indent
// appear only when set, so both dumps must omit the same defaults. Fill pattern, border style and
// horizontal alignment print as the enums' own integers, while vertical alignment and underline go
// through the BIFF maps above.
std::string styleLine(const CellStyle& s)
{
    std::string out = "font=" + s.font.name + "/" + fmt("%g", s.font.size);
    if (s.font.bold)
        out += " bold";
    if (s.font.italic)
        out += " italic";
    if (s.font.strike)
        out += " strike";
    if (s.font.underline != Underline::None)
        out += " underline=" + std::to_string(biffUnderline(s.font.underline));
    out += " color=" + hexColor(s.font.color);
    if (s.fill.pattern != FillPattern::None)
        out += " fill=" + std::to_string(int(s.fill.pattern)) + "/" + hexColor(s.fill.fgColor) + "/"
             + hexColor(s.fill.bgColor);
    const std::pair<const char*, const BorderLine*> sides[] = {{"left", &s.borders.left},
                                                               {"right", &s.borders.right},
                                                               {"top", &s.borders.top},
                                                               {"bottom", &s.borders.bottom}};
    for (const auto& [name, line] : sides) {
        if (line->style != BorderStyle::None)
            out += std::string(" ") + name + "=" + std::to_string(int(line->style)) + "/"
                 + hexColor(line->color);
    }
    out += " align=" + std::to_string(int(s.alignment.horizontal)) + "/"
         + std::to_string(biffVAlign(s.alignment.vertical));
    if (s.alignment.wrap)
        out += " wrap";
    if (s.alignment.indent)
        out += " indent=" + std::to_string(s.alignment.indent);
    out += " numfmt=" + s.numberFormat;
    return out;
}

// Every fact becomes one line; lines that belong to a sheet start with s and its index, as in s0
// cell 3,6 number 5680.5 | font=..., while the date1904 and sheet name lines carry no prefix,
// matching what xlrdLines builds.
std::vector<std::string> ourLines(const Workbook& book)
{
    std::vector<std::string> lines;
    lines.push_back(std::string("date1904 ") + (book.date1904() ? "1" : "0"));
    for (std::size_t si = 0; si < book.sheetCount(); ++si) {
        const Sheet& s = book.sheet(si);
        lines.push_back("sheet " + s.name());
        const std::string p = "s" + std::to_string(si) + " ";
        for (const Range& m : s.merges())
            lines.push_back(p + "merge " + std::to_string(m.firstRow) + "," + std::to_string(m.firstCol)
                            + ":" + std::to_string(m.lastRow) + "," + std::to_string(m.lastCol));
        for (const auto& [c, w] : s.columnWidths())
            lines.push_back(p + "col " + std::to_string(c) + " width=" + fmt("%g", w));
        for (const Row& r : s.rows()) {
            // A row height is listed only when the row sets it, and a hidden row gets its own
            // line.
            if (r.customHeight)
                lines.push_back(p + "row " + std::to_string(r.index) + " height=" + fmt("%g", r.height));
            if (r.hidden)
                lines.push_back(p + "row " + std::to_string(r.index) + " hidden");
            for (const Cell& c : r.cells) {
                std::string v;
                switch (c.type) {
                case CellType::Empty: v = "blank"; break;
                // %.15g prints 15 significant digits, so 0.30000000000000004 appears as 0.3; this
                // comparison does not check the last bits of a number.
                case CellType::Number: v = "number " + fmt("%.15g", c.number); break;
                case CellType::Text: v = "text " + escape(s.text(c)); break;
                case CellType::Boolean: v = std::string("bool ") + (c.boolean ? "1" : "0"); break;
                case CellType::Error: v = "error " + std::string(errorText(c.error)); break;
                }
                lines.push_back(p + "cell " + std::to_string(r.index) + "," + std::to_string(c.col)
                                + " " + v + " | " + styleLine(book.styles().at(c.style)));
            }
        }
    }
    return lines;
}

// xlrd's lines with sheet prefixes, and built-in format ids turned into their codes.
std::vector<std::string> xlrdLines(const std::string& dump)
{
    // Splits on newlines; a last line without one is kept, and a trailing newline adds no empty
    // line. Each sheet line raises the sheet counter and sets the prefix, lines before the first
    // sheet get none, and date1904 is never prefixed.
    std::vector<std::string> lines;
    std::string prefix;
    int sheet = -1;
    std::size_t start = 0;
    while (start < dump.size()) {
        std::size_t end = dump.find('\n', start);
        if (end == std::string::npos)
            end = dump.size();
        std::string line = dump.substr(start, end - start);
        start = end + 1;
        if (line.rfind("sheet ", 0) == 0) {
            prefix = "s" + std::to_string(++sheet) + " ";
            lines.push_back(line);
            continue;
        }
        const auto id = line.find("numfmt=builtin:");
        if (id != std::string::npos) {
            // stoi reads the id's digits, so numfmt=builtin:14 becomes the code
            // builtinNumberFormat gives for 14, and an id with an empty code becomes General.
            // Everything after the id is cut off, which works because numfmt is the last field of
            // each style line.
            const std::string_view code = builtinNumberFormat(std::uint32_t(std::stoi(line.substr(id + 15))));
            line = line.substr(0, id) + "numfmt=" + (code.empty() ? std::string_view("General") : code).data();
        }
        lines.push_back(line.rfind("date1904", 0) == 0 ? line : prefix + line);
    }
    return lines;
}

} // namespace

TEST(Biff8AgainstXlrd, EveryFixtureReadsAsXlrdReadsIt)
{
    for (const char* file : {"payroll/input.xls", "xls_cells/input.xls", "xls_handmade/input.xls",
                             "xls_sst_continue/input.xls"}) {
        const std::string path = kData + "/" + file;
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << path;
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>()};
        // Sorting both sides and taking set_difference each way ignores line order, while a line
        // printed more often by one side still counts as a difference.
        std::vector<std::string> ours = ourLines(*readBiff8(bytes.data(), bytes.size(), path));
        std::vector<std::string> theirs = xlrdLines(runXlrd(path));
        std::sort(ours.begin(), ours.end());
        std::sort(theirs.begin(), theirs.end());
        std::vector<std::string> onlyOurs, onlyTheirs;
        std::set_difference(ours.begin(), ours.end(), theirs.begin(), theirs.end(),
                            std::back_inserter(onlyOurs));
        std::set_difference(theirs.begin(), theirs.end(), ours.begin(), ours.end(),
                            std::back_inserter(onlyTheirs));
        std::string report;
        // At most ten lines per side, each cut to 300 characters, keep a failure readable.
        for (std::size_t i = 0; i < onlyOurs.size() && i < 10; ++i)
            report += "\n  ours:  " + onlyOurs[i].substr(0, 300);
        for (std::size_t i = 0; i < onlyTheirs.size() && i < 10; ++i)
            report += "\n  xlrd:  " + onlyTheirs[i].substr(0, 300);
        EXPECT_TRUE(onlyOurs.empty() && onlyTheirs.empty()) << file << report;
        // Requires our side to print more than three lines, so a reading that yields little beyond
        // the date1904 and sheet lines cannot pass by agreement.
        EXPECT_GT(ours.size(), 3u) << file;
    }
}
