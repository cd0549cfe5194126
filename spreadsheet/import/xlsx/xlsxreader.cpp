// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/import/xlsx/xlsxreader.h"

#include "spreadsheet/import/xlsx/xlsxcommon.h"
#include "spreadsheet/import/xlsx/xlsxsheet.h"
#include "spreadsheet/import/xlsx/xlsxstyles.h"
#include "spreadsheet/import/xmlparser.h"
#include "spreadsheet/import/zippackage.h"

namespace ss {

using namespace xlsx;

namespace {

// Excel's own limit; a shared-string table far beyond it is not a real workbook.
constexpr std::size_t kMaxSharedStrings = 64u << 20;
// Upper bound in bytes on one shared string's joined text; characters() stops the parse once the
// text gathered for an item would pass it.
constexpr std::size_t kMaxTextBytes = 4u << 20;

// Collects every Relationship element that has Id, Type and Target into the caller's vector, in
// document order, and skips any element missing one of the three.
class RelsHandler : public XmlHandler {
public:
    RelsHandler(std::string_view source, std::vector<Relationship>& out)
        : m_source(source)
        , m_out(out)
    {
    }
    void startElement(const XmlName& name, const XmlAttributes& a) override
    {
        if (name.local != "Relationship")
            return;
        const char* id = a.find("Id");
        const char* type = a.find("Type");
        const char* target = a.find("Target");
        if (!id || !type || !target)
            return;
        Relationship r;
        r.id = id;
        r.type = type;
        const char* mode = a.find("TargetMode");
        r.external = mode && std::string_view(mode) == "External";
        // Internal targets are resolved against the source part, so they can be used directly as
        // package member names; external ones are kept exactly as written.
        r.target = r.external ? std::string(target) : resolveTarget(m_source, target);
        m_out.push_back(std::move(r));
    }
    void endElement(const XmlName&) override {}

private:
    std::string_view m_source;
    std::vector<Relationship>& m_out;
};

// Returns an empty list when the part has no relationships part; readXlsx passes "" to read the
// package root's relationships.
std::vector<Relationship> readRels(const ZipPackage& zip, std::string_view part)
{
    std::vector<Relationship> rels;
    const std::string relsPart = relsPartOf(part);
    if (!zip.has(relsPart))
        return rels;
    RelsHandler h(part, rels);
    XmlParser::parse(zip, relsPart, h);
    return rels;
}

// Returns the first internal relationship whose type matches kind. The pointer points into rels,
// so it is only valid while that vector lives.
const Relationship* findRel(const std::vector<Relationship>& rels, std::string_view kind)
{
    for (const Relationship& r : rels) {
        if (!r.external && relTypeIs(r.type, kind))
            return &r;
    }
    return nullptr;
}

struct SheetEntry {
    std::string name;
    std::string relId;
};

// Gathers from the workbook part the local name of the first element, the sheet entries in tab
// order, the active tab of the first view, and the 1904 date flag.
class WorkbookHandler : public XmlHandler {
public:
    std::string root;
    std::vector<SheetEntry> sheets;
    std::size_t activeTab = 0;
    bool date1904 = false;

    void startElement(const XmlName& name, const XmlAttributes& a) override
    {
        const std::string_view n = name.local;
        if (root.empty())
            root = n;
        if (n == "sheet") {
            SheetEntry e;
            if (const char* v = a.find("name"))
                e.name = v;
            // r:id, in the relationships namespace (the only attribute named "id" here).
            if (const char* v = a.find("id"))
                e.relId = v;
            sheets.push_back(std::move(e));
        } else if (n == "workbookView" && !m_sawView) {
            m_sawView = true;
            if (const char* v = a.find("activeTab"))
                activeTab = std::size_t(parseUInt(v, 1u << 20).value_or(0));
        } else if (n == "workbookPr") {
            if (const char* v = a.find("date1904"))
                date1904 = parseBool(v);
        }
    }
    void endElement(const XmlName&) override {}

private:
    bool m_sawView = false;
};

// Joins the t runs of each si item, leaving out runs inside rPh, and decodes escapes. It then
// interns the text and appends its id, so a position in m_out is the shared-string number that
// cells refer to. setParser must be called before parsing because the size checks report through
// m_parser.
class SharedStringsHandler : public XmlHandler {
public:
    SharedStringsHandler(StringPool& pool, std::vector<StringId>& out)
        : m_pool(pool)
        , m_out(out)
    {
    }
    void setParser(XmlParser* p) { m_parser = p; }

