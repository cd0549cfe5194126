// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/import/biff8/biff8reader.h"

#include "spreadsheet/import/biff8/biff8stream.h"
#include "spreadsheet/import/biff8/biff8styles.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-utils.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <limits>

namespace ss {

namespace {

using namespace biff8;

// BIFF8 sheets have 256 columns, so column() accepts indexes 0 to 255 and refuses any larger one
// as damage.
constexpr ColIndex kBiff8Cols = 256;
constexpr std::uint16_t kBiff8Version = 0x0600;
constexpr std::uint16_t kBiff5Version = 0x0500;
constexpr std::uint16_t kBofGlobals = 0x0005;
constexpr std::uint16_t kBofWorksheet = 0x0010;
// Marks an XF whose cell style has not yet been interned; the largest StyleId is used so that no
// real style id takes that value.
constexpr std::size_t kNoStyle = std::numeric_limits<StyleId>::max();

// Lets a unique_ptr own one GObject reference and drop it with g_object_unref when it is
// destroyed; a null pointer is skipped.
struct GObjectDeleter {
    void operator()(void* p) const
    {
        if (p)
            g_object_unref(p);
    }
};
template<typename T>
using GPtr = std::unique_ptr<T, GObjectDeleter>;

// The compound file's streams that decide what kind of file this is.
struct Streams {
    // Only the first child named Workbook is kept; any later one with the same name is ignored.
    GPtr<GsfInput> workbook;
    bool book = false;        // an Excel 5.0/95 workbook stream
    bool encrypted = false;   // an encrypted OOXML package wrapped in OLE2
};

// Walks every child of the compound file's root once and records which of the streams of interest
// are present; children without a name are skipped.
Streams findStreams(GsfInfile* ole)
{
    Streams found;
    const int n = gsf_infile_num_children(ole);
    for (int i = 0; i < n; ++i) {
        // Workbook and Book are matched without regard to case, while the two encryption stream
        // names must match exactly.
        const char* child = gsf_infile_name_by_index(ole, i);
        if (!child)
            continue;
        // Some writers spell the stream names in other cases.
        if (g_ascii_strcasecmp(child, "Workbook") == 0 && !found.workbook)
            found.workbook.reset(gsf_infile_child_by_index(ole, i));
        else if (g_ascii_strcasecmp(child, "Book") == 0)
            found.book = true;
        else if (std::strcmp(child, "EncryptionInfo") == 0
                 || std::strcmp(child, "EncryptedPackage") == 0)
            found.encrypted = true;
    }
    return found;
}

[[noreturn]] void throwEncrypted(const std::string& name)
{
    throw FileError(name + ": the workbook is encrypted (password protected); "
                           "save it without a password and open it again");
}

[[noreturn]] void throwBiff5(const std::string& name)
{
    throw FileError(name + ": Excel 5.0/95 workbooks are not supported; "
                           "save it as an Excel 97-2003 or newer workbook");
}

// Reads the whole stream. A stream cannot be larger than the compound file that holds it, so
// a directory entry that claims more is damage, not a reason to allocate.
std::vector<std::uint8_t> readStream(GsfInput* in, std::size_t containerSize,
                                     const std::string& name)
{
    // The size comes from the directory entry; a negative value or one above the size of the whole
    // input means the entry is damaged, and the check runs before the vector is allocated.
    const gsf_off_t size = gsf_input_size(in);
    if (size < 0 || std::uint64_t(size) > containerSize)
        throw FileError(name + ": the file is damaged (a stream is larger than the file)");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        // Reads at most 64 KiB per call; gsf_input_read returns null when it cannot deliver the
        // full chunk, and that is reported as a cut-short stream.
        const std::size_t chunk = std::min<std::size_t>(bytes.size() - done, 1 << 16);
        if (!gsf_input_read(in, chunk, bytes.data() + done))
            throw FileError(name + ": the file is damaged (the workbook stream is cut short)");
        done += chunk;
    }
    return bytes;
}

// Maps the BIFF error byte to the model's error codes; any byte not listed becomes NA, so an
// unknown code never fails the load.
ErrorCode errorCode(std::uint8_t v)
{
    switch (v) {
    case 0x00: return ErrorCode::Null;
    case 0x07: return ErrorCode::Div0;
    case 0x0F: return ErrorCode::Value;
    case 0x17: return ErrorCode::Ref;
    case 0x1D: return ErrorCode::Name;
    case 0x24: return ErrorCode::Num;
    case 0x2B: return ErrorCode::GettingData;
    default: return ErrorCode::NA;
    }
}

// Bit 1 set means the upper 30 bits are a signed integer, taken with an arithmetic shift;
// otherwise they are the top 30 bits of an IEEE double whose low 34 bits are zero. Bit 0 then
// divides by 100; for example, rk 0x193 gives 403 >> 2 = 100, and 100 / 100 = 1.0.
double rkValue(std::uint32_t rk)
{
    double v;
    if (rk & 0x02) {
        v = double(std::int32_t(rk) >> 2);
    } else {
        const std::uint64_t bits = std::uint64_t(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&v, &bits, sizeof v);
    }
    return (rk & 0x01) ? v / 100.0 : v;
}

// One BOUNDSHEET entry: the substream's offset in the workbook stream, the tab name, and whether
// it is read as a table.
struct SheetEntry {
    std::uint32_t offset = 0;
    std::string name;
    bool worksheet = false;
};

class Biff8Reader {
public:
    // m_name keeps a reference to `name`, so the caller's string must outlive the reader; the
    // record stream and the continued reader both read from `data`.
    Biff8Reader(const std::uint8_t* data, std::size_t size, const std::string& name)
        : m_name(name), m_stream(data, size, name), m_cont(name),
          m_book(std::make_unique<Workbook>())
    {
    }

