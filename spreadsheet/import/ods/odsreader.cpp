// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/import/ods/odsreader.h"

#include "spreadsheet/import/ods/odsstyles.h"
#include "spreadsheet/import/ods/odstable.h"

#include "spreadsheet/import/spreadsheetformats.h"
#include "spreadsheet/import/xmlparser.h"
#include "spreadsheet/import/zippackage.h"
#include "spreadsheet/model/dates.h"

#include <charconv>
#include <cmath>

namespace ss {

namespace {

using namespace ods;

// Elements inside a paragraph that only wrap its text.
bool isTextWrapper(std::string_view local)
{
    // Names are compared without their namespace prefix. Inside a paragraph, only these elements
    // are descended into for their text.
    return local == "span" || local == "a" || local == "meta" || local == "soft-page-break"
        || local == "bookmark" || local == "bookmark-start" || local == "bookmark-end"
        || local == "ruby" || local == "ruby-base";
}

// Spaces made by text:s elements over the whole document: a short element may ask for many.
constexpr std::uint64_t kMaxExpandedSpaces = 64u << 20;

// Reads a repeat, span or space count. A null text, a sign, any character after the digits, or
// zero gives `fallback`. A number too large for 64 bits gives 2^40 instead, so a huge repeat stays
// huge. Examples: "3" gives 3, "0" and "3x" give 1, and "99999999999999999999" gives
// 1099511627776.
std::uint64_t parseCount(const char* text, std::uint64_t fallback = 1)
{
    if (!text)
        return fallback;
    std::uint64_t v = 0;
    const std::string_view s = text;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec == std::errc::result_out_of_range)
        return std::uint64_t(1) << 40; // far past any sheet; the builder clips it
    if (ec != std::errc() || end != s.data() + s.size() || v == 0)
        return fallback;
    return v;
}

// from_chars accepts neither leading spaces nor a '+', so both are skipped first. Characters after
// the number are not checked, and infinities and NaN are refused. Example: " +1.5e3" gives 1500
// and "12abc" gives 12.
std::optional<double> parseNumber(const char* text)
{
    if (!text)
        return std::nullopt;
    std::string_view s = text;
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// office:date-value ("2026-12-10" or "2026-12-10T08:30:00.5") as a serial day number.
std::optional<double> parseDate(const char* text, bool date1904)
{
    // Example: "2026-12-10T08:30:00.5" gives y 2026, mo 12, d 10 and 30600.5 seconds, added as
    // 30600.5 / 86400 ≈ 0.3542 of a day. The day is checked against 1..31 only, and characters
    // after the last field read are not examined.
    if (!text)
        return std::nullopt;
    const std::string_view s = text;
    int y = 0;
    unsigned mo = 0, d = 0;
    const char* p = s.data();
    const char* e = s.data() + s.size();
    bool negative = false;
    // The sign is taken off before the year is read and put back when the serial day is computed,
    // so "-0044-03-15" passes year -44.
    if (p < e && *p == '-') {
        negative = true;
        ++p;
    }
    auto r = std::from_chars(p, e, y);
    if (r.ec != std::errc() || r.ptr == e || *r.ptr != '-')
        return std::nullopt;
    r = std::from_chars(r.ptr + 1, e, mo);
    if (r.ec != std::errc() || r.ptr == e || *r.ptr != '-' || mo < 1 || mo > 12)
        return std::nullopt;
    r = std::from_chars(r.ptr + 1, e, d);
    if (r.ec != std::errc() || d < 1 || d > 31)
        return std::nullopt;
    double seconds = 0;
    if (r.ptr < e && *r.ptr == 'T') {
        unsigned h = 0, mi = 0;
        double sec = 0;
        // Once 'T' appears, hours and minutes are required. Seconds, with an optional fraction,
        // are read only after a second ':'.
        auto t = std::from_chars(r.ptr + 1, e, h);
        if (t.ec != std::errc() || t.ptr == e || *t.ptr != ':')
            return std::nullopt;
        t = std::from_chars(t.ptr + 1, e, mi);
        if (t.ec != std::errc())
            return std::nullopt;
        if (t.ptr < e && *t.ptr == ':') {
            auto u = std::from_chars(t.ptr + 1, e, sec);
            if (u.ec != std::errc())
                return std::nullopt;
        }
        seconds = h * 3600.0 + mi * 60.0 + sec;
    }
    return double(serialDayFromCivil(negative ? -y : y, mo, d, date1904)) + seconds / 86400.0;
}

// office:time-value, an ISO 8601 duration ("PT08H30M00S", "-P1DT2H"), in days.
std::optional<double> parseDuration(const char* text)
{
    // Example: "-P1DT2H" gives sign -1, 1 D = 86400 s and 2 H = 7200 s, so -93600 / 86400 ≈
    // -1.0833 days. "PT08H30M00S" gives 30600 s, 0.3542 of a day.
    if (!text)
        return std::nullopt;
    std::string_view s = text;
    double sign = 1;
    if (!s.empty() && s.front() == '-') {
        sign = -1;
        s.remove_prefix(1);
    }
    if (s.empty() || s.front() != 'P')
        return std::nullopt;
    s.remove_prefix(1);
    double total = 0; // seconds
    bool inTime = false;
    while (!s.empty()) {
        if (s.front() == 'T') {
            inTime = true;
            s.remove_prefix(1);
            continue;
        }
        double v = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        // A number with no unit letter after it ends the text and fails the whole value.
        if (ec != std::errc() || end == s.data() + s.size())
            return std::nullopt;
        const char unit = *end;
        s.remove_prefix(std::size_t(end - s.data()) + 1);
        // Days count only before 'T', and hours, minutes and seconds only after it. Any other
        // letter fails the whole value, including years, and months written before 'T'.
        if (unit == 'D' && !inTime)
            total += v * 86400;
        else if (unit == 'H' && inTime)
            total += v * 3600;
        else if (unit == 'M' && inTime)
            total += v * 60;
        else if (unit == 'S' && inTime)
            total += v;
        else
            return std::nullopt;
    }
    return sign * total / 86400.0;
}

// styles.xml: everything goes to the style parser.
class StylesPartHandler : public XmlHandler {
public:
    // Every event is forwarded unchanged, so the shared StyleSheet holds the common and automatic
    // styles of styles.xml before content.xml is read.
    explicit StylesPartHandler(StyleSheet& styles) : m_parser(styles) {}
    void startElement(const XmlName& name, const XmlAttributes& atts) override
    {
        m_parser.startElement(name, atts);
    }
    void endElement(const XmlName& name) override { m_parser.endElement(name); }
    void characters(std::string_view text) override { m_parser.characters(text); }

private:
    StyleParser m_parser;
};

// content.xml: styles before the body go to the style parser, the body to the table builder.
class ContentHandler : public XmlHandler {
public:
    // `book`, `styles` and `file` are held by reference and must outlive the handler. The style
    // parser writes into the same StyleSheet that styles.xml filled, so automatic styles declared
    // in content.xml join it.
    ContentHandler(Workbook& book, StyleSheet& styles, const std::string& file)
        : m_book(book), m_styles(styles), m_file(file), m_styleParser(styles)
    {
    }

    void startElement(const XmlName& name, const XmlAttributes& atts) override;
    void endElement(const XmlName& name) override;
    void characters(std::string_view text) override;

private:
    void startCell(const XmlAttributes& atts, bool covered);
    void endCell();
    void appendSpaces(std::uint64_t n);
    void flushSpace()
    {
        if (m_pendingSpace)
            m_text += ' ';
        m_pendingSpace = false;
    }

    Workbook& m_book;
    StyleSheet& m_styles;
    const std::string& m_file;
    StyleParser m_styleParser;
    // Created when office:body opens. Table events reach it only after that, since they are
    // handled only once m_inBody is set.
    std::unique_ptr<TableBuilder> m_builder;

    bool m_inBody = false;
    int m_tableDepth = 0;  // inside a table:table of the spreadsheet body
    bool m_inRow = false;

    // The cell being read.
    bool m_inCell = false;
    int m_cellDepth = 0;   // elements open inside the cell
    int m_ignoreDepth = 0; // inside an annotation, a drawing or a nested table
    // Nesting of p/h elements in the cell; text is taken only while this is above zero.
    int m_paraDepth = 0;
    // Top-level paragraphs seen so far in the cell; each one after the first is preceded by '\n'.
    int m_paragraphs = 0;
    // True at a paragraph's start, so white space leading the paragraph adds nothing.
    bool m_lastSpace = true;
    bool m_pendingSpace = false; // a collapsed space, kept only if text follows
    PendingCell m_cell;
    std::string m_valueType;
    std::string m_text;
    // office:string-value when given. endCell prefers it over the paragraph text for string,
    // untyped and non-empty error cells.
    std::optional<std::string> m_stringValue;
    bool m_isError = false;
    // Spaces made by text:s over the whole document. This is never reset per cell or table and is
    // checked against kMaxExpandedSpaces.
    std::uint64_t m_spaces = 0;
};

// The running total is checked before the spaces are appended. So one element may add up to
// 1,048,576 spaces (the cap applied in startElement), and the document at most 67,108,864, before
// FileError stops the read.
void ContentHandler::appendSpaces(std::uint64_t n)
{
    m_spaces += n;
    if (m_spaces > kMaxExpandedSpaces)
        throw FileError(m_file + ": too many repeated spaces in the texts; the file cannot be read");
    m_text.append(std::size_t(n), ' ');
}

void ContentHandler::startElement(const XmlName& name, const XmlAttributes& atts)
{
    // Inside a cell every start tag, ignored or not, raises m_cellDepth. This lets endElement
    // recognise the cell's own end tag when the depth is back at zero.
    if (m_inCell) {
        ++m_cellDepth;
        if (m_ignoreDepth > 0) {
            ++m_ignoreDepth;
            return;
        }
        // Paragraphs, text:s, tabs and line breaks shape the text. An element opening outside a
        // paragraph, even a text wrapper, is ignored with its whole subtree, and so is any
        // unlisted element inside one; m_ignoreDepth starts at 1 for the element itself.
        const std::string_view n = name.local;
        if (n == "p" || n == "h") {
            if (m_paraDepth == 0) {
                // Only outermost paragraphs separate lines: two paragraphs "a" and "b" give
                // "a\nb", while a paragraph nested in another adds no break.
                if (m_paragraphs++ > 0)
                    m_text += '\n';
                // White space at the start and end of a paragraph is dropped.
                m_lastSpace = true;
                m_pendingSpace = false;
            }
            ++m_paraDepth;
        } else if (n == "s") {
            flushSpace();
            // An absent or invalid c counts as one space, and each element is capped before
            // appendSpaces checks the document-wide total. A pending collapsed space is written
            // first, so it keeps its place before the run.
            appendSpaces(std::min<std::uint64_t>(parseCount(atts.find("c")), 1u << 20));
            m_lastSpace = false;
        } else if (n == "tab") {
            flushSpace();
            m_text += '\t';
            m_lastSpace = false;
        } else if (n == "line-break") {
            flushSpace();
            m_text += '\n';
            m_lastSpace = false;
        } else if (m_paraDepth == 0 || !isTextWrapper(n)) {
            // Comments, notes, drawings and anything else inside a cell are not its value.
            m_ignoreDepth = 1;
        }
        return;
    }

    if (!m_inBody) {
        // Everything before office:body, such as the automatic styles and font faces of
        // content.xml, goes to the style parser. After the body opens, the style parser receives
        // nothing more.
        if (name.local == "body") {
            m_inBody = true;
            m_builder = std::make_unique<TableBuilder>(m_book, m_styles, m_file);
        } else {
            m_styleParser.startElement(name, atts);
        }
        return;
    }

    if (name.local == "table") {
        // Only the outermost table starts a sheet; a nested table only raises the depth. A table
        // without a name is named from the sheet count, e.g. "Sheet3" when two sheets already
        // exist.
        if (m_tableDepth++ == 0) {
            const char* n = atts.find("name");
            m_builder->startTable(n ? n : "Sheet" + std::to_string(m_book.sheetCount() + 1));
        }
        return;
    }
    // This is read only outside tables, and any date other than 1904-01-01 selects the 1900
    // system. startCell converts dates with m_book.date1904(), so the setting affects only cells
    // read after it.
    if (name.local == "null-date" && m_tableDepth == 0) {
        // Serial numbers count from this day; 1904 is the only other system the engine has.
        if (const char* v = atts.find("date-value"))
            m_book.setDate1904(std::string_view(v).starts_with("1904-01-01"));
        return;
    }
    // Columns, rows and cells are taken only at depth 1, so those of nested tables are skipped.
    // Any visibility other than "visible" hides the column or row.
    if (m_tableDepth != 1)
        return;
    const char* visibility = atts.find("visibility");
    const bool hidden = visibility && std::string_view(visibility) != "visible";
    if (name.local == "table-column") {
        m_builder->column(parseCount(atts.find("number-columns-repeated")),
                          atts.find("style-name"),
                          atts.find("default-cell-style-name"), hidden);
    } else if (name.local == "table-row") {
        m_inRow = true;
        m_builder->startRow(parseCount(atts.find("number-rows-repeated")),
                            atts.find("style-name"),
                            atts.find("default-cell-style-name"), hidden);
    } else if (m_inRow && (name.local == "table-cell" || name.local == "covered-table-cell")) {
        // A cell counts only inside a row. Covered cells are read like other cells, except that
        // startCell gives them no spans.
        startCell(atts, name.local == "covered-table-cell");
    }
}

// Per-cell state is reset here. m_lastSpace and m_pendingSpace are reset instead when each
// paragraph starts.
void ContentHandler::startCell(const XmlAttributes& atts, bool covered)
{
    m_inCell = true;
    m_cellDepth = 0;
    m_ignoreDepth = 0;
    m_paraDepth = 0;
    m_paragraphs = 0;
    m_text.clear();
    m_stringValue.reset();
    m_cell = PendingCell{};
    // One pass over the attributes: cells are most of a sheet.
    const char* repeat = nullptr;
    const char* colSpan = nullptr;
    const char* rowSpan = nullptr;
    const char* type = nullptr;
    bool isError = false;
    const char* value = nullptr;
    const char* dateValue = nullptr;
    const char* timeValue = nullptr;
    const char* boolValue = nullptr;
    // Attributes are matched on their local name, so the same name under different prefixes lands
    // in the same variable. The later attribute wins, except for value-type, where the first
    // non-error type is kept.
    for (std::size_t i = 0; i < atts.size(); ++i) {
        const std::string_view n = atts.name(i).local;
        const char* v = atts.value(i).data();
        if (n == "number-columns-repeated")
            repeat = v;
        else if (n == "number-columns-spanned")
            colSpan = v;
        else if (n == "number-rows-spanned")
            rowSpan = v;
        else if (n == "style-name")
            m_cell.styleName = v;
        else if (n == "formula") {
            // A cell with a formula keeps this mark whether or not it has a cached result; endCell
            // drops only the formula text when a value is found.
            m_cell.cell.formula = true;
            m_cell.formula = v;
        }
        else if (n == "value-type") {
            // office:value-type, and LibreOffice's calcext:value-type beside it, which says
            // "error" where the other says "string".
            if (std::string_view(v) == "error")
                isError = true;
            else if (!type)
                type = v;
        } else if (n == "value")
            value = v;
        else if (n == "date-value")
            dateValue = v;
        else if (n == "time-value")
            timeValue = v;
        else if (n == "boolean-value")
            boolValue = v;
        else if (n == "string-value")
            m_stringValue = v;
    }
    m_cell.repeat = parseCount(repeat);
    if (!covered) {
        // Spans are clamped to the sheet's limits. A covered cell keeps the spans of a fresh
        // PendingCell.
        m_cell.colSpan = std::uint32_t(std::min<std::uint64_t>(parseCount(colSpan), kMaxCols));
        m_cell.rowSpan = std::uint32_t(std::min<std::uint64_t>(parseCount(rowSpan), kMaxRows));
    }
    m_valueType = type ? type : "";
    m_isError = isError;

    std::optional<double> number;
    const std::string_view t = m_valueType;
    // Only these types read office:value. "string", "void" and unknown types get no number here
    // and are settled in endCell.
    if (t == "float" || t == "percentage" || t == "currency")
        number = parseNumber(value);
    else if (t == "date")
        number = parseDate(dateValue, m_book.date1904());
    else if (t == "time")
        number = parseDuration(timeValue);
    else if (t == "boolean") {
        // A boolean cell without boolean-value gets no value here, so endCell may still store its
        // shown text. Only "true" and "1" count as true.
        if (boolValue) {
            const std::string_view v = boolValue;
            m_cell.cell.type = CellType::Boolean;
            m_cell.cell.boolean = v == "true" || v == "1";
            m_cell.hasValue = true;
        }
    }
    // An error cell never takes a number, even when a value attribute parses, so endCell can turn
    // it into an error code.
    if (number && !m_isError) {
        m_cell.cell.type = CellType::Number;
        m_cell.cell.number = *number;
        m_cell.hasValue = true;
    }
}

void ContentHandler::endCell()
{
    m_inCell = false;
    // Precedence is a typed value from startCell, then an error code, then text. The error code is
    // looked up in string-value when that is non-empty, otherwise in the paragraph text. Text that
    // errorFromText does not know leaves the cell to the text branch below.
    if (!m_cell.hasValue && m_isError) {
        const std::string& shown = m_stringValue && !m_stringValue->empty() ? *m_stringValue : m_text;
        if (auto code = errorFromText(shown)) {
            m_cell.cell.type = CellType::Error;
            m_cell.cell.error = *code;
            m_cell.hasValue = true;
        }
    }
    if (!m_cell.hasValue) {
        // A string cell, or a cell whose type gave no value: what it shows is its value.
        const bool stringType = m_valueType == "string" || m_valueType.empty();
        const std::string& text = m_stringValue && stringType ? *m_stringValue : m_text;
        // A "string" cell is stored even when empty, a "void" cell never, and any other type only
        // with non-empty text.
        if (m_valueType == "string" || (m_valueType != "void" && !text.empty())) {
            m_cell.cell.type = CellType::Text;
            m_cell.cell.text = m_book.strings().intern(text);
            m_cell.hasValue = true;
        }
    }
    // A formula cell with a value keeps only its formula mark. The formula text reaches the
    // builder only when no value was found.
    if (m_cell.hasValue)
        m_cell.formula.clear();
    // m_cell is moved from here; startCell reassigns it before its next use.
    m_builder->addCell(std::move(m_cell));
}

void ContentHandler::endElement(const XmlName& name)
{
    if (m_inCell) {
        // With no element open inside the cell, this end tag is the cell's own.
        if (m_cellDepth == 0) {
            endCell();
            return;
        }
        // Both depths fall in step with startElement, which raised m_cellDepth for every element
        // and m_ignoreDepth for ignored ones.
        --m_cellDepth;
        if (m_ignoreDepth > 0) {
            --m_ignoreDepth;
            return;
        }
        if ((name.local == "p" || name.local == "h") && m_paraDepth > 0) {
            // Clearing the pending space at a paragraph's end drops its trailing white space.
            if (--m_paraDepth == 0)
                m_pendingSpace = false;
        }
        return;
    }
    if (!m_inBody) {
        m_styleParser.endElement(name);
        return;
    }
    if (name.local == "table") {
        // endTable is called only when the outermost table closes, matching the single startTable.
        if (--m_tableDepth == 0)
            m_builder->endTable();
    } else if (m_tableDepth == 1 && name.local == "table-row" && m_inRow) {
        m_inRow = false;
        m_builder->endRow();
    }
}

void ContentHandler::characters(std::string_view text)
{
    // Outside cells, text before the body goes to the style parser, where number:text literals are
    // collected. Text in the body outside cells is dropped.
    if (!m_inCell) {
        if (!m_inBody)
            m_styleParser.characters(text);
        return;
    }
    if (m_ignoreDepth > 0 || m_paraDepth == 0)
        return;
    // Runs of white space in a paragraph count as one space.
    for (char c : text) {
        // Example: "  a \n b  " in one paragraph gives "a b". The leading run adds nothing, the
        // inner run becomes one pending space written before "b", and the trailing run is dropped
        // at the paragraph's end. Text may come in several calls, and the flags carry the state
        // across them.
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            if (!m_lastSpace)
                m_pendingSpace = true;
            m_lastSpace = true;
        } else {
            flushSpace();
            m_text += c;
            m_lastSpace = false;
        }
    }
}

// settings.xml: the name of the active table.
class SettingsHandler : public XmlHandler {
public:
    // The text of the first ActiveTable config item, appended only while it is shorter than 1024
    // characters.
    std::string activeTable;

