// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/export/xlsxwriter.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ss {

namespace {

// Days between the 1904 and the 1900 date systems.
constexpr double k1904Offset = 1462;
// What Excel stores for a column of standard width; the reader takes it, without customWidth,
// for no width of the column's own.
constexpr double kStandardFileWidth = 9.140625;
// The longest text an .xlsx cell holds, in bytes as libxlsxwriter counts them.
constexpr std::size_t kMaxCellText = 32767;

lxw_color_t lxwColor(Color c)
{
    // libxlsxwriter reads 0 as "not set"; black has its own value.
    const lxw_color_t rgbValue = c & 0xFFFFFFu;
    return rgbValue ? rgbValue : lxw_color_t(LXW_COLOR_BLACK);
}

std::uint8_t lxwBorder(BorderStyle b)
{
    // The model lists border styles in the order xlsx and libxlsxwriter number them.
    return std::uint8_t(b);
}

std::uint8_t lxwUnderline(Underline u)
{
    switch (u) {
    case Underline::None: return LXW_UNDERLINE_NONE;
    case Underline::Single: return LXW_UNDERLINE_SINGLE;
    case Underline::Double: return LXW_UNDERLINE_DOUBLE;
    case Underline::SingleAccounting: return LXW_UNDERLINE_SINGLE_ACCOUNTING;
    case Underline::DoubleAccounting: return LXW_UNDERLINE_DOUBLE_ACCOUNTING;
    }
    return LXW_UNDERLINE_NONE;
}

std::uint8_t lxwHAlign(HAlign a)
{
    switch (a) {
    case HAlign::General: return LXW_ALIGN_NONE;
    case HAlign::Left: return LXW_ALIGN_LEFT;
    case HAlign::Center: return LXW_ALIGN_CENTER;
    case HAlign::Right: return LXW_ALIGN_RIGHT;
    case HAlign::Fill: return LXW_ALIGN_FILL;
    case HAlign::Justify: return LXW_ALIGN_JUSTIFY;
    case HAlign::CenterContinuous: return LXW_ALIGN_CENTER_ACROSS;
    case HAlign::Distributed: return LXW_ALIGN_DISTRIBUTED;
    }
    return LXW_ALIGN_NONE;
}

std::uint8_t lxwVAlign(VAlign a)
{
    switch (a) {
    case VAlign::Bottom: return LXW_ALIGN_NONE; // Excel's default
    case VAlign::Center: return LXW_ALIGN_VERTICAL_CENTER;
    case VAlign::Top: return LXW_ALIGN_VERTICAL_TOP;
    case VAlign::Justify: return LXW_ALIGN_VERTICAL_JUSTIFY;
    case VAlign::Distributed: return LXW_ALIGN_VERTICAL_DISTRIBUTED;
    }
    return LXW_ALIGN_NONE;
}

// Gives a libxlsxwriter format every property of a model style.
void applyStyle(lxw_format* f, const CellStyle& s)
{
    format_set_font_name(f, s.font.name.c_str());
    format_set_font_size(f, s.font.size);
    if (s.font.bold)
        format_set_bold(f);
    if (s.font.italic)
        format_set_italic(f);
    if (s.font.strike)
        format_set_font_strikeout(f);
    if (s.font.underline != Underline::None)
        format_set_underline(f, lxwUnderline(s.font.underline));
    if (s.font.color != kAutoColor)
        format_set_font_color(f, lxwColor(s.font.color));

    const Fill& fill = s.fill;
    if (fill.pattern == FillPattern::Solid) {
        // libxlsxwriter swaps the two colours of a solid fill when both are given, and moves a
        // lone background colour to the foreground; hand them over so that the file ends up
        // with the model's foreground and background.
        format_set_pattern(f, LXW_PATTERN_SOLID);
        if (fill.fgColor != kAutoColor && fill.bgColor != kAutoColor) {
            format_set_bg_color(f, lxwColor(fill.fgColor));
            format_set_fg_color(f, lxwColor(fill.bgColor));
        } else if (fill.fgColor != kAutoColor) {
            format_set_fg_color(f, lxwColor(fill.fgColor));
        }
    } else if (fill.pattern != FillPattern::None) {
        format_set_pattern(f, std::uint8_t(fill.pattern));
        if (fill.fgColor != kAutoColor)
            format_set_fg_color(f, lxwColor(fill.fgColor));
        if (fill.bgColor != kAutoColor)
            format_set_bg_color(f, lxwColor(fill.bgColor));
    }

    const Borders& b = s.borders;
    auto side = [&](const BorderLine& line, void (*setStyle)(lxw_format*, std::uint8_t),
                    void (*setColor)(lxw_format*, lxw_color_t)) {
        if (line.style == BorderStyle::None)
            return;
        setStyle(f, lxwBorder(line.style));
        if (line.color != kAutoColor)
            setColor(f, lxwColor(line.color));
    };
    side(b.left, format_set_left, format_set_left_color);
    side(b.right, format_set_right, format_set_right_color);
    side(b.top, format_set_top, format_set_top_color);
    side(b.bottom, format_set_bottom, format_set_bottom_color);

    if (const auto h = lxwHAlign(s.alignment.horizontal); h != LXW_ALIGN_NONE)
        format_set_align(f, h);
    if (const auto v = lxwVAlign(s.alignment.vertical); v != LXW_ALIGN_NONE)
        format_set_align(f, v);
    if (s.alignment.wrap)
        format_set_text_wrap(f);
    if (s.alignment.indent)
        format_set_indent(f, s.alignment.indent);

    // "General" is format 0; libxlsxwriter would otherwise add it as a custom format.
    if (s.numberFormat != "General" && !s.numberFormat.empty())
        format_set_num_format(f, s.numberFormat.c_str());
}

// Whether a number format shows a date or time: a date or time letter outside quotes,
// brackets and escapes ("[h]:mm" counts, "[Red]0.00" does not).
bool isDateFormat(std::string_view code)
{
    bool quoted = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char ch = code[i];
        if (quoted) {
            quoted = ch != '"';
            continue;
        }
        switch (ch) {
        case '"':
            quoted = true;
            break;
        case '\\':
        case '_':
        case '*':
            ++i;
            break;
        case '[': {
            const auto end = code.find(']', i);
            if (end == std::string_view::npos)
                return false;
            const std::string_view inside = code.substr(i + 1, end - i - 1);
            if (!inside.empty() && (inside[0] == 'h' || inside[0] == 'H' || inside[0] == 'm'
                                    || inside[0] == 'M' || inside[0] == 's' || inside[0] == 'S'))
                return true;
            i = end;
            break;
        }
        case 'y': case 'Y': case 'd': case 'D': case 'm': case 'M':
        case 'h': case 'H': case 's': case 'S':
            return true;
        default:
            break;
        }
    }
    return false;
}