    std::unique_ptr<Workbook> read();

private:
    void readGlobals();
    void readSst(const Record& rec);
    void readSheet(const SheetEntry& entry, std::size_t tab);
    void readRow(Sheet& sheet, const Record& rec);
    void readColInfo(Sheet& sheet, const Record& rec);
    void readMerges(Sheet& sheet, const Record& rec);
    void readFormula(Sheet& sheet, const Record& rec);
    void finishPendingString(Sheet& sheet, const Record* stringRecord);

    StyleId style(std::uint16_t xf);
    [[noreturn]] void corrupt(const Record& rec) const { throwCorrupt(m_name, rec.offset); }
    [[noreturn]] void throwTruncated(const std::string& sheet) const
    {
        throw FileError(m_name + ": the file is truncated (sheet \"" + sheet + "\" has no end)");
    }
    void need(const Record& rec, std::size_t bytes) const
    {
        if (rec.size < bytes)
            corrupt(rec);
    }
    ColIndex column(const Record& rec, std::uint16_t col) const
    {
        if (col >= kBiff8Cols)
            corrupt(rec);
        return col;
    }

    // MULRK and MULBLANK: row, first column, `itemSize`-byte items, last column. The items must
    // fill the record exactly and match the column span.
    struct MultiCells {
        RowIndex row;
        std::uint16_t first;
        std::size_t count;
    };
    // Layout: row (2), first column (2), the items, last column (2), so 6 bytes are overhead. For
    // example, a MULRK with three 6-byte items is 24 bytes long; first 2 and last 4 pass the check
    // because 4 + 1 == 2 + 3.
    MultiCells multiCells(const Record& rec, std::size_t itemSize) const
    {
        need(rec, 6);
        if ((rec.size - 6) % itemSize != 0)
            corrupt(rec);
        const MultiCells m{le16(rec.data), le16(rec.data + 2), (rec.size - 6) / itemSize};
        const std::uint16_t last = le16(rec.data + rec.size - 2);
        if (m.count == 0 || std::size_t(last) + 1 != m.first + m.count)
            corrupt(rec);
        // Only the last column needs the range check: first + count - 1 equals it, so every item
        // column lies at or below it.
        column(rec, last);
        return m;
    }

    const std::string& m_name;
    RecordStream m_stream;
    ContinuedReader m_cont;
    std::unique_ptr<Workbook> m_book;
    StyleCollector m_styles;
    // One slot per XF record; each starts as kNoStyle and is filled the first time a cell uses
    // that XF.
    std::vector<StyleId> m_xfStyles;
    std::vector<StringId> m_sst;
    std::vector<SheetEntry> m_sheets;
    // A tab index as counted in BOUNDSHEET order, charts included, and not a sheet index; read()
    // translates it.
    std::size_t m_activeTab = 0;
    bool m_haveWindow1 = false;
    std::string m_text; // reused for every string read