    void startElement(const XmlName& name, const XmlAttributes& atts) override
    {
        if (name.local == "config-item") {
            const char* n = atts.find("name");
            // Only the first view's ActiveTable counts.
            m_inActive = n && std::string_view(n) == "ActiveTable" && !m_found;
            if (m_inActive)
                activeTable.clear();
        }
    }
    void endElement(const XmlName& name) override
    {
        if (name.local == "config-item" && m_inActive) {
            m_inActive = false;
            m_found = true;
        }
    }
    void characters(std::string_view text) override
    {
        if (m_inActive && activeTable.size() < 1024)
            activeTable.append(text);
    }

private:
    bool m_inActive = false;
    bool m_found = false;
};

// META-INF/manifest.xml: whether any part is encrypted.
class ManifestHandler : public XmlHandler {
public:
    // Set by any encryption-data element anywhere in the manifest.
    bool encrypted = false;
    void startElement(const XmlName& name, const XmlAttributes&) override
    {
        if (name.local == "encryption-data")
            encrypted = true;
    }
    void endElement(const XmlName&) override {}
};

} // namespace

std::unique_ptr<Workbook> readOds(const ZipPackage& package, const std::string& name)
{
    // The manifest is checked first, so an encrypted package is refused with its own message
    // before content.xml is opened.
    if (package.has("META-INF/manifest.xml")) {
        ManifestHandler manifest;
        XmlParser::parse(package, "META-INF/manifest.xml", manifest);
        if (manifest.encrypted)
            throw FileError(name + ": the spreadsheet is encrypted (password protected); "
                                   "save it without a password and open it again");
    }
    if (!package.has("content.xml"))
        throw FileError(name + ": not a readable spreadsheet (the package has no content.xml)");

    // styles.xml is parsed before content.xml. The shared StyleSheet then already holds the common
    // styles when content.xml adds its automatic styles and its cells are built.
    StyleSheet styles;
    if (package.has("styles.xml")) {
        StylesPartHandler handler(styles);
        XmlParser::parse(package, "styles.xml", handler);
    }
    auto book = std::make_unique<Workbook>();
    ContentHandler content(*book, styles, name);
    XmlParser::parse(package, "content.xml", content);
    if (book->sheetCount() == 0)
        throw FileError(name + ": the spreadsheet has no sheet");

    if (package.has("settings.xml")) {
        // The view settings only choose the active sheet; a damaged settings part costs that
        // choice, not the workbook.
        SettingsHandler settings;
        try {
            XmlParser::parse(package, "settings.xml", settings);
        } catch (const FileError&) {
            // Any name read before the failure is discarded.
            settings.activeTable.clear();
        }
        // The first sheet whose name equals the active table's is chosen. When none matches, the
        // active sheet is left as it was.
        for (std::size_t i = 0; i < book->sheetCount(); ++i) {
            if (book->sheet(i).name() == settings.activeTable) {
                book->setActiveSheet(i);
                break;
            }
        }
    }
    return book;
}

} // namespace ss
