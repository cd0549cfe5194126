// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/import/xlsx/xlsxsheet.h"

#include "spreadsheet/import/xlsx/xlsxcommon.h"
#include "spreadsheet/import/xmlparser.h"
#include "spreadsheet/import/zippackage.h"

#include <algorithm>
#include <map>
#include <optional>

namespace ss::xlsx {

namespace {

// Excel holds at most 32,767 characters in a cell; a text far longer than that in the XML is
// a damaged or hostile file, not data.
constexpr std::size_t kMaxTextBytes = 4u << 20;
// The width Excel stores for a column of the standard 8.43 characters (cell padding included).
constexpr double kStandardFileWidth = 9.140625;
// Far more merged ranges than any real sheet has (a strips sheet of 100,000 employees with a
// title and a two-row header holds some 700,000).
constexpr std::size_t kMaxMerges = 4u << 20;
// "#GETTING_DATA" is the longest error constant.
constexpr std::size_t kMaxErrorFormula = 16;
// The longest formula a cell holds (Excel's limit); a longer one cannot be computed.
constexpr std::size_t kMaxFormulaText = 8192;

enum class ValueType : std::uint8_t { Number, Shared, FormulaText, Inline, Boolean, Error, Date };

ValueType valueType(const char* t)
{
    if (!t)
        return ValueType::Number;
    const std::string_view s = t;
    if (s == "s") return ValueType::Shared;
    if (s == "str") return ValueType::FormulaText;
    if (s == "inlineStr") return ValueType::Inline;
    if (s == "b") return ValueType::Boolean;
    if (s == "e") return ValueType::Error;
    if (s == "d") return ValueType::Date;
    return ValueType::Number;
}

class SheetHandler : public XmlHandler {
public:
    SheetHandler(const SheetContext& ctx, Sheet& sheet, std::size_t sheetIndex, std::vector<UncachedFormula>& uncached)
        : m_ctx(ctx)
        , m_sheet(sheet)
        , m_sheetIndex(sheetIndex)
        , m_uncached(uncached)
        , m_strings(sheet.workbook().strings())
    {
        m_text.reserve(256);
        m_rowCells.reserve(64);
    }

    void setParser(XmlParser* p) { m_parser = p; }

    void startElement(const XmlName& name, const XmlAttributes& a) override
    {
        const std::string_view n = name.local;
        if (m_inSheetData) {
            if (n == "c")
                startCell(a);
            else if (n == "v")
                startText(true);
            else if (n == "f")
                startFormula(a);
            else if (n == "is")
                startInline();
            else if (n == "t")
                startRunText();
            else if (n == "rPh")
                m_inPhonetic = true;
            else if (n == "row")
                startRow(a);
            return;
        }
        if (n == "sheetData")
            m_inSheetData = true;
        else if (n == "col")
            column(a);
        else if (n == "mergeCell")
            merge(a);
        else if (n == "sheetFormatPr")
            formatPr(a);
        else if (n == "pageSetUpPr")
            m_fitToPage = parseBool(attr(a, "fitToPage"));
        else if (n == "pageSetup")
            pageSetup(a);
        else if (n == "pageMargins")
            margins(a);
        else if (n == "rowBreaks")
            m_inRowBreaks = true;
        else if (n == "brk" && m_inRowBreaks)
            rowBreak(a);
    }

    void endElement(const XmlName& name) override
    {
        const std::string_view n = name.local;
        if (m_inSheetData) {
            if (n == "v") {
                m_collect = false;
                m_hasValue = true;
            } else if (n == "t") {
                m_collect = false;
            } else if (n == "f") {
                m_inFormula = false;
            } else if (n == "is") {
                m_inInline = false;
                m_hasInline = true;
            } else if (n == "rPh") {
                m_inPhonetic = false;
            } else if (n == "c") {
                endCell();
            } else if (n == "row") {
                endRow();
            } else if (n == "sheetData") {
                endRow();
                m_inSheetData = false;
            }
            return;
        }
        if (n == "rowBreaks")
            m_inRowBreaks = false;
    }