    // A formula whose text result follows in a STRING record.
    struct Pending {
        // Set by a FORMULA record whose result is text; readSheet clears it when the STRING record
        // arrives or when another record ends the wait.
        bool active = false;
        RowIndex row = 0;
        ColIndex col = 0;
        StyleId style = 0;
    } m_pending;
};

std::unique_ptr<Workbook> Biff8Reader::read()
{
    // The globals must be read first, because they supply the XF count, the fonts, the shared
    // strings and the sheet offsets that everything below relies on.
    readGlobals();

    m_book->styles().setDefault(m_styles.defaultStyle());
    // Sized only now, after every XF record has been collected, so style() can look up any XF
    // index the globals declared.
    m_xfStyles.assign(m_styles.xfCount(), StyleId(kNoStyle));

    // Substreams taken in stream order must not overlap, so no byte is read for two sheets and
    // a file cannot make the reader walk the same records over and over.
    std::vector<SheetEntry*> order;
    for (SheetEntry& e : m_sheets) {
        if (e.worksheet)
            order.push_back(&e);
    }
    std::sort(order.begin(), order.end(),
              [](const SheetEntry* a, const SheetEntry* b) { return a->offset < b->offset; });
    // Starts at the position after the globals' EOF, so a sheet offset that points back into the
    // globals is refused as well.
    std::size_t end = m_stream.position();
    for (SheetEntry* e : order) {
        if (e->offset < end)
            throwCorrupt(m_name, e->offset);
        m_stream.seek(e->offset);
        Record bof;
        if (!m_stream.next(bof) || bof.id != kBof || bof.size < 4)
            throwCorrupt(m_name, e->offset);
        // The substream's own BOF type overrides the BOUNDSHEET type, so an entry whose BOF is not
        // of worksheet type is dropped from the reading below.
        e->worksheet = le16(bof.data + 2) == kBofWorksheet;
        // Nested BOF/EOF pairs, such as an embedded chart, are counted so the walk stops at the
        // EOF that closes this sheet, not at the first EOF it meets.
        int depth = 1;
        Record rec;
        while (depth > 0) {
            if (!m_stream.next(rec))
                throwTruncated(e->name);
            if (rec.id == kBof)
                ++depth;
            else if (rec.id == kEof)
                --depth;
        }
        end = m_stream.position();
    }

    // Sheets keep the workbook's order; WINDOW1 counts every tab, charts included.
    std::vector<std::size_t> sheetOfTab(m_sheets.size(), std::size_t(-1));
    for (std::size_t tab = 0; tab < m_sheets.size(); ++tab) {
        if (!m_sheets[tab].worksheet)
            continue;
        sheetOfTab[tab] = m_book->sheetCount();
        readSheet(m_sheets[tab], tab);
    }
    if (m_book->sheetCount() == 0)
        throw FileError(m_name + ": the workbook has no worksheet");
    // An active tab that is out of range, or that names a chart, leaves the workbook's default
    // active sheet in place.
    if (m_activeTab < sheetOfTab.size() && sheetOfTab[m_activeTab] != std::size_t(-1))
        m_book->setActiveSheet(sheetOfTab[m_activeTab]);
    return std::move(m_book);
}

void Biff8Reader::readGlobals()
{
    Record rec;
    if (!m_stream.next(rec))
        throw FileError(m_name + ": the workbook stream is empty");
    // Older BIFF versions start with BOF records that have other ids, so they are recognised
    // before the general BOF check.
    if (rec.id == kBofBiff2 || rec.id == kBofBiff3 || rec.id == kBofBiff4)
        throw FileError(m_name + ": workbooks of Excel 4.0 and older are not supported");
    if (rec.id != kBof || rec.size < 4)
        throwCorrupt(m_name, rec.offset);
    const std::uint16_t version = le16(rec.data);
    if (version == kBiff5Version)
        throwBiff5(m_name);
    // The version is printed as four hex digits; hex has room for those and the terminator.
    if (version != kBiff8Version) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%04X", unsigned(version));
        throw FileError(m_name + ": unknown Excel file version (BIFF version 0x" + hex + ")");
    }
    if (le16(rec.data + 2) != kBofGlobals)
        throwCorrupt(m_name, rec.offset);