    void startElement(const XmlName& name, const XmlAttributes& a) override
    {
        const std::string_view n = name.local;
        if (n == "si") {
            m_inItem = true;
            m_text.clear();
        } else if (n == "t") {
            // Plain and rich-text runs join; phonetic guides are not part of the text.
            m_collect = m_inItem && !m_inPhonetic;
        } else if (n == "rPh") {
            m_inPhonetic = true;
        } else if (n == "sst" && m_out.empty()) {
            // The stated count only sizes the table, and only up to a bound.
            if (const char* v = a.find("uniqueCount"))
                m_out.reserve(std::min<std::size_t>(parseUInt(v).value_or(0), 1u << 20));
        }
    }
    void endElement(const XmlName& name) override
    {
        const std::string_view n = name.local;
        if (n == "t") {
            m_collect = false;
        } else if (n == "rPh") {
            m_inPhonetic = false;
        } else if (n == "si") {
            m_inItem = false;
            // The check comes before the push, so the table never holds more than
            // kMaxSharedStrings entries.
            if (m_out.size() >= kMaxSharedStrings)
                m_parser->fail("more shared strings than a workbook can hold");
            decodeEscapes(m_text);
            m_out.push_back(m_pool.intern(m_text));
        }
    }
    void characters(std::string_view s) override
    {
        if (!m_collect)
            return;
        if (m_text.size() + s.size() > kMaxTextBytes)
            m_parser->fail("a shared string is longer than any cell can hold");
        m_text.append(s);
    }

private:
    StringPool& m_pool;
    std::vector<StringId>& m_out;
    XmlParser* m_parser = nullptr;
    std::string m_text;
    bool m_inItem = false;
    bool m_inPhonetic = false;
    bool m_collect = false;
};

} // namespace

std::unique_ptr<Workbook> readXlsx(const ZipPackage& zip, const std::string& name)
{
    // The package's own relationships name the workbook part; old or sloppy writers that
    // leave them out put it at the usual place.
    std::string workbookPart = "xl/workbook.xml";
    if (const auto rels = readRels(zip, ""); !rels.empty()) {
        if (const Relationship* r = findRel(rels, "officeDocument"))
            workbookPart = r->target;
        else
            throw FileError(name + " is an Office package without a workbook");
    }
    if (!zip.has(workbookPart))
        throw FileError(name + " is an Office package without a workbook (no part \""
                        + workbookPart + "\")");

    WorkbookHandler wb;
    XmlParser::parse(zip, workbookPart, wb);
    // The root element's name tells a workbook apart from other Office documents stored at the
    // same part.
    if (wb.root != "workbook")
        throw FileError(name + " is an Office document but not a workbook");
    if (wb.sheets.empty())
        throw FileError(name + ": the workbook has no sheets");

    auto book = std::make_unique<Workbook>();
    book->setDate1904(wb.date1904);
    // The relationships of the workbook part are what locate the theme, styles, shared strings and
    // every sheet below.
    const std::vector<Relationship> rels = readRels(zip, workbookPart);

    const Relationship* themeRel = findRel(rels, "theme");
    // The theme is read first because readStyles takes its colors. An empty target is passed when
    // there is no theme relationship.
    const std::vector<Color> theme = readThemeColors(zip, themeRel ? themeRel->target : "");
    const Relationship* stylesRel = findRel(rels, "styles");
    const std::vector<StyleId> styles =
        readStyles(zip, stylesRel ? stylesRel->target : "", theme, *book);

    std::vector<StringId> shared;
    // The part is fed to the parser chunk by chunk. The handler gets the parser before any chunk
    // so that its limit checks can fail the parse.
    if (const Relationship* r = findRel(rels, "sharedStrings"); r && zip.has(r->target)) {
        SharedStringsHandler h(book->strings(), shared);
        XmlParser parser(h, name, r->target);
        h.setParser(&parser);
        zip.read(r->target, [&](std::string_view chunk) { parser.feed(chunk); });
        parser.finish();
    }

    // One context serves every sheet; shared and styles must stay alive until the last
    // readWorksheet returns.
    const SheetContext ctx{zip, name, shared, styles, wb.date1904};
    std::vector<UncachedFormula> uncached;
    std::size_t active = 0;
    for (std::size_t i = 0; i < wb.sheets.size(); ++i) {
        const SheetEntry& e = wb.sheets[i];
        const Relationship* rel = nullptr;
        // The loop does not stop at a match, so when ids repeat the last matching relationship
        // wins.
        for (const Relationship& r : rels) {
            if (r.id == e.relId && !r.external)
                rel = &r;
        }
        if (!rel)
            throw FileError(name + ": sheet \"" + e.name + "\" has no part in the package");
        // Chart sheets and old dialog or macro sheets hold no cells; the model has no place
        // for them.
        if (!relTypeIs(rel->type, "worksheet")) {
            // For a non-worksheet tab, active becomes the index the next worksheet will take. For
            // example, with tabs chart then worksheet and activeTab 0, active is 0, which is that
            // worksheet.
            if (i == wb.activeTab)
                active = book->sheetCount();
            continue;
        }
        if (!zip.has(rel->target))
            throw FileError(name + ": sheet \"" + e.name + "\" is missing (no part \"" + rel->target
                            + "\")");
        // Taken before addSheet, sheetCount is the new sheet's index. readWorksheet relies on the
        // sheet already being added, since it takes sheetCount() - 1 as its index.
        if (i == wb.activeTab)
            active = book->sheetCount();
        Sheet& sheet = book->addSheet(e.name);
        readWorksheet(ctx, rel->target, sheet, uncached);
    }
    if (book->sheetCount() == 0)
        throw FileError(name + ": the workbook has no worksheets");
    // Formulas written without their results (openpyxl does so) would read as blanks.
    computeUncachedFormulas(*book, uncached);
    // If the active tab was a trailing non-worksheet, active equals sheetCount and is clamped to
    // the last sheet. The check above guarantees sheetCount is at least one, so the subtraction
    // cannot wrap.
    book->setActiveSheet(std::min(active, book->sheetCount() - 1));
    return book;
}

} // namespace ss
