// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/window/sheetrenderer.h"

#include "spreadsheet/window/cellpresenter.h"
#include "spreadsheet/window/sheetlayout.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace sheetwindow {

namespace {

// Inset between the cell's edges and its text, on the left and on the right. The overflow test
// takes it off twice, so a 64-px cell with no indent leaves 60 px for text.
constexpr double kPad = 2; // space between a cell's edge and its text

// One thing to paint: a stored cell, a blank cell of a styled column, or a merged range painted
// once with its anchor's look. All items are built before any painting, so the overflow pass can
// look at every neighbour.
struct Item {
    // Merge items are never indexed by these: their fills and gridlines go through cover, and they
    // skip the overflow pass.
    int ri = 0, ci = 0;       // the cell's place in the area (a merge: its anchor's, may lie outside)
    QRectF rect;              // the cell, or the whole merged range
    QRectF textRect;          // where its text may run (wider when it overflows)
    CellLook look;
    // Index into the merges list, and the value stored in cover for the cells the merge spans; -1
    // for a single cell.
    int merge = -1;
};

const ss::Borders& bordersOf(const ss::Workbook& book, ss::StyleId id)
{
    // An id past the end of the style table falls back to style 0.
    return book.styles().at(id < book.styles().size() ? id : 0).borders;
}

} // namespace

SheetRenderer::SheetRenderer(const SheetLayout& layout, const CellPresenter& presenter)
    : m_layout(layout)
    , m_presenter(presenter)
{
}

// Maps each style to a pen width and a dash pattern. Qt measures dash lengths in pen widths, so
// MediumDashed {4.5, 1.5} at width 2 gives 9-px dashes and 3-px gaps.
void SheetRenderer::drawBorder(QPainter& p, QPointF from, QPointF to, const ss::BorderLine& line, bool horizontal)
{
    if (line.style == ss::BorderStyle::None)
        return;
    QPen pen(CellPresenter::toQColor(line.color, Qt::black));
    // A square cap runs each line half a pen width past its ends, so borders meeting at a corner
    // close it. Dashed lines switch to flat caps below, so the caps do not lengthen the dashes.
    pen.setCapStyle(Qt::SquareCap);
    double width = 1;
    QList<qreal> dashes;
    switch (line.style) {
    case ss::BorderStyle::None:
    case ss::BorderStyle::Thin: break;
    case ss::BorderStyle::Hair: dashes = {1, 1}; break;
    case ss::BorderStyle::Dotted: dashes = {1, 2}; break;
    case ss::BorderStyle::Dashed: dashes = {3, 1}; break;
    case ss::BorderStyle::DashDot: dashes = {8, 2, 2, 2}; break;
    case ss::BorderStyle::DashDotDot: dashes = {8, 2, 2, 2, 2, 2}; break;
    case ss::BorderStyle::Medium: width = 2; break;
    case ss::BorderStyle::MediumDashed: width = 2; dashes = {4.5, 1.5}; break;
    case ss::BorderStyle::MediumDashDot: width = 2; dashes = {4.5, 1.5, 1.5, 1.5}; break;
    case ss::BorderStyle::MediumDashDotDot: width = 2; dashes = {4.5, 1.5, 1.5, 1.5, 1.5, 1.5}; break;
    case ss::BorderStyle::SlantDashDot: width = 2; dashes = {5, 1, 2, 1}; break;
    case ss::BorderStyle::Thick: width = 3; break;
    case ss::BorderStyle::Double: {
        // Two thin lines with one clear pixel between them, either side of the edge.
        const QPointF off = horizontal ? QPointF(0, 1) : QPointF(1, 0);
        pen.setWidthF(1);
        // The white stroke along the edge itself paints over any gridline or fill there, which
        // makes the clear pixel between the two lines.
        p.setPen(QPen(Qt::white, 1));
        p.drawLine(QLineF(from, to));
        p.setPen(pen);
        p.drawLine(QLineF(from - off, to - off));
        p.drawLine(QLineF(from + off, to + off));
        return;
    }
    }
    pen.setWidthF(width);
    if (!dashes.isEmpty()) {
        pen.setCapStyle(Qt::FlatCap);
        pen.setDashPattern(dashes);
    }
    p.setPen(pen);
    p.drawLine(QLineF(from, to));
}