    for (;;) {
        if (!m_stream.next(rec))
            throw FileError(m_name + ": the file is truncated (the workbook globals have no end)");
        switch (rec.id) {
        case kEof:
            return;
        case kFilePass:
            // throwEncrypted never returns, so this case does not fall through into DATEMODE.
            throwEncrypted(m_name);
        case kDateMode:
            need(rec, 2);
            m_book->setDate1904(le16(rec.data) != 0);
            break;
        case kWindow1:
            // The first WINDOW1 is the workbook window; its active tab is the active sheet.
            if (!m_haveWindow1 && rec.size >= 12) {
                m_activeTab = le16(rec.data + 10);
                m_haveWindow1 = true;
            }
            break;
        case kFont: {
            need(rec, 16);
            FontRecord f;
            // Font height is stored in twentieths of a point, so 200 becomes 10.0; a weight of 600
            // or more counts as bold.
            f.size = le16(rec.data) / 20.0;
            const std::uint16_t grbit = le16(rec.data + 2);
            f.italic = (grbit & 0x02) != 0;
            f.strike = (grbit & 0x08) != 0;
            f.color = le16(rec.data + 4);
            f.bold = le16(rec.data + 6) >= 600;
            switch (rec.data[10]) {
            case 0x01: f.underline = Underline::Single; break;
            case 0x02: f.underline = Underline::Double; break;
            case 0x21: f.underline = Underline::SingleAccounting; break;
            case 0x22: f.underline = Underline::DoubleAccounting; break;
            default: break;
            }
            // The name is read through m_cont, starting 14 bytes into the record, after the fixed
            // fields read above.
            m_cont.load(rec, m_stream);
            m_cont.skip(14);
            m_cont.readShortString(f.name);
            m_styles.addFont(std::move(f));
            break;
        }
        case kFormat: {
            need(rec, 5);
            m_cont.load(rec, m_stream);
            // The record is at least 5 bytes: a 2-byte format index followed by the format string.
            const std::uint16_t id = m_cont.u16();
            std::string code;
            m_cont.readRichString(code);
            m_styles.addFormat(id, std::move(code));
            break;
        }
        case kXf:
            if (!m_styles.addXf(rec.data, rec.size))
                corrupt(rec);
            break;
        case kPalette:
            if (!m_styles.setPalette(rec.data, rec.size))
                corrupt(rec);
            break;
        case kBoundSheet: {
            need(rec, 8);
            SheetEntry e;
            // The substream's offset in the workbook stream; for a worksheet it must lie inside
            // the stream, and read() checks further that sheets do not overlap.
            e.offset = le32(rec.data);
            // Type 0 is a worksheet (or dialog sheet); charts, macro sheets and VB modules are
            // not tables.
            e.worksheet = rec.data[5] == 0;
            m_cont.load(rec, m_stream);
            m_cont.skip(6);
            m_cont.readShortString(e.name);
            if (e.worksheet && e.offset >= m_stream.size())
                corrupt(rec);
            m_sheets.push_back(std::move(e));
            break;
        }
        case kSst:
            readSst(rec);
            break;
        default:
            break;
        }
    }
}

void Biff8Reader::readSst(const Record& rec)
{
    need(rec, 8);
    m_cont.load(rec, m_stream);
    // Both counts are read through m_cont because the string table is read through it as well;
    // only the unique count is used.
    m_cont.u32(); // total references, unused
    const std::uint32_t unique = m_cont.u32();
    // The count is only a claim: every string takes at least three bytes, so the stream bounds
    // what is reserved.
    m_sst.reserve(std::min<std::size_t>(unique, m_stream.size() / 3));
    StringPool& pool = m_book->strings();
    for (std::uint32_t i = 0; i < unique; ++i) {
        if (m_cont.atEnd())
            break; // fewer strings than claimed; a cell naming a missing one is refused later
        m_text.clear();
        m_cont.readRichString(m_text);
        m_sst.push_back(pool.intern(m_text));
    }
}

StyleId Biff8Reader::style(std::uint16_t xf)
{
    // An XF index beyond the table falls back to style 0 rather than failing the cell.
    if (xf >= m_xfStyles.size())
        return 0;
    StyleId& s = m_xfStyles[xf];
    // Interns the cell style on first use, so only XFs that cells actually use enter the
    // workbook's style table, and each is interned once.
    if (s == StyleId(kNoStyle))
        s = m_book->styles().intern(m_styles.cellStyle(xf));
    return s;
}

