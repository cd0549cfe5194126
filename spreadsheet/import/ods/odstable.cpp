// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/import/ods/odstable.h"

#include <algorithm>
#include <cmath>

namespace ss::ods {

namespace {

// Lengths in the file come in centimetres with a few decimals; widths are kept to Excel's
// 1/256 of a character and heights to its twentieth of a point, so 24pt reads as 24.
double chars(double points, double digitWidth)
{
    return std::round(points / digitWidth * 256.0) / 256.0;
}

double twips(double points)
{
    return std::round(points * 20.0) / 20.0;
}

// An OpenFormula as the user wrote it: "of:=[.A1]*2" is shown as "=[.A1]*2".
std::string writtenFormula(std::string_view formula)
{
    const std::size_t colon = formula.find(':');
    if (colon != std::string_view::npos && colon < formula.find('='))
        formula.remove_prefix(colon + 1);
    return std::string(formula);
}

} // namespace

TableBuilder::TableBuilder(Workbook& book, const StyleSheet& styles, const std::string& fileName)
    : m_book(book), m_styles(styles), m_file(fileName)
{
    const CellStyle def = styles.defaultStyle();
    m_book.styles().setDefault(def);
    m_digitWidth = digitWidth(def.font.name, def.font.size);
}

StyleId TableBuilder::styleId(const std::string& name)
{
    if (name.empty())
        return 0;
    auto it = m_styleIds.find(name);
    if (it != m_styleIds.end())
        return it->second;
    const StyleId id = m_book.styles().intern(m_styles.resolve(name));
    m_styleIds.emplace(name, id);
    return id;
}

StyleId TableBuilder::defaultStyleAt(ColIndex col) const
{
    auto it = std::upper_bound(m_columnRuns.begin(), m_columnRuns.end(), std::uint64_t(col),
                               [](std::uint64_t c, const ColumnRun& r) { return c < r.end; });
    return it != m_columnRuns.end() && it->first <= col ? it->style : 0;
}

void TableBuilder::spend(std::uint64_t n)
{
    m_spent += n;
    if (m_spent > kMaxRepeated)
        throw FileError(m_file + ": too many repeated cells (sheet \"" + m_sheet->name()
                        + "\" would hold more than " + std::to_string(kMaxRepeated)
                        + " copies); the file cannot be read");
}

void TableBuilder::beyondEdge(const char* what) const
{
    throw FileError(m_file + ": sheet \"" + m_sheet->name() + "\" has data beyond the last "
                    + what + " a sheet can hold");
}

void TableBuilder::startTable(const std::string& name)
{
    m_sheet = &m_book.addSheet(name);
    m_columnRuns.clear();
    m_col = 0;
    m_row = 0;
}

void TableBuilder::column(std::uint64_t repeat, const char* styleName, const char* defaultCellStyle,
                          bool hidden)
{
    const std::uint64_t first = m_col;
    const std::uint64_t end = first + repeat;
    m_col = end;
    if (first >= kMaxCols)
        return;
    const ColIndex last = ColIndex(std::min<std::uint64_t>(end, kMaxCols) - 1);
    const StyleId style = defaultCellStyle ? styleId(defaultCellStyle) : 0;
    if (style != 0)
        m_columnRuns.push_back({first, std::uint64_t(last) + 1, style});
    for (ColIndex c = ColIndex(first); style != 0 && c <= last; ++c)
        m_sheet->setColumnStyle(c, style);

    const ColumnProps* props = styleName ? m_styles.column(styleName) : nullptr;
    if (end >= kEdgeCols) {
        // The run that fills the sheet to its edge gives the width of every other column.
        if (props && props->width && !hidden)
            m_sheet->setDefaultColumnWidth(chars(*props->width, m_digitWidth));
        return;
    }
    if (hidden) {
        // The model has no hidden columns; a hidden column is one of no width, as in .xlsx.
        for (ColIndex c = ColIndex(first); c <= last; ++c)
            m_sheet->setColumnWidth(c, 0);
    } else if (props && props->width) {
        for (ColIndex c = ColIndex(first); c <= last; ++c)
            m_sheet->setColumnWidth(c, chars(*props->width, m_digitWidth));
    }
}

void TableBuilder::startRow(std::uint64_t repeat, const char* styleName,
                            const char* defaultCellStyle, bool hidden)
{
    m_rowRepeat = std::max<std::uint64_t>(repeat, 1);
    m_rowStyle = styleName ? styleName : "";
    m_rowHasDefault = defaultCellStyle != nullptr;
    m_rowDefault = defaultCellStyle ? styleId(defaultCellStyle) : 0;
    m_rowHidden = hidden;
    m_cells.clear();
}

void TableBuilder::planRow()
{
    m_plan.clear();
    std::uint64_t col = 0;
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        const PendingCell& pc = m_cells[i];
        const std::uint64_t first = col;
        col += pc.repeat;
        const bool explicitStyle = !pc.styleName.empty();
        const StyleId own = explicitStyle ? styleId(pc.styleName) : m_rowDefault;
        const bool spans = pc.colSpan > 1 || pc.rowSpan > 1;
        // A styled blank is kept, but not one styled only by its column: the column's style
        // already covers it. A long run of styled blanks is whole-row formatting.
        const bool unknownResult = !pc.formula.empty();
        if (!pc.hasValue && !unknownResult && !spans && (own == 0 || pc.repeat > kMaxStyledRun))
            continue;
        if (col > kMaxCols && pc.hasValue)
            beyondEdge("column");
        if (first >= kMaxCols)
            continue;
        const bool fixed = explicitStyle || m_rowHasDefault;
        m_plan.push_back({i, ColIndex(first), ColIndex(std::min<std::uint64_t>(col, kMaxCols)),
                          fixed ? own : 0, fixed});
    }
}