    void characters(std::string_view s) override
    {
        if (m_inFormula) {
            // Kept for an error constant ("=#N/A") and for a formula without a saved result.
            if (m_formulaText.size() + s.size() <= kMaxFormulaText)
                m_formulaText.append(s);
            else
                m_formulaTooLong = true;
            return;
        }
        if (!m_collect)
            return;
        if (m_text.size() + s.size() > kMaxTextBytes)
            fail(cellName(m_row, m_col) + " holds a text longer than any cell can");
        m_text.append(s);
    }

    void finish()
    {
        endRow();
        m_sheet.adoptRows(std::move(m_rows));
        // Top to bottom, each merge goes in without a search (files list them in any order).
        std::stable_sort(m_merges.begin(), m_merges.end(), [](const Range& a, const Range& b) {
            return a.firstRow < b.firstRow;
        });
        for (const Range& r : m_merges)
            m_sheet.addMerge(r);
        PrintSetup& p = m_sheet.printSetup();
        p.fitToWidth = m_fitToPage && m_fitWidth != 0;
        std::sort(p.rowBreaks.begin(), p.rowBreaks.end());
        p.rowBreaks.erase(std::unique(p.rowBreaks.begin(), p.rowBreaks.end()), p.rowBreaks.end());
    }

private:
    static const char* attr(const XmlAttributes& a, std::string_view local)
    {
        const char* v = a.find(local);
        return v ? v : "";
    }

    [[noreturn]] void fail(const std::string& what) const
    {
        m_parser->fail("sheet \"" + m_sheet.name() + "\": " + what);
    }

    void startRow(const XmlAttributes& a)
    {
        endRow();
        RowIndex index = m_haveRow ? m_row + 1 : 0;
        bool hidden = false;
        const char* ht = nullptr;
        for (std::size_t i = 0; i < a.size(); ++i) {
            const std::string_view an = a.name(i).local;
            if (an == "r") {
                const auto r = parseUInt(a.value(i), kMaxRows);
                if (!r || *r == 0)
                    fail("row number \"" + std::string(a.value(i)) + "\" is outside the sheet (rows 1 to "
                         + std::to_string(kMaxRows) + ")");
                index = RowIndex(*r - 1);
            } else if (an == "ht") {
                ht = a.value(i).data();
            } else if (an == "hidden") {
                hidden = parseBool(a.value(i));
            }
        }
        if (index >= kMaxRows)
            fail("row " + std::to_string(std::uint64_t(index) + 1) + " is outside the sheet");
        m_row = index;
        m_haveRow = true;
        m_rowOpen = true;
        m_nextCol = 0;
        // The stated height is the row's height whether or not it was set by hand (Excel writes
        // heights it fitted to a larger font without customHeight), so it is kept either way;
        // a height equal to the sheet's default is no height of its own.
        if (ht) {
            const auto h = parseDouble(ht);
            if (h && *h >= 0 && *h <= 409.5 && *h != m_sheet.defaultRowHeight()) {
                Row& row = stageRow(index);
                row.height = *h;
                row.customHeight = true;
            }
        }
        if (hidden)
            stageRow(index).hidden = true;
    }

    // The row being filled, at the end of the rows gathered so far. Rows go to the sheet in one
    // piece at the end, so that rows out of order cost a sort, not an insertion each.
    Row& stageRow(RowIndex index)
    {
        if (!m_rows.empty() && m_rows.back().index == index)
            return m_rows.back();
        // Rows named again and again (a hostile file) are joined before they pile up.
        if (m_rows.size() >= 2 * std::size_t(kMaxRows))
            Sheet::normalizeRows(m_rows);
        m_rows.emplace_back().index = index;
        return m_rows.back();
    }

    void endRow()
    {
        if (!m_rowOpen)
            return;
        m_rowOpen = false;
        if (m_rowCells.empty())
            return;
        Sheet::normalizeCells(m_rowCells);
        Row& row = stageRow(m_row);
        if (row.cells.empty()) {
            // Exactly sized: a sheet of many rows must not carry growth slack in each.
            row.cells.assign(m_rowCells.begin(), m_rowCells.end());
        } else {
            row.cells.insert(row.cells.end(), m_rowCells.begin(), m_rowCells.end());
            if (row.cells.size() > 2 * std::size_t(kMaxCols))
                Sheet::normalizeCells(row.cells);
        }
        m_rowCells.clear();
    }

