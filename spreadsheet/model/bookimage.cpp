// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/model/bookimage.h"

#include "spreadsheet/model/workbook.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

namespace ss {

namespace {

// "QLVBOOK" and a version byte; an image of another layout is refused, not guessed at.
constexpr char kMagic[8] = {'Q', 'L', 'V', 'B', 'O', 'O', 'K', 1};
// The writer stores this value in the machine's own byte order, so a reader on a machine of the
// other byte order sees 0x04030201 and refuses the image.
constexpr std::uint32_t kByteOrder = 0x01020304;
constexpr std::size_t kCellBytes = 16;

// Collects output in memory and hands it to the file in blocks of about kChunk bytes. Call finish
// for the image to be complete and for write errors to be thrown; the destructor only closes the
// file and reports nothing.
class Writer {
public:
    explicit Writer(const std::string& path)
        : m_path(path)
        , m_file(std::fopen(path.c_str(), "wb"))
    {
        if (!m_file)
            throw FileError(path + ": cannot be written");
        // The extra 4096 bytes give room for the write that crosses kChunk, so the buffer usually
        // does not reallocate before it is drained.
        m_buffer.reserve(kChunk + 4096);
    }
    // After finish, m_file is null, so the file is closed once. When an exception leaves the
    // writer unfinished, this close is the only one, and its errors are dropped.
    ~Writer()
    {
        if (m_file)
            std::fclose(m_file);
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void bytes(const void* data, std::size_t size)
    {
        const auto* p = static_cast<const char*>(data);
        m_buffer.insert(m_buffer.end(), p, p + size);
        // Any write that takes the buffer to kChunk or past it drains the buffer at once, so the
        // buffer holds less than kChunk bytes plus one write.
        if (m_buffer.size() >= kChunk)
            drain();
    }
    template <typename T>
    void value(T v)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        // Values go out as their in-memory bytes, in the machine's byte order, which is why the
        // header carries kByteOrder.
        bytes(&v, sizeof v);
    }
    // Booleans take one byte, 0 or 1, which are the only values Reader::flag accepts.
    void u8(bool v) { value<std::uint8_t>(v ? 1 : 0); }
    void text(std::string_view s)
    {
        // A text is a 32-bit length followed by its bytes, with no terminator.
        value<std::uint32_t>(std::uint32_t(s.size()));
        bytes(s.data(), s.size());
    }
    void finish()
    {
        drain();
        // fflush and ferror catch errors that stayed in the C library's buffer after fwrite.
        // fclose is checked as well, because it can still fail while writing out the last data.
        const bool ok = std::fflush(m_file) == 0 && !std::ferror(m_file);
        const bool closed = std::fclose(m_file) == 0;
        // Cleared before the possible throw so that the destructor does not close the file a
        // second time.
        m_file = nullptr;
        if (!ok || !closed)
            throw FileError(m_path + ": cannot be written (disk full?)");
    }

private:
    static constexpr std::size_t kChunk = std::size_t(1) << 20;
    void drain()
    {
        if (!m_buffer.empty() && std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_file) != m_buffer.size())
            throw FileError(m_path + ": cannot be written (disk full?)");
        m_buffer.clear();
    }

    std::string m_path;
    std::FILE* m_file;
    std::vector<char> m_buffer;
};

// Holds the whole image in memory with a read position. Every read goes through take, which
// refuses to pass the end. Each failure throws through damaged, and the message names the position
// that was reached.
class Reader {
public:
    Reader(const std::string& path, std::vector<char> data)
        : m_path(path)
        , m_data(std::move(data))
    {
    }