// A sheet name .xlsx accepts: no []:*?/\, not starting or ending with an apostrophe, 1 to 31
// characters, unique without regard to case.
std::string validSheetName(const std::string& name, std::set<std::string>& used, std::size_t index)
{
    std::string s;
    for (char ch : name)
        s += std::strchr("[]:*?/\\", ch) && ch != '\0' ? '_' : ch;
    while (!s.empty() && s.front() == '\'')
        s.erase(0, 1);
    while (!s.empty() && s.back() == '\'')
        s.pop_back();
    auto cut = [](std::string text, std::size_t chars) {
        std::size_t count = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && count++ == chars)
                return text.substr(0, i);
        }
        return text;
    };
    s = cut(s, LXW_SHEETNAME_MAX);
    if (s.empty())
        s = "Sheet" + std::to_string(index + 1);
    auto lower = [](std::string t) {
        for (char& ch : t)
            if (ch >= 'A' && ch <= 'Z')
                ch = char(ch - 'A' + 'a');
        return t;
    };
    std::string candidate = s;
    for (int n = 2; used.count(lower(candidate)); ++n) {
        const std::string suffix = " (" + std::to_string(n) + ")";
        candidate = cut(s, LXW_SHEETNAME_MAX - suffix.size()) + suffix;
    }
    used.insert(lower(candidate));
    return candidate;
}

// The model holds column widths as files store them (cell padding included); libxlsxwriter
// takes the width Excel shows and adds the padding itself, in whole pixels of a 7-pixel digit.
// This gives it the width that comes out as the model's, to the pixel.
double libraryWidth(double fileWidth)
{
    if (fileWidth <= 0)
        return 0;
    if (fileWidth == kStandardFileWidth)
        return LXW_DEF_COL_WIDTH; // written without customWidth, as Excel does
    const double pixels = std::round(fileWidth * 7);
    return pixels >= 12 ? (pixels - 5) / 7 : pixels / 12;
}