    void startCell(const XmlAttributes& a)
    {
        if (!m_rowOpen) {
            // A cell outside any row element: give it a row of its own after the last one.
            startRowImplicit();
        }
        const char* ref = nullptr;
        const char* type = nullptr;
        std::uint64_t style = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            const std::string_view an = a.name(i).local;
            if (an == "r")
                ref = a.value(i).data();
            else if (an == "t")
                type = a.value(i).data();
            else if (an == "s")
                style = parseUInt(a.value(i)).value_or(0);
        }
        if (ref) {
            const auto cr = parseCellRef(ref);
            if (!cr)
                fail("cell reference \"" + std::string(ref)
                     + "\" is not a cell of the sheet (columns A to XFD, rows 1 to "
                     + std::to_string(kMaxRows) + ")");
            if (cr->row != m_row) {
                // A cell that names another row than its row element: believe the cell.
                endRow();
                m_row = cr->row;
                m_rowOpen = true;
            }
            m_col = cr->col;
        } else {
            if (m_nextCol >= kMaxCols)
                fail("row " + std::to_string(std::uint64_t(m_row) + 1) + " has more cells than the sheet has columns");
            m_col = m_nextCol;
        }
        m_nextCol = m_col + 1;
        m_type = valueType(type);
        m_style = style < m_ctx.styles.size() ? m_ctx.styles[style] : 0;
        m_inCell = true;
        m_formula = false;
        m_inFormula = false;
        m_formulaText.clear();
        m_hasValue = false;
        m_hasInline = false;
        m_collect = false;
        m_text.clear();
    }

    void startRowImplicit()
    {
        m_row = m_haveRow ? m_row + 1 : 0;
        if (m_row >= kMaxRows)
            fail("a row past row " + std::to_string(kMaxRows) + " is outside the sheet");
        m_haveRow = true;
        m_rowOpen = true;
        m_nextCol = 0;
    }

    void startText(bool value)
    {
        if (!m_inCell)
            return;
        if (value) {
            m_text.clear();
            m_collect = true;
        }
    }

    void startFormula(const XmlAttributes& a)
    {
        if (!m_inCell)
            return;
        m_formula = true;
        m_inFormula = true;
        m_formulaText.clear();
        m_formulaTooLong = false;
        m_sharedIndex.reset();
        if (std::string_view(attr(a, "t")) == "shared") {
            if (const auto si = parseUInt(attr(a, "si")))
                m_sharedIndex = *si;
        }
    }

    void startInline()
    {
        if (!m_inCell)
            return;
        m_inInline = true;
        m_text.clear();
    }

    void startRunText()
    {
        // Rich text runs join into one text; phonetic guides (rPh) are not part of it.
        if (m_inInline && !m_inPhonetic)
            m_collect = true;
    }