    [[noreturn]] void damaged(const std::string& what) const
    {
        throw FileError(m_path + ": damaged workbook image (" + what + " at byte " + std::to_string(m_pos) + ")");
    }
    const char* take(std::size_t size)
    {
        // This compares against the bytes left rather than computing m_pos + size, so a huge size
        // cannot overflow the sum. m_pos never exceeds m_data.size().
        if (size > m_data.size() - m_pos)
            damaged("cut short");
        const char* p = m_data.data() + m_pos;
        m_pos += size;
        return p;
    }
    template <typename T>
    T value()
    {
        T v;
        // memcpy is used because the position carries no alignment for T.
        std::memcpy(&v, take(sizeof v), sizeof v);
        return v;
    }
    bool flag()
    {
        const auto v = value<std::uint8_t>();
        // Only 0 and 1 are accepted, the two values Writer::u8 writes.
        if (v > 1)
            damaged("flag");
        return v == 1;
    }
    double real()
    {
        const auto v = value<double>();
        // Any stored double that is NaN or infinite makes the image count as damaged.
        if (!std::isfinite(v))
            damaged("number");
        return v;
    }
    std::string_view text()
    {
        const auto size = value<std::uint32_t>();
        // The view points into the reader's buffer and stays valid only while the reader lives.
        return {take(size), size};
    }
    // A count of items of at least `minBytes` each: never more than the bytes that are left.
    std::size_t count(std::size_t minBytes)
    {
        const auto n = value<std::uint64_t>();
        // Dividing, rather than multiplying n by minBytes, cannot overflow. For example, with 100
        // bytes left and minBytes 18, any count above 5 is refused. So a damaged count cannot make
        // a caller allocate or loop far beyond the data.
        if (n > (m_data.size() - m_pos) / std::max<std::size_t>(minBytes, 1))
            damaged("count");
        return std::size_t(n);
    }
    template <typename E>
    E enumeration(E last)
    {
        const auto v = value<std::uint8_t>();
        // A byte above the given last enumerator is refused; values from 0 to last are converted
        // unchanged.
        if (v > std::uint8_t(last))
            damaged("enumeration");
        return E(v);
    }
    bool atEnd() const { return m_pos == m_data.size(); }

private:
    std::string m_path;
    std::vector<char> m_data;
    std::size_t m_pos = 0;
};

void writeBorder(Writer& w, const BorderLine& b)
{
    w.value<std::uint8_t>(std::uint8_t(b.style));
    w.value<std::uint32_t>(b.color);
}

BorderLine readBorder(Reader& r)
{
    BorderLine b;
    // SlantDashDot, passed as the highest border style, bounds the accepted byte.
    b.style = r.enumeration(BorderStyle::SlantDashDot);
    b.color = r.value<std::uint32_t>();
    return b;
}

// Nothing in the image names the fields, so this order must match readStyle field for field.
void writeStyle(Writer& w, const CellStyle& s)
{
    w.text(s.font.name);
    w.value<double>(s.font.size);
    w.u8(s.font.bold);
    w.u8(s.font.italic);
    w.u8(s.font.strike);
    w.value<std::uint8_t>(std::uint8_t(s.font.underline));
    w.value<std::uint32_t>(s.font.color);
    w.value<std::uint8_t>(std::uint8_t(s.fill.pattern));
    w.value<std::uint32_t>(s.fill.fgColor);
    w.value<std::uint32_t>(s.fill.bgColor);
    // The borders go left, right, top, bottom, the same order readStyle uses.
    for (const BorderLine* b : {&s.borders.left, &s.borders.right, &s.borders.top, &s.borders.bottom})
        writeBorder(w, *b);
    w.value<std::uint8_t>(std::uint8_t(s.alignment.horizontal));
    w.value<std::uint8_t>(std::uint8_t(s.alignment.vertical));
    w.u8(s.alignment.wrap);
    w.value<std::uint8_t>(s.alignment.indent);
    w.text(s.numberFormat);
}

CellStyle readStyle(Reader& r)
{
    CellStyle s;
    s.font.name = std::string(r.text());
    s.font.size = r.real();
    s.font.bold = r.flag();
    s.font.italic = r.flag();
    s.font.strike = r.flag();
    s.font.underline = r.enumeration(Underline::DoubleAccounting);
    s.font.color = r.value<std::uint32_t>();
    s.fill.pattern = r.enumeration(FillPattern::Gray0625);
    s.fill.fgColor = r.value<std::uint32_t>();
    s.fill.bgColor = r.value<std::uint32_t>();
    for (BorderLine* b : {&s.borders.left, &s.borders.right, &s.borders.top, &s.borders.bottom})
        *b = readBorder(r);
    s.alignment.horizontal = r.enumeration(HAlign::Distributed);
    s.alignment.vertical = r.enumeration(VAlign::Distributed);
    s.alignment.wrap = r.flag();
    s.alignment.indent = r.value<std::uint8_t>();
    s.numberFormat = std::string(r.text());
    return s;
}

// A cell as 16 bytes: the value (8), the style (4), the column (2), the type and the formula mark.
void encodeCell(const Cell& c, char* out)
{
    // Zeroing first leaves the unused value bytes of text, boolean, error and empty cells at zero,
    // so equal cells give equal bytes.
    std::memset(out, 0, kCellBytes);
    switch (c.type) {
    case CellType::Number: std::memcpy(out, &c.number, 8); break;
    // Only the first four value bytes hold the text's id. readBookImage reads them back as a
    // 32-bit index into the pool written ahead of the sheets.
    case CellType::Text: std::memcpy(out, &c.text, 4); break;
    case CellType::Boolean: out[0] = c.boolean ? 1 : 0; break;
    case CellType::Error: out[0] = char(c.error); break;
    case CellType::Empty: break;
    }
    std::memcpy(out + 8, &c.style, 4);
    std::memcpy(out + 12, &c.col, 2);
    out[14] = char(c.type);
    out[15] = c.formula ? 1 : 0;
}

} // namespace