void Biff8Reader::readSheet(const SheetEntry& entry, std::size_t tab)
{
    Sheet& sheet = m_book->addSheet(entry.name);
    // Excel's defaults for a sheet without DEFCOLWIDTH / DEFAULTROWHEIGHT.
    sheet.setDefaultRowHeight(12.75);
    std::optional<double> standardWidth;
    std::optional<double> defColWidth;

    m_stream.seek(entry.offset);
    Record rec;
    // read() has already checked this BOF, so the result is not tested again.
    m_stream.next(rec); // the BOF, checked before
    m_pending.active = false;
    int depth = 0; // inside an embedded substream (a chart on the sheet)
    for (;;) {
        if (!m_stream.next(rec))
            throwTruncated(entry.name);
        // Shared formula, array and table records may come between a FORMULA and its STRING, so
        // they keep the wait open; any other record ends it, and the cell becomes an empty text.
        if (m_pending.active && rec.id != kString && rec.id != kShrFmla && rec.id != kArray
            && rec.id != kTable)
            finishPendingString(sheet, nullptr);
        // Records inside an embedded substream are skipped until its EOF brings the depth back to
        // zero; they never reach the switch below.
        if (rec.id == kBof) {
            ++depth;
            continue;
        }
        if (depth > 0) {
            if (rec.id == kEof)
                --depth;
            continue;
        }
        switch (rec.id) {
        case kEof:
            // STANDARDWIDTH wins over DEFCOLWIDTH when both are present; with neither, the sheet
            // keeps its own default width.
            if (standardWidth)
                sheet.setDefaultColumnWidth(*standardWidth);
            else if (defColWidth)
                sheet.setDefaultColumnWidth(*defColWidth);
            return;
        case kNumber:
            need(rec, 14);
            // NUMBER layout: row, column, XF, then an 8-byte little-endian double at offset 6, 14
            // bytes in all.
            sheet.setCell(le16(rec.data),
                          Cell::makeNumber(column(rec, le16(rec.data + 2)), leDouble(rec.data + 6),
                                           style(le16(rec.data + 4))));
            break;
        case kRk:
            need(rec, 10);
            sheet.setCell(le16(rec.data),
                          Cell::makeNumber(column(rec, le16(rec.data + 2)),
                                           rkValue(le32(rec.data + 6)), style(le16(rec.data + 4))));
            break;
        case kMulRk: {
            const MultiCells m = multiCells(rec, 6);
            for (std::size_t i = 0; i < m.count; ++i) {
                // Each item is an XF (2 bytes) followed by an RK value (4 bytes), starting after
                // the row and first-column fields.
                const std::uint8_t* p = rec.data + 4 + 6 * i;
                sheet.setCell(m.row, Cell::makeNumber(ColIndex(m.first + i), rkValue(le32(p + 2)),
                                                      style(le16(p))));
            }
            break;
        }
        case kLabelSst: {
            need(rec, 10);
            const std::uint32_t index = le32(rec.data + 6);
            // An index past the strings actually read is damage; this is also where a string table
            // shorter than its claimed count is caught.
            if (index >= m_sst.size())
                corrupt(rec);
            sheet.setCell(le16(rec.data), Cell::makeText(column(rec, le16(rec.data + 2)),
                                                         m_sst[index], style(le16(rec.data + 4))));
            break;
        }
        case kLabel:
        case kRString: {
            need(rec, 9);
            const RowIndex row = le16(rec.data);
            const ColIndex col = column(rec, le16(rec.data + 2));
            const StyleId st = style(le16(rec.data + 4));
            m_cont.load(rec, m_stream);
            m_cont.skip(6);
            m_text.clear();
            m_cont.readRichString(m_text);
            sheet.setCell(row, Cell::makeText(col, m_book->strings().intern(m_text), st));
            break;
        }
        case kBoolErr: {
            need(rec, 8);
            const RowIndex row = le16(rec.data);
            const ColIndex col = column(rec, le16(rec.data + 2));
            const StyleId st = style(le16(rec.data + 4));
            // Byte 7 chooses between an error and a boolean; byte 6 holds the error code or the
            // boolean value.
            if (rec.data[7])
                sheet.setCell(row, Cell::makeError(col, errorCode(rec.data[6]), st));
            else
                sheet.setCell(row, Cell::makeBoolean(col, rec.data[6] != 0, st));
            break;
        }
        case kBlank:
            need(rec, 6);
            sheet.setCell(le16(rec.data),
                          Cell::makeEmpty(column(rec, le16(rec.data + 2)), style(le16(rec.data + 4))));
            break;
        case kMulBlank: {
            const MultiCells m = multiCells(rec, 2);
            for (std::size_t i = 0; i < m.count; ++i)
                sheet.setCell(m.row, Cell::makeEmpty(ColIndex(m.first + i), style(le16(rec.data + 4 + 2 * i))));
            break;
        }
        case kFormula:
            readFormula(sheet, rec);
            break;
        case kString:
            // A STRING record with no formula waiting for it is ignored.
            if (m_pending.active)
                finishPendingString(sheet, &rec);
            break;
        case kRow:
            readRow(sheet, rec);
            break;
        case kColInfo:
            readColInfo(sheet, rec);
            break;
        case kDefColWidth:
            need(rec, 2);
            // DEFCOLWIDTH counts characters without the cell padding that Excel adds; its usual
            // 8 is the 8.43 that Excel shows as the default width.
            defColWidth = le16(rec.data) + 0.43;
            break;
        case kStandardWidth:
            need(rec, 2);
            // STANDARDWIDTH is in 1/256 of a character, so 2304 becomes 9.0.
            standardWidth = le16(rec.data) / 256.0;
            break;
        case kDefaultRowHeight:
            need(rec, 4);
            // The height is in twentieths of a point, so 255 gives 12.75; zero and values with the
            // top bit set are ignored.
            if (const std::uint16_t h = le16(rec.data + 2); h > 0 && h < 0x8000)
                sheet.setDefaultRowHeight(h / 20.0);
            break;
        case kMergedCells:
            readMerges(sheet, rec);
            break;
        case kWindow2:
            // Without a workbook window, the sheet shown on top is the active one.
            if (!m_haveWindow1 && rec.size >= 2 && (le16(rec.data) & 0x0400))
                m_activeTab = tab;
            break;
        default:
            break;
        }
    }
}