void TableBuilder::placeRow(RowIndex row)
{
    for (const Placement& p : m_plan) {
        const PendingCell& pc = m_cells[p.cell];
        const bool spans = pc.colSpan > 1 || pc.rowSpan > 1;
        for (ColIndex c = p.first; c < p.stop; ++c) {
            Cell cell = pc.cell;
            cell.col = c;
            cell.style = p.fixedStyle ? p.style : defaultStyleAt(c);
            if (cell.type != CellType::Empty || cell.style != 0 || cell.formula)
                m_sheet->setCell(row, cell);
            if (!pc.formula.empty())
                m_sheet->setUncomputed(row, c, {writtenFormula(pc.formula), UncomputedFormula::Why::NoResult, {}});
            if (spans) {
                Range r{row, c,
                        RowIndex(std::min<std::uint64_t>(std::uint64_t(row) + pc.rowSpan, kMaxRows) - 1),
                        ColIndex(std::min<std::uint64_t>(std::uint64_t(c) + pc.colSpan, kMaxCols) - 1)};
                m_sheet->addMerge(r);
            }
        }
    }
}

void TableBuilder::endRow()
{
    const std::uint64_t first = m_row;
    const std::uint64_t n = m_rowRepeat;
    m_row += n;
    const bool anyValue = std::any_of(m_cells.begin(), m_cells.end(),
                                      [](const PendingCell& c) { return c.hasValue; });
    if (first >= kMaxRows || first + n > kMaxRows) {
        if (anyValue)
            beyondEdge("row");
    }
    if (first >= kMaxRows)
        return;
    const std::uint64_t copies = std::min<std::uint64_t>(n, kMaxRows - first);
    const bool toEdge = first + n >= kEdgeRows;

    const RowProps* props = m_rowStyle.empty() ? nullptr : m_styles.row(m_rowStyle);
    if (toEdge && !anyValue) {
        // The run that fills the sheet to its end gives the height of every other row.
        if (props && props->height && !m_rowHidden)
            m_sheet->setDefaultRowHeight(twips(*props->height));
    } else {
        const bool custom = props && props->height && !props->optimal;
        if (custom || m_rowHidden) {
            if (copies > 1)
                spend(copies - 1);
            for (std::uint64_t i = 0; i < copies; ++i) {
                const RowIndex r = RowIndex(first + i);
                if (custom)
                    m_sheet->setRowHeight(r, twips(*props->height));
                if (m_rowHidden)
                    m_sheet->rowForWrite(r).hidden = true;
            }
        }
    }

    // Repeated rows of styled blanks only are kept when short (a bordered block); a long run
    // is formatting of whole columns, carried by the column styles where the file gives them.
    if (!anyValue && copies > kMaxStyledRun)
        return;
    if (m_cells.empty())
        return;
    planRow();
    // What the repeats add beyond the elements in the file is paid for before any is made.
    std::uint64_t perCopy = 0;
    for (const Placement& p : m_plan)
        perCopy += p.stop - p.first;
    if (perCopy * copies > m_cells.size())
        spend(perCopy * copies - m_cells.size());
    for (std::uint64_t i = 0; i < copies; ++i)
        placeRow(RowIndex(first + i));
}

void TableBuilder::endTable()
{
    m_sheet = nullptr;
}

} // namespace ss::ods
