// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/automation/clipboard.h"

#include "spreadsheet/model/dates.h"
#include "spreadsheet/model/workbook.h"

#include <algorithm>
#include <limits>
#include <string>

namespace ss {

namespace {

// Marks a remap slot whose destination id has not been interned yet.
constexpr std::uint32_t kUnmapped = std::numeric_limits<std::uint32_t>::max();
// The third state of a dateStyles slot, beside 0 (no date) and 1 (date): the style has not been
// looked at yet.
constexpr std::uint8_t kUnknownDate = 2;

bool sameOwner(const std::weak_ptr<const Workbook>& a, const std::shared_ptr<const Workbook>& b)
{
    // The cached weak pointer keeps its control block, so owner equality cannot be fooled by a
    // new workbook at a freed one's address.
    return !a.owner_before(b) && !b.owner_before(a);
}

std::vector<Row>::const_iterator firstRowAtOrAfter(const std::vector<Row>& rows, RowIndex index)
{
    return std::lower_bound(rows.begin(), rows.end(), index,
                            [](const Row& r, RowIndex v) { return r.index < v; });
}

std::vector<Cell>::const_iterator firstCellAtOrAfter(const std::vector<Cell>& cells, ColIndex col)
{
    return std::lower_bound(cells.begin(), cells.end(), col,
                            [](const Cell& c, ColIndex v) { return c.col < v; });
}

} // namespace

std::string_view ClipboardBlock::text(const Cell& cell) const
{
    // Only Text cells with a source have text; any other cell gives an empty view.
    return cell.type == CellType::Text && source ? source->strings().at(cell.text)
                                                 : std::string_view();
}

const CellStyle& ClipboardBlock::style(const Cell& cell) const
{
    return source->styles().at(cell.style);
}

Clipboard& Clipboard::instance()
{
    static Clipboard clipboard;
    return clipboard;
}

void Clipboard::clear()
{
    // Only the block and its hold on the source workbook are dropped; the remap cache stays.
    m_full = false;
    m_block.source.reset();
    m_block.rows.clear();
    m_block.cells.clear();
    m_block.merges.clear();
}

Clipboard::Listener Clipboard::setListener(Listener listener)
{
    // The swap hands back the listener set before, so a caller can restore it.
    std::swap(listener, m_listener);
    return listener;
}

Clipboard::Listener setClipboardListener(Clipboard::Listener listener)
{
    return Clipboard::instance().setListener(std::move(listener));
}

void Clipboard::copy(const std::shared_ptr<const Workbook>& book, const Sheet& sheet,
                     const Range& range)
{
    // A cell whose value is unknown must not come out of a copy as a blank.
    if (const auto at = sheet.firstUncomputedIn(range)) {
        // The throw comes before the block is touched, so a failed copy leaves the earlier content
        // and m_full as they were.
        throw UncomputedFormulaError(sheet.name(), cellName(at->row, at->col), *sheet.uncomputed(at->row, at->col));
    }
    ClipboardBlock& b = m_block;
    // The shared pointer keeps the source workbook alive while the block holds its string and
    // style ids.
    b.source = book;
    b.origin = range;
    b.rows.clear();
    b.cells.clear();
    b.merges.clear();

    // Styled columns inside the block: their style shows in cells the sheet does not store.
    m_scratch.clear();
    // Fillers are empty cells with the column's style and a block-relative column: styled column 5
    // with the block starting at column 3 gives column 2. Rows the sheet does not store get no
    // fillers.
    for (auto it = sheet.columnStyles().lower_bound(range.firstCol);
         it != sheet.columnStyles().end() && it->first <= range.lastCol; ++it)
        m_scratch.push_back(Cell::makeEmpty(it->first - range.firstCol, it->second));

    const std::vector<Row>& rows = sheet.rows();
    for (auto r = firstRowAtOrAfter(rows, range.firstRow); r != rows.end() && r->index <= range.lastRow;
         ++r) {
        const auto begin = static_cast<std::uint32_t>(b.cells.size());
        auto c = firstCellAtOrAfter(r->cells, range.firstCol);
        auto filler = m_scratch.begin();
        // Stored cells and fillers both ascend by column and are merged like two sorted runs. A
        // filler goes first when no stored cell is left or when it lies left of the next one.
        while (true) {
            const bool haveCell = c != r->cells.end() && c->col <= range.lastCol;
            if (!haveCell && filler == m_scratch.end())
                break;
            const ColIndex rel = haveCell ? c->col - range.firstCol : 0;
            if (filler != m_scratch.end() && (!haveCell || filler->col < rel)) {
                b.cells.push_back(*filler++);
                continue;
            }
            if (filler != m_scratch.end() && filler->col == rel)
                ++filler; // the stored cell has its own style
            Cell cell = *c++;
            cell.col = rel;
            cell.formula = false; // a pasted result is a plain value
            b.cells.push_back(cell);
        }
        const auto end = static_cast<std::uint32_t>(b.cells.size());
        // Each kept row records its offset from the block's top and its [begin, end) slice of
        // b.cells. Rows that gave no cells are left out.
        if (end != begin)
            b.rows.push_back({r->index - range.firstRow, begin, end});
    }

    for (const Range& m : sheet.merges()) {
        // Only merges lying wholly inside the range are kept, made relative: B2:C3 copied from
        // A1:D4 becomes rows 1 to 2, columns 1 to 2.
        if (range.contains(m.firstRow, m.firstCol) && range.contains(m.lastRow, m.lastCol))
            b.merges.push_back({m.firstRow - range.firstRow, m.firstCol - range.firstCol,
                                m.lastRow - range.firstRow, m.lastCol - range.firstCol});
    }
    m_full = true;
    if (m_listener)
        m_listener(b);
}

Clipboard::Remap& Clipboard::remapFor(const std::shared_ptr<const Workbook>& source,
                                      const std::shared_ptr<Workbook>& destination)
{
    Remap& m = m_remap;
    // The tables stay valid while both workbooks stay the same. A change of either empties them,
    // and the null merge sheet makes the next pasteMerges scan in full.
    if (sameOwner(m.source, source) && sameOwner(m.destination, destination))
        return m;
    m.source = source;
    m.destination = destination;
    m.styles.clear();
    m.strings.clear();
    m.dateStyles.clear();
    m.mergeSheet = nullptr;
    return m;
}

bool Clipboard::showsDate(Remap& remap, const Workbook& source, StyleId style)
{
    // The table is grown to the source's style count when first needed, and each new slot starts
    // as not yet looked at.
    if (style >= remap.dateStyles.size())
        remap.dateStyles.resize(source.styles().size(), kUnknownDate);
    std::uint8_t& known = remap.dateStyles[style];
    if (known == kUnknownDate)
        known = dateFormatKind(source.styles().at(style).numberFormat) == DateFormatKind::Date;
    return known != 0;
}

void Clipboard::writeRow(Row& row, ColIndex col, std::span<const Cell> src, Remap* remap,
                         Workbook& destination)
{
    const Workbook& source = *m_block.source;
    auto place = [&](Cell cell) {
        cell.col += col;
        if (remap) {
            // Each source style is interned into the destination once per cache; later cells reuse
            // the mapped id. Strings are mapped the same way, through their own table.
            if (cell.style >= remap->styles.size())
                remap->styles.resize(source.styles().size(), kUnmapped);
            StyleId& style = remap->styles[cell.style];
            if (style == kUnmapped)
                style = destination.styles().intern(source.styles().at(cell.style));
            // This test still sees the source style id because cell.style is replaced only below.
            // Replacing it first would classify the destination's id against the source's styles.
            if (cell.type == CellType::Number && source.date1904() != destination.date1904()
                && showsDate(*remap, source, cell.style))
                cell.number = serialInDateSystem(cell.number, source.date1904(), destination.date1904());
            cell.style = style;
            if (cell.type == CellType::Text) {
                if (cell.text >= remap->strings.size())
                    remap->strings.resize(source.strings().size(), kUnmapped);
                StringId& text = remap->strings[cell.text];
                if (text == kUnmapped)
                    text = destination.strings().intern(source.strings().at(cell.text));
                cell.text = text;
            }
        }
        return cell;
    };

    std::vector<Cell>& cells = row.cells;
    const ColIndex lastCol = col + (m_block.colCount() - 1);
    if (cells.empty() || cells.back().col < col) {
        // The run's case: a fresh row, or one that ends left of the block. Append in place.
        cells.reserve(cells.size() + src.size());
        for (const Cell& c : src)
            cells.push_back(place(c));
        return;
    }
    // The placed cells are built first, and then the row's cells from col to lastCol are swapped
    // for them in one erase and insert, which keeps the row sorted. For example, cells at 0, 3 and
    // 9 with a 3-wide block at 2 lose column 3 and get columns 2 to 4 before 9.
    m_scratch.clear();
    for (const Cell& c : src)
        m_scratch.push_back(place(c));
    auto lo = std::lower_bound(cells.begin(), cells.end(), col,
                               [](const Cell& c, ColIndex v) { return c.col < v; });
    auto hi = std::upper_bound(lo, cells.end(), lastCol,
                               [](ColIndex v, const Cell& c) { return v < c.col; });
    const auto keep = lo - cells.begin();
    cells.erase(lo, hi);
    cells.insert(cells.begin() + keep, m_scratch.begin(), m_scratch.end());
}

void Clipboard::clearUncovered(Sheet& sheet, const Range& area)
{
    // Destination rows inside the area that the block gives no cells: whatever stood in the
    // area's columns goes, as the block's empty cells overwrite it. Collected first, since
    // clearing may drop rows.
    m_clearScratch.clear();
    const std::vector<Row>& rows = sheet.rows();
    auto blockRow = m_block.rows.begin();
    for (auto r = firstRowAtOrAfter(rows, area.firstRow); r != rows.end() && r->index <= area.lastRow;
         ++r) {
        const RowIndex offset = r->index - area.firstRow;
        while (blockRow != m_block.rows.end() && blockRow->offset < offset)
            ++blockRow;
        // A row the block writes is left to writeRow, which replaces its cells in the area.
        if (blockRow != m_block.rows.end() && blockRow->offset == offset)
            continue;
        for (auto c = firstCellAtOrAfter(r->cells, area.firstCol);
             c != r->cells.end() && c->col <= area.lastCol; ++c)
            m_clearScratch.emplace_back(r->index, c->col);
    }
    // Cells are cleared only after the walk, so the row vector does not change under the iterator.
    for (const auto& [row, col] : m_clearScratch)
        sheet.clearCell(row, col);
}

void Clipboard::pasteMerges(Sheet& sheet, const Range& area, Remap& remap)
{
    const std::vector<Range>& merges = sheet.merges();
    auto remember = [&] {
        remap.mergeSheet = &sheet;
        remap.mergeCount = merges.size();
        remap.lastMerge = merges.empty() ? Range{} : merges.back();
    };
    // Only pastes change a destination's merges while a run goes on; the count and the last
    // merge tell whether anything else did.
    const bool known = remap.mergeSheet == &sheet && remap.mergeCount == merges.size()
        && (merges.empty() || merges.back() == remap.lastMerge);
    // Strips are pasted top to bottom, below every merge made so far: skip the scan then.
    const bool below = known && (merges.empty() || area.firstRow > remap.mergeLastRow);
    // Otherwise the merges in the area are removed, and the largest last row is rebuilt by
    // scanning the sheet's merges.
    if (!below) {
        sheet.removeMergesIn(area);
        remap.mergeLastRow = 0;
        for (const Range& m : merges)
            remap.mergeLastRow = std::max(remap.mergeLastRow, m.lastRow);
    }
    // The block's merges are placed at the area and raise the remembered last row. Strips pasted
    // at rows 0 to 9 and then 10 to 19 let the second paste skip the scan.
    for (const Range& m : m_block.merges) {
        const Range placed{m.firstRow + area.firstRow, m.firstCol + area.firstCol,
                           m.lastRow + area.firstRow, m.lastCol + area.firstCol};
        sheet.addMerge(placed);
        remap.mergeLastRow = std::max(remap.mergeLastRow, placed.lastRow);
    }
    // The state is recorded after the additions, so the next call compares against the sheet as
    // this paste left it.
    remember();
}

void Clipboard::paste(const std::shared_ptr<Workbook>& book, Sheet& sheet, RowIndex row,
                      ColIndex col)
{
    if (!m_full)
        throw Error("nothing to paste: the clipboard is empty");
    // The last indices are computed in 64 bits, so a start near the limit plus the block's size
    // cannot wrap. They are 0-based and must stay below kMaxRows and kMaxCols.
    const std::uint64_t lastRow = std::uint64_t(row) + m_block.rowCount() - 1;
    const std::uint64_t lastCol = std::uint64_t(col) + m_block.colCount() - 1;
    if (lastRow >= kMaxRows || lastCol >= kMaxCols)
        throw AddressError("cannot paste a block of " + std::to_string(m_block.rowCount())
                           + " rows and " + std::to_string(m_block.colCount()) + " columns at "
                           + cellName(row, col) + ": it runs past the end of the sheet");
    const Range area{row, col, RowIndex(lastRow), ColIndex(lastCol)};

    Remap& remap = remapFor(m_block.source, book);
    // Within one workbook the ids are already valid, so cells are copied without remapping. The
    // remap record still carries the merge memory.
    Remap* cellRemap = m_block.source.get() == book.get() ? nullptr : &remap;

    // Rows are sorted, so clearing is needed only when the last stored row reaches the area's
    // first row.
    if (!sheet.rows().empty() && sheet.rows().back().index >= area.firstRow)
        clearUncovered(sheet, area);
    for (const ClipboardBlock::BlockRow& r : m_block.rows)
        writeRow(sheet.rowForWrite(row + r.offset), col, m_block.rowCells(r), cellRemap, *book);
    pasteMerges(sheet, area, remap);
    // The destination now holds cells of the block's files: saving it must not replace them.
    book->addSourceFilesOf(*m_block.source);
}

void Clipboard::releaseSource(const Workbook& book)
{
    if (!m_full || m_block.source.get() != &book)
        return;
    // Move the block's strings and styles onto a workbook of the clipboard's own.
    auto own = std::make_shared<Workbook>();
    own->setDate1904(book.date1904()); // the serials still count in the source's system
    own->addSourceFilesOf(book);
    std::vector<StyleId> styles(book.styles().size(), kUnmapped);
    // Each style is interned once through the local table, while strings are interned cell by
    // cell.
    for (Cell& cell : m_block.cells) {
        StyleId& style = styles[cell.style];
        if (style == kUnmapped)
            style = own->styles().intern(book.styles().at(cell.style));
        cell.style = style;
        if (cell.type == CellType::Text)
            cell.text = own->strings().intern(book.strings().at(cell.text));
    }
    // The cached remap compared owners against the old source, so the next paste rebuilds its
    // tables for the new one.
    m_block.source = std::move(own);
}

} // namespace ss