[[noreturn]] void fail(const std::string& path, const std::string& why)
{
    throw Error(path + ": cannot be written (" + why + ")");
}

void check(lxw_error err, const std::string& path, const char* what)
{
    if (err != LXW_NO_ERROR)
        fail(path, std::string(what) + ": " + lxw_strerror(err));
}

class Writer {
public:
    Writer(const Workbook& book, const std::string& path, const std::string& tempPath)
        : m_book(book)
        , m_path(path)
    {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.use_zip64 = LXW_TRUE; // a large sheet may pass 4 GiB uncompressed
        m_wb = workbook_new_opt(tempPath.c_str(), &options);
        if (!m_wb)
            fail(path, "the library could not start a workbook");
    }

    ~Writer()
    {
        if (m_wb)
            lxw_workbook_free(m_wb);
    }

    void write()
    {
        setDefaultStyle();
        m_formats.assign(m_book.styles().size(), nullptr);
        std::set<std::string> used;
        for (std::size_t i = 0; i < m_book.sheetCount(); ++i) {
            const Sheet& sheet = m_book.sheet(i);
            const std::string name = validSheetName(sheet.name(), used, i);
            lxw_worksheet* ws = workbook_add_worksheet(m_wb, name.c_str());
            if (!ws)
                fail(m_path, "sheet \"" + sheet.name() + "\" could not be added");
            writeSheet(sheet, ws);
            if (i == m_book.activeSheet())
                worksheet_activate(ws);
        }
        const lxw_error err = workbook_close(m_wb);
        m_wb = nullptr; // closed and freed, whatever the result
        if (err != LXW_NO_ERROR) {
            std::string why = lxw_strerror(err);
            if (errno)
                why += std::string(": ") + std::strerror(errno);
            fail(m_path, why);
        }
    }

private:
    // Cells with style 0 are written without a format, so xf 0 (libxlsxwriter's first format)
    // has to look like the model's default style.
    void setDefaultStyle()
    {
        lxw_format* first = STAILQ_FIRST(m_wb->formats);
        m_defaultFormat = first;
        if (first && !(m_book.styles().at(0) == CellStyle{}))
            applyStyle(first, m_book.styles().at(0));
    }

    lxw_format* format(StyleId id)
    {
        if (id == 0 || id >= m_formats.size())
            return nullptr;
        lxw_format*& f = m_formats[id];
        if (!f) {
            f = workbook_add_format(m_wb);
            if (!f)
                fail(m_path, "out of memory");
            applyStyle(f, m_book.styles().at(id));
        }
        return f;
    }

    bool isDateStyle(StyleId id)
    {
        if (m_dateStyle.empty()) {
            m_dateStyle.resize(m_book.styles().size());
            for (std::size_t i = 0; i < m_dateStyle.size(); ++i)
                m_dateStyle[i] = isDateFormat(m_book.styles().at(StyleId(i)).numberFormat);
        }
        return id < m_dateStyle.size() && m_dateStyle[id];
    }

    void writeSheet(const Sheet& sheet, lxw_worksheet* ws)
    {
        writeColumns(sheet, ws);
        if (sheet.defaultRowHeight() != LXW_DEF_ROW_HEIGHT)
            worksheet_set_default_row(ws, sheet.defaultRowHeight(), LXW_FALSE);
        writePrintSetup(sheet, ws);

        // In constant-memory mode a merge must be declared while its last row is not yet
        // behind the row being written, so merges go in by their last row, just before the
        // first row at or past it. Declared with no value and no format, libxlsxwriter writes
        // nothing into the range: the model's own cells (values and styles of the whole block)
        // are written as they stand.
        std::vector<Range> merges = sheet.merges();
        std::sort(merges.begin(), merges.end(),
                  [](const Range& a, const Range& b) { return a.lastRow < b.lastRow; });
        std::size_t nextMerge = 0;
        auto declareMerges = [&](RowIndex upTo) {
            for (; nextMerge < merges.size() && merges[nextMerge].lastRow <= upTo; ++nextMerge) {
                const Range& m = merges[nextMerge];
                check(worksheet_merge_range(ws, m.firstRow, lxw_col_t(m.firstCol), m.lastRow,
                                            lxw_col_t(m.lastCol), "", nullptr),
                      m_path, ("merged range " + rangeName(m)).c_str());
            }
        };

        const double dateShift = m_book.date1904() ? k1904Offset : 0;
        for (const Row& row : sheet.rows()) {
            declareMerges(row.index);
            if (row.customHeight || row.hidden) {
                lxw_row_col_options opt{};
                opt.hidden = row.hidden ? LXW_TRUE : LXW_FALSE;
                const double height = row.customHeight ? row.height : sheet.defaultRowHeight();
                check(worksheet_set_row_opt(ws, row.index, height, nullptr, &opt), m_path,
                      "row height");
            }
            for (const Cell& c : row.cells)
                writeCell(sheet, ws, row.index, c, dateShift);
        }
        declareMerges(kMaxRows);
    }