void Biff8Reader::readRow(Sheet& sheet, const Record& rec)
{
    need(rec, 16);
    const RowIndex row = le16(rec.data);
    const std::uint16_t height = le16(rec.data + 6);
    const std::uint32_t options = le32(rec.data + 12);
    // The low 15 bits are the height in twentieths of a point; bit 15 marks a row left at the
    // default height.
    const double points = (height & 0x7FFF) / 20.0;
    const bool custom = (options & 0x40) != 0;
    const bool defaultHeight = (height & 0x8000) != 0;
    // A row Excel grew to fit a larger font stores that height without the custom flag; it is
    // still the height the row is shown with.
    if (custom || (!defaultHeight && points > 0 && points != sheet.defaultRowHeight()))
        sheet.setRowHeight(row, points);
    // Row options bit 0x20 hides the row; hidden rows are marked separately from their height.
    if (options & 0x20)
        sheet.rowForWrite(row).hidden = true;
}

void Biff8Reader::readColInfo(Sheet& sheet, const Record& rec)
{
    need(rec, 10);
    const std::uint16_t first = le16(rec.data);
    // Excel writes 256 as the last column of a range that runs to the sheet's edge.
    const std::uint16_t last = std::min<std::uint16_t>(le16(rec.data + 2), kBiff8Cols - 1);
    // The width is in 1/256 of a character, so 2340 becomes about 9.14.
    const double width = le16(rec.data + 4) / 256.0;
    const std::uint16_t xf = le16(rec.data + 6);
    const bool hidden = (le16(rec.data + 8) & 0x0001) != 0;
    if (first > last)
        return;
    // XF 15 is treated as no column style, so those columns get no style entry.
    const StyleId st = xf == 15 ? 0 : style(xf);
    for (ColIndex c = first; c <= last; ++c) {
        // The model has no hidden columns; a hidden column is one of no width.
        sheet.setColumnWidth(c, hidden ? 0.0 : width);
        if (st != 0)
            sheet.setColumnStyle(c, st);
    }
}

void Biff8Reader::readMerges(Sheet& sheet, const Record& rec)
{
    need(rec, 2);
    const std::size_t count = le16(rec.data);
    // The record is a 2-byte count followed by 8 bytes per range; for example, 3 ranges need 26
    // bytes, and a count larger than the record can hold is damage.
    if (2 + 8 * count > rec.size)
        corrupt(rec);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = rec.data + 2 + 8 * i;
        Range r;
        r.firstRow = le16(p);
        r.lastRow = le16(p + 2);
        r.firstCol = column(rec, le16(p + 4));
        r.lastCol = column(rec, le16(p + 6));
        // Reversed ranges are refused rather than swapped.
        if (r.firstRow > r.lastRow || r.firstCol > r.lastCol)
            corrupt(rec);
        sheet.addMerge(r);
    }
}

