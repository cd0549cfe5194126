// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/export/sheetxml.h"

#include "spreadsheet/model/columnruns.h"

#include "spreadsheet/export/sharedstrings.h"
#include "spreadsheet/export/xmltext.h"
#include "spreadsheet/export/zipwriter.h"
#include "spreadsheet/model/workbook.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

namespace ss::xlsxexport {

namespace {

// What Excel stores for a column of standard width; the reader takes it, without customWidth,
// for no width of the column's own.
constexpr double kStandardFileWidth = 9.140625;
constexpr double kStandardRowHeight = 15;
constexpr double kStandardColumnWidth = 8.43;
// The longest text a cell holds, in UTF-16 units.
constexpr std::size_t kMaxCellText = 32767;
// How often a run of equal cells names a cell: often enough that no part deflates past some
// fifty to one, seldom enough that a sheet's usual runs (a merged header's blanks) never do.
constexpr std::size_t kRunBreak = 32;
// Excel opens no sheet with more manual page breaks.
constexpr std::size_t kMaxRowBreaks = 1023;

// Room that one piece of XML below can take: a cell with the longest reference, style id and
// number, a row start with every attribute, a merged range.
constexpr std::size_t kMaxPiece = 160;

// Column letters of every column, made once: a cell reference is a copy, not a computation.
struct ColumnNames {
    char text[kMaxCols][3];
    std::uint8_t length[kMaxCols];
    ColumnNames()
    {
        for (ColIndex c = 0; c < kMaxCols; ++c) {
            const std::string name = columnName(c);
            std::memcpy(text[c], name.data(), name.size());
            length[c] = std::uint8_t(name.size());
        }
    }
};

const ColumnNames& columnNames()
{
    static const ColumnNames names;
    return names;
}

template <std::size_t N>
char* put(char* p, const char (&literal)[N])
{
    std::memcpy(p, literal, N - 1);
    return p + N - 1;
}

char* putUInt(char* p, std::uint64_t v)
{
    return std::to_chars(p, p + 20, v).ptr;
}

char* putNumber(char* p, double v)
{
    return writeNumber(p, v);
}

char* putRef(char* p, ColIndex col, const char* rowText, std::size_t rowLength)
{
    const ColumnNames& names = columnNames();
    std::memcpy(p, names.text[col], 3);
    p += names.length[col];
    std::memcpy(p, rowText, rowLength);
    return p + rowLength;
}

char* putCellRef(char* p, RowIndex row, ColIndex col)
{
    const ColumnNames& names = columnNames();
    std::memcpy(p, names.text[col], 3);
    p += names.length[col];
    return putUInt(p, std::uint64_t(row) + 1);
}

// Whether two cells would be written alike, but for their place.
bool sameCell(const Cell& a, const Cell& b)
{
    if (a.type != b.type || a.style != b.style)
        return false;
    switch (a.type) {
    case CellType::Empty: return true;
    case CellType::Number: return std::memcmp(&a.number, &b.number, sizeof(double)) == 0;
    case CellType::Text: return a.text == b.text;
    case CellType::Boolean: return a.boolean == b.boolean;
    case CellType::Error: return a.error == b.error;
    }
    return false;
}

std::string thousands(std::size_t n)
{
    std::string s = std::to_string(n);
    for (int i = int(s.size()) - 3; i > 0; i -= 3)
        s.insert(std::size_t(i), ",");
    return s;
}

} // namespace

SheetXmlWriter::SheetXmlWriter(const Sheet& sheet, bool selected, SharedStringTable& strings, ZipWriter& zip,
                               const std::string& fileName)
    : m_sheet(sheet)
    , m_selected(selected)
    , m_strings(strings)
    , m_zip(zip)
    , m_fileName(fileName)
{
}

std::uint64_t SheetXmlWriter::partSizeBound(const Sheet& sheet)
{
    std::uint64_t bound = 64 * 1024;
    bound += std::uint64_t(sheet.columnWidths().size() + sheet.columnStyles().size()) * kMaxPiece;
    for (const Row& r : sheet.rows())
        bound += (r.cells.size() + 1) * kMaxPiece;
    bound += sheet.merges().size() * kMaxPiece;
    bound += std::min(sheet.printSetup().rowBreaks.size(), kMaxRowBreaks) * kMaxPiece;
    return bound;
}

void SheetXmlWriter::write()
{
    const PrintSetup& print = m_sheet.printSetup();
    std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                       "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                       "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";
    if (print.fitToWidth)
        head += "<sheetPr><pageSetUpPr fitToPage=\"1\"/></sheetPr>";
    const std::optional<Range> used = m_sheet.usedRange();
    head += "<dimension ref=\"" + (used ? rangeName(*used) : std::string("A1")) + "\"/>";
    head += m_selected ? "<sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"/></sheetViews>"
                       : "<sheetViews><sheetView workbookViewId=\"0\"/></sheetViews>";
    head += "<sheetFormatPr";
    char buf[kMaxNumberText];
    if (m_sheet.defaultColumnWidth() != kStandardColumnWidth) {
        head += " defaultColWidth=\"";
        head.append(buf, writeNumber(buf, m_sheet.defaultColumnWidth()));
        head += '"';
    }
    head += " defaultRowHeight=\"";
    head.append(buf, writeNumber(buf, m_sheet.defaultRowHeight()));
    head += '"';
    if (m_sheet.defaultRowHeight() != kStandardRowHeight)
        head += " customHeight=\"1\"";
    head += "/>";
    m_zip.write(head);

    writeColumns();
    writeRows();
    writeMerges();
    writePrintSetup();
    m_zip.write("</worksheet>");
}

void SheetXmlWriter::writeColumns()
{
    // Runs of neighbouring columns with the same width and style go in as one range.
    const std::vector<ColumnRun> runs = columnRuns(m_sheet);
    if (runs.empty())
        return;
    m_zip.write("<cols>");
    for (const ColumnRun& run : runs) {
        const double width = run.width.value_or(kStandardFileWidth);
        char* p = m_zip.reserve(kMaxPiece);
        p = put(p, "<col min=\"");
        p = putUInt(p, std::uint64_t(run.first) + 1);
        p = put(p, "\" max=\"");
        p = putUInt(p, std::uint64_t(run.last) + 1);
        p = put(p, "\" width=\"");
        p = putNumber(p, width);
        *p++ = '"';
        if (run.style != 0) {
            p = put(p, " style=\"");
            p = putUInt(p, run.style);
            *p++ = '"';
        }
        // The model keeps a hidden column as one of width 0, the width readers report for it.
        if (run.width && *run.width == 0)
            p = put(p, " hidden=\"1\"");
        if (run.width)
            p = put(p, " customWidth=\"1\"");
        p = put(p, "/>");
        m_zip.commit(p);
    }
    m_zip.write("</cols>");
}

void SheetXmlWriter::writeRows()
{
    // A cell without a style attribute has xf 0; in a styled column some readers would give it
    // the column's style instead, so cells of style 0 there say so.
    std::vector<bool> styledColumn;
    if (!m_sheet.columnStyles().empty()) {
        styledColumn.assign(kMaxCols, false);
        for (const auto& [c, s] : m_sheet.columnStyles())
            styledColumn[c] = s != 0;
    }
    const Workbook& book = m_sheet.workbook();
    const StringPool& pool = book.strings();

    bool anyRow = false;
    char rowText[24];
    for (const Row& row : m_sheet.rows()) {
        const std::size_t rowLength = std::size_t(putUInt(rowText, std::uint64_t(row.index) + 1) - rowText);
        bool open = false;
        auto openRow = [&](bool empty) {
            if (!anyRow) {
                m_zip.write("<sheetData>");
                anyRow = true;
            }
            char* p = m_zip.reserve(kMaxPiece);
            p = put(p, "<row r=\"");
            std::memcpy(p, rowText, rowLength);
            p += rowLength;
            *p++ = '"';
            if (row.customHeight) {
                p = put(p, " ht=\"");
                p = putNumber(p, row.height);
                p = put(p, "\" customHeight=\"1\"");
            }
            if (row.hidden)
                p = put(p, " hidden=\"1\"");
            p = empty ? put(p, "/>") : put(p, ">");
            m_zip.commit(p);
        };

        // A cell right after the one before it (or in column A at the row's start) needs no
        // reference: readers place it there. The references would be a third of the sheet's
        // bytes and deflate poorly, as each one differs. In a long run of the same cell (a
        // formatted empty area) every kRunBreak-th cell keeps its reference all the same:
        // such a run would deflate so far that readers take the part for a zip bomb.
        ColIndex nextCol = 0;
        const Cell* previous = nullptr;
        std::size_t run = 0; // cells so far that repeat the one before them
        for (const Cell& c : row.cells) {
            const bool explicitDefault = c.style == 0 && !styledColumn.empty() && styledColumn[c.col];
            if (c.type == CellType::Empty && c.style == 0 && !explicitDefault)
                continue;
            if (!open) {
                openRow(false);
                open = true;
            }
            char* p = m_zip.reserve(kMaxPiece);
            run = previous && c.col == nextCol && sameCell(*previous, c) ? run + 1 : 0;
            if (c.col == nextCol && (run == 0 || run % kRunBreak != 0)) {
                p = put(p, "<c");
            } else {
                p = put(p, "<c r=\"");
                p = putRef(p, c.col, rowText, rowLength);
                *p++ = '"';
            }
            nextCol = c.col + 1;
            previous = &c;
            if (c.style != 0 || explicitDefault) {
                p = put(p, " s=\"");
                p = putUInt(p, c.style);
                *p++ = '"';
            }
            switch (c.type) {
            case CellType::Empty:
                p = put(p, "/>");
                break;
            case CellType::Number:
                if (std::isfinite(c.number)) {
                    p = put(p, "><v>");
                    p = putNumber(p, c.number);
                    p = put(p, "</v></c>");
                } else {
                    p = put(p, " t=\"e\"><v>#NUM!</v></c>");
                }
                break;
            case CellType::Text: {
                bool added = false;
                const std::uint32_t index = m_strings.index(c.text, added);
                if (added) {
                    const std::size_t units = utf16Length(pool.at(c.text));
                    if (units > kMaxCellText)
                        textTooLong(row.index, c.col, units);
                }
                p = put(p, " t=\"s\"><v>");
                p = putUInt(p, index);
                p = put(p, "</v></c>");
                break;
            }
            case CellType::Boolean:
                p = c.boolean ? put(p, " t=\"b\"><v>1</v></c>") : put(p, " t=\"b\"><v>0</v></c>");
                break;
            case CellType::Error: {
                p = put(p, " t=\"e\"><v>");
                const std::string_view e = errorText(c.error);
                std::memcpy(p, e.data(), e.size());
                p += e.size();
                p = put(p, "</v></c>");
                break;
            }
            }
            m_zip.commit(p);
        }
        if (open) {
            m_zip.commit(put(m_zip.reserve(8), "</row>"));
        } else if (row.customHeight || row.hidden) {
            openRow(true);
        }
    }
    m_zip.write(anyRow ? "</sheetData>" : "<sheetData/>");
}

void SheetXmlWriter::writeMerges()
{
    const std::vector<Range>& merges = m_sheet.merges();
    if (merges.empty())
        return;
    m_zip.write("<mergeCells count=\"" + std::to_string(merges.size()) + "\">");
    for (const Range& m : merges) {
        char* p = m_zip.reserve(kMaxPiece);
        p = put(p, "<mergeCell ref=\"");
        p = putCellRef(p, m.firstRow, m.firstCol);
        *p++ = ':';
        p = putCellRef(p, m.lastRow, m.lastCol);
        p = put(p, "\"/>");
        m_zip.commit(p);
    }
    m_zip.write("</mergeCells>");
}

void SheetXmlWriter::writePrintSetup()
{
    const PrintSetup& print = m_sheet.printSetup();
    std::string x;
    char buf[kMaxNumberText];
    auto number = [&](const char* name, double v) {
        x += ' ';
        x += name;
        x += "=\"";
        x.append(buf, writeNumber(buf, v));
        x += '"';
    };
    x += "<pageMargins";
    number("left", print.marginLeft);
    number("right", print.marginRight);
    number("top", print.marginTop);
    number("bottom", print.marginBottom);
    x += " header=\"0.3\" footer=\"0.3\"/>";
    if (print.paperSize > 0 || print.landscape || print.fitToWidth) {
        x += "<pageSetup";
        if (print.paperSize > 0)
            x += " paperSize=\"" + std::to_string(print.paperSize) + '"';
        if (print.fitToWidth)
            x += " fitToWidth=\"1\" fitToHeight=\"0\"";
        x += print.landscape ? " orientation=\"landscape\"/>" : " orientation=\"portrait\"/>";
    }
    std::vector<RowIndex> breaks;
    for (RowIndex r : print.rowBreaks) {
        if (r > 0 && r < kMaxRows)
            breaks.push_back(r);
    }
    std::sort(breaks.begin(), breaks.end());
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
    if (breaks.size() > kMaxRowBreaks)
        breaks.resize(kMaxRowBreaks);
    if (!breaks.empty()) {
        const std::string count = std::to_string(breaks.size());
        x += "<rowBreaks count=\"" + count + "\" manualBreakCount=\"" + count + "\">";
        // A break's id counts the rows above it.
        for (RowIndex r : breaks)
            x += "<brk id=\"" + std::to_string(r) + "\" max=\"16383\" man=\"1\"/>";
        x += "</rowBreaks>";
    }
    m_zip.write(x);
}

void SheetXmlWriter::textTooLong(RowIndex row, ColIndex col, std::size_t units) const
{
    throw Error(m_fileName + ": cannot be written (cell " + cellName(row, col) + " of sheet \"" + m_sheet.name()
                + "\" holds " + thousands(units) + " characters of text; an .xlsx cell holds at most "
                + thousands(kMaxCellText) + ")");
}

} // namespace ss::xlsxexport