    void writeCell(const Sheet& sheet, lxw_worksheet* ws, RowIndex r, const Cell& c, double dateShift)
    {
        lxw_format* f = format(c.style);
        // libxlsxwriter gives a cell without a format its column's format; a cell of the default
        // style in a styled column names the default format instead.
        if (!f && c.style == 0 && sheet.columnStyle(c.col) != 0)
            f = m_defaultFormat;
        const auto col = lxw_col_t(c.col);
        lxw_error err = LXW_NO_ERROR;
        switch (c.type) {
        case CellType::Empty:
            if (f)
                err = worksheet_write_blank(ws, r, col, f);
            break;
        case CellType::Number: {
            double v = c.number;
            if (dateShift != 0 && isDateStyle(c.style))
                v += dateShift;
            err = worksheet_write_number(ws, r, col, v, f);
            break;
        }
        case CellType::Text: {
            const std::string_view text = m_book.strings().at(c.text);
            if (text.size() > kMaxCellText)
                throw Error(m_path + ": cannot be written (cell " + cellName(r, c.col) + " of sheet \""
                            + sheet.name() + "\" holds " + std::to_string(text.size())
                            + " bytes of text; an .xlsx cell holds at most 32767)");
            // Pool texts end in a NUL, so they go to the library as they are.
            err = worksheet_write_string(ws, r, col, text.data(), f);
            break;
        }
        case CellType::Boolean:
            err = worksheet_write_boolean(ws, r, col, c.boolean ? 1 : 0, f);
            break;
        case CellType::Error: {
            // .xlsx has no plain error cell that libxlsxwriter writes; a formula that is just
            // the error constant evaluates to that error everywhere.
            const std::string e(errorText(c.error));
            err = worksheet_write_formula_str(ws, r, col, ("=" + e).c_str(), f, e.c_str());
            break;
        }
        }
        if (err != LXW_NO_ERROR)
            fail(m_path, "cell " + cellName(r, c.col) + " of sheet \"" + sheet.name() + "\": "
                             + lxw_strerror(err));
    }

    void writeColumns(const Sheet& sheet, lxw_worksheet* ws)
    {
        // Runs of neighbouring columns with the same width and style go in as one range.
        struct ColInfo {
            double width;
            StyleId style;
            bool operator==(const ColInfo&) const = default;
        };
        std::map<ColIndex, ColInfo> cols;
        for (const auto& [c, w] : sheet.columnWidths())
            cols[c] = {w, 0};
        for (const auto& [c, s] : sheet.columnStyles()) {
            auto it = cols.find(c);
            if (it == cols.end())
                cols[c] = {kStandardFileWidth, s};
            else
                it->second.style = s;
        }
        for (auto it = cols.begin(); it != cols.end();) {
            auto end = std::next(it);
            ColIndex last = it->first;
            while (end != cols.end() && end->first == last + 1 && end->second == it->second) {
                last = end->first;
                ++end;
            }
            const ColInfo& info = it->second;
            lxw_row_col_options opt{};
            opt.hidden = info.width == 0 ? LXW_TRUE : LXW_FALSE;
            check(worksheet_set_column_opt(ws, lxw_col_t(it->first), lxw_col_t(last), libraryWidth(info.width),
                                           format(info.style), &opt),
                  m_path, "column width");
            it = end;
        }
    }