void Biff8Reader::readFormula(Sheet& sheet, const Record& rec)
{
    need(rec, 14);
    const RowIndex row = le16(rec.data);
    const ColIndex col = column(rec, le16(rec.data + 2));
    const StyleId st = style(le16(rec.data + 4));
    const std::uint8_t* result = rec.data + 6;
    Cell cell;
    // The 8-byte result field is a double unless its last two bytes are 0xFFFF; in that case byte
    // 0 gives the kind of result and byte 2 its value.
    if (le16(result + 6) != 0xFFFF) {
        cell = Cell::makeNumber(col, leDouble(result), st);
    } else {
        switch (result[0]) {
        case 0: // text: the STRING record that follows holds it
            m_pending = {true, row, col, st};
            return;
        case 1: cell = Cell::makeBoolean(col, result[2] != 0, st); break;
        case 2: cell = Cell::makeError(col, errorCode(result[2]), st); break;
        // String id 0 stands for the empty text here and in finishPendingString.
        case 3: cell = Cell::makeText(col, 0, st); break; // the empty text
        default: corrupt(rec);
        }
    }
    cell.formula = true;
    sheet.setCell(row, cell);
}

void Biff8Reader::finishPendingString(Sheet& sheet, const Record* stringRecord)
{
    StringId id = 0;
    // Without its STRING record the result is unknown; the cell is kept as an empty text.
    if (stringRecord) {
        // A STRING record must hold at least a 2-byte length and a flags byte before the text is
        // read.
        need(*stringRecord, 3);
        m_cont.load(*stringRecord, m_stream);
        m_text.clear();
        m_cont.readRichString(m_text);
        id = m_book->strings().intern(m_text);
    }
    Cell cell = Cell::makeText(m_pending.col, id, m_pending.style);
    cell.formula = true;
    sheet.setCell(m_pending.row, cell);
    // Cleared after the cell is stored, so the same formula cannot be finished twice.
    m_pending.active = false;
}

} // namespace

std::unique_ptr<Workbook> readBiff8(const void* data, std::size_t size, const std::string& name)
{
    // Runs once per process, since a function-local static is initialised only on first use; it
    // sets up libgsf and silences its critical and warning logs for the two domains.
    static const bool gsfReady = [] {
        gsf_init();
        // A damaged file makes libgsf log assertion failures on stderr; the damage is reported
        // to the caller as a FileError instead.
        for (const char* domain : {"libgsf", "libgsf:msole"})
            g_log_set_handler(domain, GLogLevelFlags(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING),
                              [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
        return true;
    }();
    (void)gsfReady;

    // FALSE tells libgsf not to free the buffer, so `data` must stay valid while input and ole are
    // alive; the stream is copied into `bytes` before parsing begins.
    GPtr<GsfInput> input(gsf_input_memory_new(static_cast<const guint8*>(data), gsf_off_t(size),
                                              FALSE));
    if (!input)
        throw FileError(name + ": cannot be read (out of memory)");
    GError* err = nullptr;
    GPtr<GsfInfile> ole(gsf_infile_msole_new(input.get(), &err));
    if (!ole) {
        // Only the fact of failure is reported; the GError's text is freed without being used.
        if (err)
            g_error_free(err);
        throw FileError(name + ": the file is damaged (not a readable Excel 97-2003 compound "
                               "document)");
    }
    Streams streams = findStreams(ole.get());
    // Encryption is checked before the Excel 5.0 case, so a file holding both kinds of stream is
    // reported as encrypted.
    if (!streams.workbook) {
        if (streams.encrypted)
            throwEncrypted(name);
        if (streams.book)
            throwBiff5(name);
        throw FileError(name + ": not an Excel workbook (the compound document holds no "
                               "workbook stream)");
    }
    // `size` bounds the stream, because no stream can be larger than the compound file it lives
    // in.
    const std::vector<std::uint8_t> bytes = readStream(streams.workbook.get(), size, name);
    Biff8Reader reader(bytes.data(), bytes.size(), name);
    return reader.read();
}

} // namespace ss