// The image is written as a header (magic, byte order, date system, active sheet), then the string
// pool, the style table and each sheet in turn. readBookImage reads the same sequence back.
void writeBookImage(const Workbook& book, const std::string& path)
{
    Writer w(path);
    w.bytes(kMagic, sizeof kMagic);
    w.value<std::uint32_t>(kByteOrder);
    w.u8(book.date1904());
    // The active sheet index is written even when there are no sheets; the reader then ignores it.
    w.value<std::uint64_t>(book.activeSheet());

    const StringPool& strings = book.strings();
    w.value<std::uint64_t>(strings.size());
    // Id 0 of the pool is never written, but the count includes it. The reader therefore knows the
    // stored ids run from 0 to size - 1, and it maps 0 to 0.
    for (StringId id = 1; id < strings.size(); ++id)
        w.text(strings.at(id));

    const StyleTable& styles = book.styles();
    w.value<std::uint64_t>(styles.size());
    // Every style from id 0 on is written; the reader makes style 0 the table's default.
    for (StyleId id = 0; id < styles.size(); ++id)
        writeStyle(w, styles.at(id));

    w.value<std::uint64_t>(book.sheetCount());
    // One buffer is reused for every row, so it reallocates only when a row has more cells than
    // any row before it.
    std::vector<char> cells;
    for (std::size_t i = 0; i < book.sheetCount(); ++i) {
        const Sheet& sheet = book.sheet(i);
        w.text(sheet.name());
        w.value<double>(sheet.defaultRowHeight());
        w.value<double>(sheet.defaultColumnWidth());
        w.value<std::uint64_t>(sheet.columnWidths().size());
        for (const auto& [col, width] : sheet.columnWidths()) {
            w.value<std::uint32_t>(col);
            w.value<double>(width);
        }
        w.value<std::uint64_t>(sheet.columnStyles().size());
        for (const auto& [col, style] : sheet.columnStyles()) {
            w.value<std::uint32_t>(col);
            w.value<std::uint32_t>(style);
        }
        w.value<std::uint64_t>(sheet.merges().size());
        for (const Range& m : sheet.merges()) {
            w.value<std::uint32_t>(m.firstRow);
            w.value<std::uint32_t>(m.firstCol);
            w.value<std::uint32_t>(m.lastRow);
            w.value<std::uint32_t>(m.lastCol);
        }
        const PrintSetup& print = sheet.printSetup();
        w.u8(print.landscape);
        w.value<std::int32_t>(print.paperSize);
        w.u8(print.fitToWidth);
        for (double m : {print.marginLeft, print.marginRight, print.marginTop, print.marginBottom})
            w.value<double>(m);
        w.value<std::uint64_t>(print.rowBreaks.size());
        for (RowIndex r : print.rowBreaks)
            w.value<std::uint32_t>(r);

        w.value<std::uint64_t>(sheet.rows().size());
        for (const Row& row : sheet.rows()) {
            w.value<std::uint32_t>(row.index);
            w.value<double>(row.height);
            w.u8(row.customHeight);
            w.u8(row.hidden);
            // The count is 32 bits, and the cells follow as one block of kCellBytes each: a row of
            // 3 cells adds 48 bytes.
            w.value<std::uint32_t>(std::uint32_t(row.cells.size()));
            cells.resize(row.cells.size() * kCellBytes);
            for (std::size_t c = 0; c < row.cells.size(); ++c)
                encodeCell(row.cells[c], cells.data() + c * kCellBytes);
            w.bytes(cells.data(), cells.size());
        }
    }
    // Until this call, up to a chunk of data can still be sitting in the buffer.
    w.finish();
}