    void endCell()
    {
        if (!m_inCell)
            return;
        m_inCell = false;
        m_collect = false;
        Cell c;
        c.col = m_col;
        c.style = m_style;
        c.formula = m_formula;
        const bool haveText = m_hasValue || m_hasInline;
        switch (m_type) {
        case ValueType::Number:
            if (m_hasValue && !m_text.empty()) {
                const auto v = parseDouble(m_text);
                if (!v)
                    badValue("a number");
                c.type = CellType::Number;
                c.number = *v;
            }
            break;
        case ValueType::Shared:
            if (m_hasValue && !m_text.empty()) {
                const auto i = parseUInt(m_text);
                if (!i)
                    badValue("a shared string number");
                if (*i >= m_ctx.sharedStrings.size())
                    fail("cell " + cellName(m_row, m_col) + " refers to shared string "
                         + std::to_string(*i) + ", but the workbook has "
                         + std::to_string(m_ctx.sharedStrings.size()));
                c.type = CellType::Text;
                c.text = m_ctx.sharedStrings[std::size_t(*i)];
            }
            break;
        case ValueType::FormulaText:
        case ValueType::Inline:
            if (haveText) {
                c.type = CellType::Text;
                decodeEscapes(m_text);
                c.text = m_strings.intern(m_text);
            }
            break;
        case ValueType::Boolean:
            if (m_hasValue && !m_text.empty()) {
                c.type = CellType::Boolean;
                c.boolean = parseBool(m_text);
            }
            break;
        case ValueType::Error:
            if (m_hasValue && !m_text.empty()) {
                c.type = CellType::Error;
                c.error = errorFromText(m_text).value_or(ErrorCode::Value);
            }
            break;
        case ValueType::Date:
            if (m_hasValue && !m_text.empty()) {
                const auto v = isoToSerial(m_text, m_ctx.date1904);
                if (!v)
                    badValue("a date");
                c.type = CellType::Number;
                c.number = *v;
            }
            break;
        }
        // A formula that is nothing but an error constant ("=#N/A", as the writer stores error
        // values) is that error value, not a calculation.
        if (c.formula && (c.type == CellType::Text || c.type == CellType::Error) && !m_formulaText.empty()
            && m_formulaText.size() <= kMaxErrorFormula) {
            const auto e = errorFromText(m_formulaText);
            if (e && (c.type == CellType::Error ? c.error == *e : m_text == m_formulaText)) {
                c.type = CellType::Error;
                c.error = *e;
                c.formula = false;
            }
        }
        if (c.formula)
            noteFormula(c);
        if (c.type == CellType::Empty && c.style == 0 && !c.formula)
            return;
        m_rowCells.push_back(c);
        // A row that names the same cells over and over is folded before it grows past the
        // sheet's width.
        if (m_rowCells.size() > 2 * std::size_t(kMaxCols))
            Sheet::normalizeCells(m_rowCells);
    }

    // A shared formula's first cell gives its text to the others; a formula the file gives no
    // result for is computed once the workbook is read.
    void noteFormula(const Cell& c)
    {
        const std::string text = m_formulaTooLong ? std::string() : m_formulaText;
        if (m_sharedIndex && !text.empty())
            m_sharedFormulas[*m_sharedIndex] = {m_row, m_col, text};
        if (c.type != CellType::Empty)
            return;
        UncachedFormula f{m_sheetIndex, m_row, m_col, text, m_row, m_col};
        if (m_sharedIndex && text.empty()) {
            if (const auto it = m_sharedFormulas.find(*m_sharedIndex); it != m_sharedFormulas.end()) {
                f.originRow = it->second.row;
                f.originCol = it->second.col;
                f.text = it->second.text;
            }
        }
        m_uncached.push_back(std::move(f));
    }

    [[noreturn]] void badValue(const char* what)
    {
        std::string shown = m_text.substr(0, 40);
        fail("cell " + cellName(m_row, m_col) + " holds \"" + shown + "\", which is not " + what);
    }

    void column(const XmlAttributes& a)
    {
        const auto first = parseUInt(attr(a, "min"));
        const auto last = parseUInt(attr(a, "max"));
        if (!first || !last || *first == 0 || *first > *last)
            return; // a column record that names no columns says nothing
        if (*first > kMaxCols)
            fail("column " + std::to_string(*first) + " is outside the sheet");
        // Writers often give one width to every column up to the last (max="16384").
        const ColIndex lo = ColIndex(*first - 1);
        const ColIndex hi = ColIndex(std::min<std::uint64_t>(*last, kMaxCols) - 1);
        // No std::optional here: GCC 12 warns falsely about it in the loop below.
        double width = 0;
        bool haveWidth = false;
        if (const char* w = a.find("width")) {
            if (const auto v = parseDouble(w)) {
                width = std::clamp(*v, 0.0, 255.0);
                // A column that only carries a style states the standard width without calling
                // it its own; it has none.
                haveWidth = !(width == kStandardFileWidth && !parseBool(attr(a, "customWidth")));
            }
        }
        // The model has no hidden flag for columns; a hidden column reads as width 0, which is
        // the width spreadsheet programs report for it.
        if (parseBool(attr(a, "hidden"))) {
            width = 0;
            haveWidth = true;
        }
        StyleId style = 0;
        if (const char* s = a.find("style")) {
            const auto i = parseUInt(s).value_or(0);
            style = i < m_ctx.styles.size() ? m_ctx.styles[i] : 0;
        }
        for (ColIndex c = lo; c <= hi; ++c) {
            if (haveWidth)
                m_sheet.setColumnWidth(c, width);
            if (style)
                m_sheet.setColumnStyle(c, style);
        }
    }

