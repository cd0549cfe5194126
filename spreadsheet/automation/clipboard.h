// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "spreadsheet/model/sheet.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace ss {

class Workbook;

// A copied block of cells. Cells keep the ids of their source workbook's strings and styles
// (nothing is deep-copied); they are remapped into the destination when pasted.
struct ClipboardBlock {
    // The cells of one block row that holds any, as [begin, end) of `cells`.
    struct BlockRow {
        RowIndex offset = 0; // from the block's first row
        std::uint32_t begin = 0;
        std::uint32_t end = 0;
    };

    std::shared_ptr<const Workbook> source; // owns the strings and styles the cells name
    Range origin;                           // the block, where it was copied from
    std::vector<BlockRow> rows;             // ascending offsets
    std::vector<Cell> cells;                // Cell::col counted from origin.firstCol
    std::vector<Range> merges;              // inside the block, counted from its top-left

    RowIndex rowCount() const { return origin.rowCount(); }
    ColIndex colCount() const { return origin.colCount(); }
    std::span<const Cell> rowCells(const BlockRow& row) const
    {
        return {cells.data() + row.begin, cells.data() + row.end};
    }
    // The text of a Text cell of this block (empty for other cells), and any cell's style.
    std::string_view text(const Cell& cell) const;
    const CellStyle& style(const Cell& cell) const;
};

// The spreadsheet server's clipboard: one per process, shared by all instances.
// Single-threaded, like the rest of the automation layer.
class Clipboard {
public:
    static Clipboard& instance();

    Clipboard(const Clipboard&) = delete;
    Clipboard& operator=(const Clipboard&) = delete;

    // Replaces the clipboard's content with the block `range` of `sheet`, which must belong to
    // `book`: the cells (formulas as their cached results; a column's style fills the block's
    // empty cells in rows the sheet holds), and the merges lying wholly inside the block.
    // Then tells the listener. Cost: the cells of the block plus the sheet's merges; no
    // allocation once the clipboard's buffers have grown to the block's size.
    void copy(const std::shared_ptr<const Workbook>& book, const Sheet& sheet, const Range& range);

    // Writes the block into `sheet` (of `book`) with its top-left cell at (row, col). Replaces
    // every cell of the destination area (cells the block leaves empty are cleared), remaps
    // styles and strings into `book` through a cache kept per source/destination pair, drops
    // merges overlapping the area and recreates the block's merges. Between workbooks of
    // different date systems (1900 and 1904), numbers formatted as calendar dates move to the
    // destination's count, so they show the same dates; times, durations and plain numbers stay. Throws Error when the
    // clipboard is empty and AddressError when the block would run past the sheet's edge (the
    // sheet is then unchanged).
    void paste(const std::shared_ptr<Workbook>& book, Sheet& sheet, RowIndex row, ColIndex col);

    // nullptr when nothing has been copied (or after clear).
    const ClipboardBlock* block() const { return m_full ? &m_block : nullptr; }
    void clear();

    // Call before a workbook is given up: a block copied from it is moved onto a small
    // workbook of the clipboard's own, so it stays pastable and the big one can be freed.
    void releaseSource(const Workbook& book);

    // Called after every copy with the new content (the GUI mirrors it on the desktop
    // clipboard). Runs on every copy of a run, so it must be cheap. Returns the one replaced.
    using Listener = std::function<void(const ClipboardBlock&)>;
    Listener setListener(Listener listener);

private:
    Clipboard() = default;

    // Source-to-destination id maps; an entry is filled the first time an id is pasted.
    struct Remap {
        std::weak_ptr<const Workbook> source;
        std::weak_ptr<const Workbook> destination;
        std::vector<StyleId> styles;
        std::vector<StringId> strings;
        // Per source style: whether its format shows a calendar date (2 while not yet known).
        std::vector<std::uint8_t> dateStyles;
        // What is known of the destination sheet's merges, so that a block pasted below them
        // all need not scan them.
        const Sheet* mergeSheet = nullptr;
        std::size_t mergeCount = 0;
        Range lastMerge;
        RowIndex mergeLastRow = 0;
    };
    Remap& remapFor(const std::shared_ptr<const Workbook>& source,
                    const std::shared_ptr<Workbook>& destination);
    static bool showsDate(Remap& remap, const Workbook& source, StyleId style);
    void writeRow(Row& row, ColIndex col, std::span<const Cell> cells, Remap* remap,
                  Workbook& destination);
    void clearUncovered(Sheet& sheet, const Range& area);
    void pasteMerges(Sheet& sheet, const Range& area, Remap& remap);

    ClipboardBlock m_block;
    bool m_full = false;
    Remap m_remap;
    std::vector<Cell> m_scratch;
    std::vector<std::pair<RowIndex, ColIndex>> m_clearScratch;
    Listener m_listener;
};

// The process's clipboard listener (see Clipboard::setListener).
Clipboard::Listener setClipboardListener(Clipboard::Listener listener);

} // namespace ss