bool isBookImage(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    char head[sizeof kMagic];
    // Only the 8 magic bytes are compared, version byte included. The byte order and everything
    // after it are checked by readBookImage.
    const bool same = std::fread(head, 1, sizeof head, f) == sizeof head && std::memcmp(head, kMagic, sizeof head) == 0;
    std::fclose(f);
    return same;
}

std::unique_ptr<Workbook> readBookImage(const std::string& path)
{
    std::vector<char> data;
    {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        if (!f)
            throw FileError(path + ": file not found or not readable");
        // The whole file is read into memory at once. Its size comes from seeking to the end, and
        // a negative ftell means the size could not be learned.
        std::fseek(f, 0, SEEK_END);
        const long size = std::ftell(f);
        std::fseek(f, 0, SEEK_SET);
        if (size < 0) {
            std::fclose(f);
            throw FileError(path + ": cannot be read");
        }
        data.resize(std::size_t(size));
        const bool ok = std::fread(data.data(), 1, data.size(), f) == data.size();
        std::fclose(f);
        if (!ok)
            throw FileError(path + ": cannot be read");
    }
    Reader r(path, std::move(data));
    // A file shorter than the 8 magic bytes fails inside take, as damaged and "cut short", before
    // this message can be reached.
    if (std::memcmp(r.take(sizeof kMagic), kMagic, sizeof kMagic) != 0 || r.value<std::uint32_t>() != kByteOrder)
        throw FileError(path + ": not a workbook image of this version");

    auto book = std::make_unique<Workbook>();
    book->setDate1904(r.flag());
    // Kept until every sheet is read, since it can only be checked against their count.
    const auto active = r.value<std::uint64_t>();

    // The pool and the table join equal entries; ids are mapped rather than assumed.
    const std::size_t stringCount = r.count(4);
    // The count must include id 0, so zero is refused. With a count of 1, no text follows.
    if (stringCount == 0)
        r.damaged("text table");
    std::vector<StringId> stringIds(stringCount, 0);
    // Each stored id maps to whatever intern returns here. Equal texts share one id, so stringIds
    // may hold the same id more than once.
    for (std::size_t id = 1; id < stringCount; ++id)
        stringIds[id] = book->strings().intern(r.text());

    const std::size_t styleCount = r.count(8);
    if (styleCount == 0)
        r.damaged("style table");
    std::vector<StyleId> styleIds(styleCount, 0);
    // Stored style 0 becomes the default and keeps id 0, because styleIds[0] stays 0. The other
    // styles are interned and may fold onto an earlier id.
    book->styles().setDefault(readStyle(r));
    for (std::size_t id = 1; id < styleCount; ++id)
        styleIds[id] = book->styles().intern(readStyle(r));
    // Maps a stored style index to the book's id, and refuses any index beyond the stored table.
    auto style = [&](std::uint32_t id) {
        if (id >= styleCount)
            r.damaged("style index");
        return styleIds[id];
    };

    const std::size_t sheetCount = r.count(8);
    for (std::size_t i = 0; i < sheetCount; ++i) {
        // A sheet is read in the order writeBookImage wrote it: name, defaults, widths, column
        // styles, merges, print setup, rows.
        Sheet& sheet = book->addSheet(std::string(r.text()));
        sheet.setDefaultRowHeight(r.real());
        sheet.setDefaultColumnWidth(r.real());
        try {
            // Each entry takes at least 12 bytes: a 4-byte column and an 8-byte width.
            for (std::size_t n = r.count(12); n > 0; --n) {
                const auto col = r.value<std::uint32_t>();
                sheet.setColumnWidth(col, r.real());
            }
            for (std::size_t n = r.count(8); n > 0; --n) {
                const auto col = r.value<std::uint32_t>();
                sheet.setColumnStyle(col, style(r.value<std::uint32_t>()));
            }
            // Each merge takes 16 bytes: four 32-bit bounds.
            for (std::size_t n = r.count(16); n > 0; --n) {
                Range m;
                m.firstRow = r.value<std::uint32_t>();
                m.firstCol = r.value<std::uint32_t>();
                m.lastRow = r.value<std::uint32_t>();
                m.lastCol = r.value<std::uint32_t>();
                // A merge must run forward in both directions and lie below kMaxRows and kMaxCols.
                if (m.firstRow > m.lastRow || m.firstCol > m.lastCol || m.lastRow >= kMaxRows || m.lastCol >= kMaxCols)
                    r.damaged("merged range");
                sheet.addMerge(m);
            }
        } catch (const AddressError&) {
            r.damaged("column");
        }
        PrintSetup& print = sheet.printSetup();
        print.landscape = r.flag();
        print.paperSize = r.value<std::int32_t>();
        print.fitToWidth = r.flag();
        for (double* m : {&print.marginLeft, &print.marginRight, &print.marginTop, &print.marginBottom})
            *m = r.real();
        // Row breaks take 4 bytes each and are stored as read, with no range check.
        for (std::size_t n = r.count(4); n > 0; --n)
            print.rowBreaks.push_back(r.value<std::uint32_t>());

        // 18 bytes is a row's fixed part: index 4, height 8, two flags 2, cell count 4. So a short
        // file cannot make this vector larger than its data allows.
        std::vector<Row> rows(r.count(18));
        for (Row& row : rows) {
            row.index = r.value<std::uint32_t>();
            row.height = r.real();
            row.customHeight = r.flag();
            row.hidden = r.flag();
            const auto cellCount = r.value<std::uint32_t>();
            // The row's whole cell block is taken at once, so one bounds check covers every cell
            // in it.
            const char* bytes = r.take(std::size_t(cellCount) * kCellBytes);
            row.cells.resize(cellCount);
            for (std::uint32_t c = 0; c < cellCount; ++c) {
                const char* in = bytes + std::size_t(c) * kCellBytes;
                std::uint32_t styleId;
                std::uint16_t col;
                std::memcpy(&styleId, in + 8, 4);
                std::memcpy(&col, in + 12, 2);
                const auto type = std::uint8_t(in[14]);
                const auto formula = std::uint8_t(in[15]);
                // The column and the formula mark are checked for every cell here; the type byte
                // is checked by the switch below.
                if (col >= kMaxCols || formula > 1)
                    r.damaged("cell");
                Cell& cell = row.cells[c];
                switch (type) {
                // style(styleId) throws for an index beyond the stored style table.
                case std::uint8_t(CellType::Empty): cell = Cell::makeEmpty(col, style(styleId)); break;
                case std::uint8_t(CellType::Number): {
                    double v;
                    std::memcpy(&v, in, 8);
                    cell = Cell::makeNumber(col, v, style(styleId));
                    break;
                }
                case std::uint8_t(CellType::Text): {
                    std::uint32_t id;
                    std::memcpy(&id, in, 4);
                    // The index is checked against the stored pool count, which includes id 0
                    // (mapped to 0).
                    if (id >= stringCount)
                        r.damaged("text index");
                    cell = Cell::makeText(col, stringIds[id], style(styleId));
                    break;
                }
                case std::uint8_t(CellType::Boolean):
                    if (std::uint8_t(in[0]) > 1)
                        r.damaged("cell");
                    cell = Cell::makeBoolean(col, in[0] == 1, style(styleId));
                    break;
                case std::uint8_t(CellType::Error):
                    if (std::uint8_t(in[0]) >= kErrorCodeCount)
                        r.damaged("cell");
                    cell = Cell::makeError(col, ErrorCode(in[0]), style(styleId));
                    break;
                default:
                    r.damaged("cell type");
                }
                // The formula mark is set after the cell is built, since none of the make
                // functions used here takes it.
                cell.formula = formula == 1;
            }
        }
        try {
            // An AddressError from adoptRows is reported as a damaged image, naming the position
            // after the sheet's rows.
            sheet.adoptRows(std::move(rows));
        } catch (const AddressError&) {
            r.damaged("row");
        }
    }
    // Bytes left after the last sheet mean this is not an image that writeBookImage wrote, so it
    // is refused.
    if (!r.atEnd())
        r.damaged("trailing data");
    // With no sheets, the stored active index is neither checked nor used.
    if (sheetCount > 0) {
        if (active >= sheetCount)
            r.damaged("active sheet");
        book->setActiveSheet(std::size_t(active));
    }
    return book;
}

} // namespace ss