    void merge(const XmlAttributes& a)
    {
        const char* ref = a.find("ref");
        if (!ref)
            return;
        const auto r = parseRange(ref);
        if (!r)
            fail("merged range \"" + std::string(ref) + "\" is not a range of the sheet");
        if (m_merges.size() >= kMaxMerges)
            fail("more merged ranges than a sheet can hold");
        m_merges.push_back(*r);
    }

    void formatPr(const XmlAttributes& a)
    {
        if (const char* v = a.find("defaultRowHeight")) {
            if (auto h = parseDouble(v); h && *h > 0 && *h <= 409.5)
                m_sheet.setDefaultRowHeight(*h);
        }
        if (const char* v = a.find("defaultColWidth")) {
            if (auto w = parseDouble(v); w && *w >= 0 && *w <= 255)
                m_sheet.setDefaultColumnWidth(*w);
        }
    }

    void pageSetup(const XmlAttributes& a)
    {
        PrintSetup& p = m_sheet.printSetup();
        p.landscape = std::string_view(attr(a, "orientation")) == "landscape";
        if (const char* v = a.find("paperSize"))
            p.paperSize = int(parseUInt(v, 1000).value_or(0));
        if (const char* v = a.find("fitToWidth"))
            m_fitWidth = int(parseUInt(v, 32767).value_or(1));
    }

    void margins(const XmlAttributes& a)
    {
        PrintSetup& p = m_sheet.printSetup();
        auto get = [&](const char* key, double& out) {
            if (const char* v = a.find(key)) {
                if (auto d = parseDouble(v); d && *d >= 0 && *d < 100)
                    out = *d;
            }
        };
        get("left", p.marginLeft);
        get("right", p.marginRight);
        get("top", p.marginTop);
        get("bottom", p.marginBottom);
    }

    void rowBreak(const XmlAttributes& a)
    {
        // id counts the rows above the break, so it is the index of the first row below it.
        const auto id = parseUInt(attr(a, "id"), kMaxRows - 1);
        if (id && *id > 0 && m_sheet.printSetup().rowBreaks.size() < 1024 * 1024)
            m_sheet.printSetup().rowBreaks.push_back(RowIndex(*id));
    }

    const SheetContext& m_ctx;
    Sheet& m_sheet;
    std::size_t m_sheetIndex;
    std::vector<UncachedFormula>& m_uncached;
    StringPool& m_strings;
    XmlParser* m_parser = nullptr;

    std::vector<Row> m_rows;
    std::vector<Range> m_merges;
    std::vector<Cell> m_rowCells;
    std::string m_text;
    RowIndex m_row = 0;
    ColIndex m_col = 0;
    ColIndex m_nextCol = 0;
    StyleId m_style = 0;
    ValueType m_type = ValueType::Number;
    bool m_haveRow = false;
    bool m_rowOpen = false;
    bool m_inSheetData = false;
    bool m_inCell = false;
    bool m_inInline = false;
    bool m_inPhonetic = false;
    bool m_collect = false;
    bool m_formula = false;
    bool m_inFormula = false;
    bool m_formulaTooLong = false;
    std::string m_formulaText;
    std::optional<std::uint64_t> m_sharedIndex;
    struct SharedFormula {
        RowIndex row;
        ColIndex col;
        std::string text;
    };
    std::map<std::uint64_t, SharedFormula> m_sharedFormulas;
    bool m_hasValue = false;
    bool m_hasInline = false;
    bool m_inRowBreaks = false;
    bool m_fitToPage = false;
    int m_fitWidth = 1;
};

} // namespace

void readWorksheet(const SheetContext& context, std::string_view member, Sheet& sheet,
                   std::vector<UncachedFormula>& uncached)
{
    SheetHandler handler(context, sheet, sheet.workbook().sheetCount() - 1, uncached);
    XmlParser parser(handler, context.fileName, std::string(member));
    handler.setParser(&parser);
    context.package.read(member, [&](std::string_view chunk) { parser.feed(chunk); });
    parser.finish();
    handler.finish();
}

} // namespace ss::xlsx