    void writePrintSetup(const Sheet& sheet, lxw_worksheet* ws)
    {
        const PrintSetup& p = sheet.printSetup();
        if (p.landscape)
            worksheet_set_landscape(ws);
        if (p.paperSize > 0 && p.paperSize < 256)
            worksheet_set_paper(ws, std::uint8_t(p.paperSize));
        if (p.fitToWidth)
            worksheet_fit_to_pages(ws, 1, 0);
        worksheet_set_margins(ws, p.marginLeft, p.marginRight, p.marginTop, p.marginBottom);
        if (!p.rowBreaks.empty()) {
            std::vector<lxw_row_t> breaks;
            for (RowIndex r : p.rowBreaks) {
                if (r > 0 && breaks.size() < LXW_BREAKS_MAX)
                    breaks.push_back(r);
            }
            std::sort(breaks.begin(), breaks.end());
            breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
            if (!breaks.empty()) {
                breaks.push_back(0); // the list's end mark
                check(worksheet_set_h_pagebreaks(ws, breaks.data()), m_path, "page breaks");
            }
        }
    }

    const Workbook& m_book;
    const std::string& m_path;
    lxw_workbook* m_wb = nullptr;
    lxw_format* m_defaultFormat = nullptr;
    std::vector<lxw_format*> m_formats;
    std::vector<bool> m_dateStyle;
};

// A file name beside `path` that no one else uses, created empty.
std::string makeTempPath(const std::string& path)
{
    std::string pattern = path + ".XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        fail(path, std::strerror(errno));
    ::close(fd);
    return pattern;
}

} // namespace

} // namespace ss

// libxlsxwriter offers no compression setting, and deflate at its default level is a third of
// the time of writing a payroll's strips. Its zip library is reached through this one call, so
// the engine defines it too: the executables export it (see spreadsheet/CMakeLists.txt), the
// library's calls land here, and the level is lowered while a Fast write runs on this thread.
// Every other caller, and every argument but the level, passes through unchanged.
namespace {
thread_local int t_deflateLevel = -1; // Z_DEFAULT_COMPRESSION: leave the library's choice
std::atomic<std::size_t> g_hookCalls{0};
} // namespace

extern "C" int zipOpenNewFileInZip4_64(void* file, const char* filename, const void* zipfi, const void* extraLocal,
                                       unsigned sizeExtraLocal, const void* extraGlobal, unsigned sizeExtraGlobal,
                                       const char* comment, int method, int level, int raw, int windowBits,
                                       int memLevel, int strategy, const char* password,
                                       unsigned long crcForCrypting, unsigned long versionMadeBy,
                                       unsigned long flagBase, int zip64)
{
    using Real = int (*)(void*, const char*, const void*, const void*, unsigned, const void*, unsigned, const char*,
                         int, int, int, int, int, int, const char*, unsigned long, unsigned long, unsigned long, int);
    static const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "zipOpenNewFileInZip4_64"));
    if (!real)
        return -104; // ZIP_INTERNALERROR: the library reports the write as failed
    ++g_hookCalls;
    if (level == -1 && t_deflateLevel != -1)
        level = t_deflateLevel;
    return real(file, filename, zipfi, extraLocal, sizeExtraLocal, extraGlobal, sizeExtraGlobal, comment, method,
                level, raw, windowBits, memLevel, strategy, password, crcForCrypting, versionMadeBy, flagBase, zip64);
}

namespace ss {

std::size_t compressionHookCalls()
{
    return g_hookCalls.load();
}

void writeXlsx(const Workbook& book, const std::string& path, Compression compression)
{
    if (path.empty())
        throw Error("no file name given for the workbook");
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        throw Error(path + ": cannot be written (it is a folder)");
    const std::string temp = makeTempPath(path);
    try {
        errno = 0;
        struct Level {
            explicit Level(int level) { t_deflateLevel = level; }
            ~Level() { t_deflateLevel = -1; }
        } level(compression == Compression::Fast ? 1 : -1);
        Writer(book, path, temp).write();
        // The new file gets the permissions a newly created file would have.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::chmod(temp.c_str(), 0666 & ~mask);
        if (std::rename(temp.c_str(), path.c_str()) != 0)
            fail(path, std::strerror(errno));
    } catch (...) {
        std::remove(temp.c_str());
        throw;
    }
}

} // namespace ss