// Builds every item first: merges, then stored cells, then styled blanks. It then sets each item's
// text room and paints in this order: background, fills, gridlines, text, borders, cut lines. Text
// comes after gridlines, so overflowing text covers the neighbours' grid. Borders come last, so
// they lie over fills and text.
void SheetRenderer::paint(QPainter& p, const ss::Range& area, QPointF origin, const PaintOptions& opt) const
{
    const ss::Sheet& sheet = m_layout.sheet();
    const ss::Workbook& book = sheet.workbook();
    const int nr = int(area.rowCount());
    const int nc = int(area.colCount());
    if (nr <= 0 || nc <= 0)
        return;
    // Prefix sums of the edges: xs[i] is the left edge of column firstCol+i and xs[nc] is the
    // right edge of the area. With widths 64, 0 and 80 at origin 10 this gives 10, 74, 74, 154. A
    // hidden column has x1 == x0.
    std::vector<double> xs(std::size_t(nc) + 1), ys(std::size_t(nr) + 1);
    xs[0] = origin.x();
    for (int i = 0; i < nc; ++i)
        xs[std::size_t(i) + 1] = xs[std::size_t(i)] + m_layout.columnWidth(area.firstCol + ss::ColIndex(i));
    ys[0] = origin.y();
    for (int i = 0; i < nr; ++i)
        ys[std::size_t(i) + 1] = ys[std::size_t(i)] + m_layout.rowHeight(area.firstRow + ss::RowIndex(i));
    const QRectF areaRect(QPointF(xs[0], ys[0]), QPointF(xs[std::size_t(nc)], ys[std::size_t(nr)]));
    // Row-major index into the per-cell tables cover, itemAt, runsOver and filled.
    auto at = [nc](int ri, int ci) { return std::size_t(ri) * std::size_t(nc) + std::size_t(ci); };
    auto cellRect = [&](int ri, int ci) {
        return QRectF(QPointF(xs[std::size_t(ci)], ys[std::size_t(ri)]),
                      QPointF(xs[std::size_t(ci) + 1], ys[std::size_t(ri) + 1]));
    };

    // Merged ranges reaching into the area, and which of its cells they cover.
    std::vector<const ss::Range*> merges;
    m_layout.mergesIn(area, merges);
    std::vector<int> cover(std::size_t(nr) * std::size_t(nc), -1);
    std::vector<Item> items;
    items.reserve(std::size_t(nr) * 4);
    std::vector<int> itemAt(std::size_t(nr) * std::size_t(nc), -1);
    for (std::size_t k = 0; k < merges.size(); ++k) {
        const ss::Range& m = *merges[k];
        // The rectangle spans the whole merged range, not just its part in the area. The clip set
        // before painting cuts it down.
        const double x0 = origin.x() + double(m_layout.columnSpan(area.firstCol, m.firstCol));
        const double x1 = x0 + double(m_layout.columnSpan(m.firstCol, m.lastCol + 1));
        const double y0 = origin.y() + double(m_layout.rowSpan(area.firstRow, m.firstRow));
        const double y1 = y0 + double(m_layout.rowSpan(m.firstRow, m.lastRow + 1));
        // Only the part of the range inside the area is marked, so cover indices stay in bounds.
        const ss::RowIndex r0 = std::max(m.firstRow, area.firstRow), r1 = std::min(m.lastRow, area.lastRow);
        const ss::ColIndex c0 = std::max(m.firstCol, area.firstCol), c1 = std::min(m.lastCol, area.lastCol);
        for (ss::RowIndex r = r0; r <= r1; ++r) {
            for (ss::ColIndex c = c0; c <= c1; ++c)
                cover[at(int(r - area.firstRow), int(c - area.firstCol))] = int(k);
        }
        Item it;
        it.ri = int(m.firstRow) - int(area.firstRow);
        it.ci = int(m.firstCol) - int(area.firstCol);
        it.rect = QRectF(QPointF(x0, y0), QPointF(x1, y1));
        // The look comes from the anchor cell, even when the anchor lies outside the area.
        it.look = m_presenter.look(sheet, m.firstRow, m.firstCol);
        it.merge = int(k);
        items.push_back(std::move(it));
    }

    // The stored cells of the area, and the blank cells of styled columns.
    std::vector<std::pair<ss::ColIndex, ss::StyleId>> colStyles;
    for (const auto& [col, style] : sheet.columnStyles()) {
        // Style 0 counts as unstyled, so blank cells of such columns get no item and paint
        // nothing.
        if (col >= area.firstCol && col <= area.lastCol && style != 0)
            colStyles.emplace_back(col, style);
    }
    const auto& rows = sheet.rows();
    // Rows are sorted by index. After one binary search, rowIt moves forward at most once per area
    // row, so rows outside the area are never walked.
    auto rowIt = std::lower_bound(rows.begin(), rows.end(), area.firstRow,
                                  [](const ss::Row& r, ss::RowIndex v) { return r.index < v; });
    for (int ri = 0; ri < nr; ++ri) {
        const ss::RowIndex r = area.firstRow + ss::RowIndex(ri);
        const ss::Row* row = nullptr;
        if (rowIt != rows.end() && rowIt->index == r)
            row = &*rowIt++;
        auto addItem = [&](const ss::Cell* cell, ss::ColIndex c) {
            const int ci = int(c - area.firstCol);
            // A cell under a merge gets no item of its own: the merge item stands for it.
            if (cover[at(ri, ci)] >= 0)
                return;
            Item it;
            it.ri = ri;
            it.ci = ci;
            it.rect = cellRect(ri, ci);
            it.look = m_presenter.look(sheet, cell, c);
            itemAt[at(ri, ci)] = int(items.size());
            items.push_back(std::move(it));
        };
        if (row) {
            // Cells within a row are sorted by column, so the scan can stop at the first cell past
            // lastCol.
            auto cit = std::lower_bound(row->cells.begin(), row->cells.end(), area.firstCol,
                                        [](const ss::Cell& c, ss::ColIndex v) { return c.col < v; });
            for (; cit != row->cells.end() && cit->col <= area.lastCol; ++cit)
                addItem(&*cit, cit->col);
        }
        for (const auto& cs : colStyles) {
            // A column-styled cell that is also stored already got its item from the stored cell.
            if (!row || !row->find(cs.first))
                addItem(nullptr, cs.first);
        }
    }

    // A merged cell counts as holding a value, so no text overflows into a merge. A blank cell
    // with no item has no value.
    auto hasValue = [&](int ri, int ci) {
        if (cover[at(ri, ci)] >= 0)
            return true;
        const int i = itemAt[at(ri, ci)];
        return i >= 0 && items[std::size_t(i)].look.hasValue;
    };

    // Where each text goes. Text that does not fit runs on over empty neighbours, as in a
    // spreadsheet; numbers that do not fit become ####.
    std::vector<char> runsOver(std::size_t(nr) * std::size_t(nc), 0); // text crosses the cell's right edge
    for (Item& it : items) {
        it.textRect = it.rect;
        CellLook& l = it.look;
        if (l.text.isEmpty())
            continue;
        const double avail = it.rect.width() - 2 * kPad - l.indentPx;
        // Wrapped text never overflows: it stays in its cell and breaks into lines when drawn.
        if (l.wrap)
            continue;
        const QFontMetricsF fm(l.font);
        const double need = fm.horizontalAdvance(l.text);
        if (need <= avail)
            continue;
        // A number that does not fit shows as many '#' as fit, and at least one. With avail 20 and
        // a 7-px '#', int(20/7) gives "##".
        if (l.numeric) {
            const double hash = std::max(1.0, fm.horizontalAdvance(QLatin1Char('#')));
            l.text = QString(std::max(1, int(avail / hash)), QLatin1Char('#'));
            continue;
        }
        // Text in a merged range is clipped to the range and never overflows.
        if (it.merge >= 0)
            continue;
        double extra = need - avail;
        const Qt::Alignment h = l.alignment & Qt::AlignHorizontal_Mask;
        int left = it.ci, right = it.ci;
        // Left and justified text grows rightward, right-aligned text grows leftward, and centred
        // text grows both ways. With no horizontal flag set, neither direction is on and the text
        // stays clipped in its cell.
        const bool goRight = h & (Qt::AlignLeft | Qt::AlignHCenter | Qt::AlignJustify);
        const bool goLeft = h & (Qt::AlignRight | Qt::AlignHCenter);
        double gainedLeft = 0, gainedRight = 0;
        // Each round takes at most one neighbour on each side. It stops at the area's edge or at a
        // neighbour with a value. Centred text counts only half of each neighbour's width. For
        // example, need 100 and avail 60 give extra 40. With 64-px neighbours, the right one
        // leaves 8 and the left one leaves -24, so the loop ends.
        while (extra > 0) {
            bool grew = false;
            if (goRight && right + 1 < nc && !hasValue(it.ri, right + 1)) {
                ++right;
                // Marks the right edge of the cell the text now crosses, so that gridline is not
                // drawn.
                runsOver[at(it.ri, right - 1)] = 1;
                const double w = xs[std::size_t(right) + 1] - xs[std::size_t(right)];
                gainedRight += w;
                extra -= goLeft ? w / 2 : w;
                grew = true;
            }
            if (extra > 0 && goLeft && left > 0 && !hasValue(it.ri, left - 1)) {
                --left;
                runsOver[at(it.ri, left)] = 1;
                const double w = xs[std::size_t(left) + 1] - xs[std::size_t(left)];
                gainedLeft += w;
                extra -= goRight ? w / 2 : w;
                grew = true;
            }
            if (!grew)
                break;
        }
        // If only one side could grow, side is 0 and centred text gets no extra room at all.
        if (h & Qt::AlignHCenter) {
            // Centred text stays centred on its own cell: use the same room on both sides.
            const double side = std::min(gainedLeft, gainedRight);
            it.textRect = it.rect.adjusted(-side, 0, side, 0);
        } else {
            it.textRect = it.rect.adjusted(-gainedLeft, 0, gainedRight, 0);
        }
    }

    p.save();
    // The clip is intersected with the caller's clip, which stays in force. Antialiasing is off so
    // that 1-px lines land on whole pixels.
    p.setClipRect(areaRect, Qt::IntersectClip);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(areaRect, Qt::white);

    // Fills. A filled cell hides the gridlines around it.
    std::vector<char> filled(std::size_t(nr) * std::size_t(nc), 0);
    for (const Item& it : items) {
        const CellLook& l = it.look;
        if (!l.fill.isValid())
            continue;
        // A non-solid pattern is drawn over the base fill in its own colour.
        p.fillRect(it.rect, l.fill);
        if (l.fillPattern != Qt::SolidPattern)
            p.fillRect(it.rect, QBrush(l.patternColor, l.fillPattern));
        if (it.merge >= 0) {
            // Every cell the merge covers in the area is marked, so gridlines inside and around
            // the range are hidden. This scans the whole area for each filled merge.
            for (int ri = 0; ri < nr; ++ri) {
                for (int ci = 0; ci < nc; ++ci) {
                    if (cover[at(ri, ci)] == it.merge)
                        filled[at(ri, ci)] = 1;
                }
            }
        } else {
            filled[at(it.ri, it.ci)] = 1;
        }
    }

    // Gridlines sit on each cell's last pixel row and column (edge minus 1). A line is drawn only
    // where neither cell beside it is filled, both are not in the same merge, and no text runs
    // across it.
    if (opt.gridlines) {
        std::vector<QLineF> lines;
        lines.reserve(std::size_t(nr) * std::size_t(nc) * 2 + 2);
        lines.emplace_back(xs[0] - 1, ys[0] - 1, xs[std::size_t(nc)] - 1, ys[0] - 1);
        lines.emplace_back(xs[0] - 1, ys[0] - 1, xs[0] - 1, ys[std::size_t(nr)] - 1);
        for (int ri = 0; ri < nr; ++ri) {
            const double y0 = ys[std::size_t(ri)] - 1, y1 = ys[std::size_t(ri) + 1] - 1;
            if (y1 <= y0)
                continue; // hidden row
            for (int ci = 0; ci < nc; ++ci) {
                const double x0 = xs[std::size_t(ci)] - 1, x1 = xs[std::size_t(ci) + 1] - 1;
                const int m = cover[at(ri, ci)];
                const bool f = filled[at(ri, ci)];
                // Right edge.
                const bool nextFilled = ci + 1 < nc && filled[at(ri, ci + 1)];
                const bool sameMergeRight = m >= 0 && ci + 1 < nc && cover[at(ri, ci + 1)] == m;
                if (x1 > x0 && !f && !nextFilled && !sameMergeRight && !runsOver[at(ri, ci)])
                    lines.emplace_back(x1, y0, x1, y1);
                // Bottom edge.
                const bool belowFilled = ri + 1 < nr && filled[at(ri + 1, ci)];
                const bool sameMergeBelow = m >= 0 && ri + 1 < nr && cover[at(ri + 1, ci)] == m;
                // Overflow runs only sideways, so bottom edges ignore runsOver.
                if (x1 > x0 && !f && !belowFilled && !sameMergeBelow)
                    lines.emplace_back(x0, y1, x1, y1);
            }
        }
        // A width of 0 gives a cosmetic pen: one device pixel whatever zoom or paper scale the
        // transform sets.
        p.setPen(QPen(opt.gridColor, 0));
        p.drawLines(lines.data(), int(lines.size()));
    }

    // Values.
    p.setRenderHint(QPainter::TextAntialiasing, true);
    for (const Item& it : items) {
        const CellLook& l = it.look;
        if (l.text.isEmpty())
            continue;
        // The extra pixel off the right and bottom keeps text off the gridline pixel of the cell.
        QRectF r = it.textRect.adjusted(kPad, 1, -kPad - 1, -2);
        if (l.indentPx > 0) {
            // The indent goes on the side the text is aligned to. Centred text is indented from
            // the left.
            if (l.alignment & Qt::AlignRight)
                r.setRight(r.right() - l.indentPx);
            else
                r.setLeft(r.left() + l.indentPx);
        }
        // Hidden rows and columns, or cells narrower than the insets, draw no text.
        if (r.width() <= 0 || r.height() <= 0)
            continue;
        int flags = int(l.alignment);
        flags |= l.wrap ? Qt::TextWordWrap : Qt::TextSingleLine;
        // Justify needs more than one line, so single-line justified text is drawn left-aligned.
        if ((l.alignment & Qt::AlignJustify) && !l.wrap)
            flags = (flags & ~Qt::AlignJustify) | Qt::AlignLeft;
        p.setFont(l.font);
        p.setPen(l.textColor);
        p.drawText(r, flags, l.text);
    }

    // Borders: every cell draws its own four; in a merged range only the edges on its rim.
    auto drawCellBorders = [&](const ss::Borders& b, const QRectF& rect, bool top, bool bottom, bool left, bool right) {
        const double x0 = rect.left() - 1, x1 = rect.right() - 1;
        const double y0 = rect.top() - 1, y1 = rect.bottom() - 1;
        if (top)
            drawBorder(p, {x0, y0}, {x1, y0}, b.top, true);
        if (bottom)
            drawBorder(p, {x0, y1}, {x1, y1}, b.bottom, true);
        if (left)
            drawBorder(p, {x0, y0}, {x0, y1}, b.left, false);
        if (right)
            drawBorder(p, {x1, y0}, {x1, y1}, b.right, false);
    };
    for (const Item& it : items) {
        if (it.merge < 0) {
            if (it.rect.height() > 0 && it.rect.width() > 0)
                drawCellBorders(it.look.borders, it.rect, true, true, true, true);
            continue;
        }
        // Each rim cell of the range that lies in the area draws its own edge, so a range's border
        // can change along its length.
        const ss::Range& m = *merges[std::size_t(it.merge)];
        const ss::RowIndex r0 = std::max(m.firstRow, area.firstRow), r1 = std::min(m.lastRow, area.lastRow);
        const ss::ColIndex c0 = std::max(m.firstCol, area.firstCol), c1 = std::min(m.lastCol, area.lastCol);
        for (ss::RowIndex r = r0; r <= r1; ++r) {
            const bool top = r == m.firstRow, bottom = r == m.lastRow;
            const ss::Row* row = sheet.row(r);
            for (ss::ColIndex c = c0; c <= c1; ++c) {
                const bool left = c == m.firstCol, right = c == m.lastCol;
                if (!top && !bottom && !left && !right)
                    continue;
                // A cell of the range that is not stored takes the range's own borders.
                const ss::Cell* cell = row ? row->find(c) : nullptr;
                // A styled column is tried before the range's own borders.
                const ss::Borders& b = cell ? bordersOf(book, cell->style)
                    : sheet.columnStyle(c) != 0 ? bordersOf(book, sheet.columnStyle(c))
                                                : it.look.borders;
                drawCellBorders(b, cellRect(int(r - area.firstRow), int(c - area.firstCol)), top, bottom, left, right);
            }
        }
    }

    // Cut lines are drawn last, over everything, on each visible empty row. They sit at the row's
    // middle, rounded down to a whole pixel.
    if (opt.cutLines) {
        QPen pen(opt.cutColor, 1, Qt::CustomDashLine);
        pen.setDashPattern({6, 4});
        p.setPen(pen);
        for (int ri = 0; ri < nr; ++ri) {
            const double h = ys[std::size_t(ri) + 1] - ys[std::size_t(ri)];
            if (h <= 0 || !m_layout.isEmptyRow(area.firstRow + ss::RowIndex(ri)))
                continue;
            const double y = std::floor(ys[std::size_t(ri)] + h / 2);
            p.drawLine(QLineF(xs[0], y, xs[std::size_t(nc)], y));
        }
    }
    // Undoes the clip, render hints, pen and font set above.
    p.restore();
}

} // namespace sheetwindow
