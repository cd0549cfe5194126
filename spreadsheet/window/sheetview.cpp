// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/window/sheetview.h"

#include "spreadsheet/window/cellpresenter.h"
#include "spreadsheet/window/sheetlayout.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace sheetwindow {

namespace {
const QColor kHeaderFill(0xF3, 0xF3, 0xF3);
const QColor kHeaderCurrent(0xD3, 0xF0, 0xE0);
const QColor kHeaderLine(0xC8, 0xC8, 0xC8);
const QColor kCurrentFrame(0x21, 0x73, 0x46);
} // namespace

SheetView::SheetView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    // Strong focus lets a click or Tab give the view focus, so arrow keys reach keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent fills the whole viewport itself, so Qt need not clear it first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Scroll values are row and column indices, not pixels, so one step is one row or one column.
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setSingleStep(1);
}

SheetView::~SheetView() = default;

void SheetView::setSheet(const SheetLayout* layout, const CellPresenter* presenter)
{
    m_layout = layout;
    m_presenter = presenter;
    // The renderer exists only with both a layout and a presenter; paintEvent checks it before
    // painting.
    m_renderer = layout && presenter ? std::make_unique<SheetRenderer>(*layout, *presenter) : nullptr;
    m_current = {};
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    updateScrollBars();
    viewport()->update();
}

ss::RowIndex SheetView::topRow() const
{
    return ss::RowIndex(verticalScrollBar()->value());
}

ss::ColIndex SheetView::leftColumn() const
{
    return ss::ColIndex(horizontalScrollBar()->value());
}

int SheetView::rowHeaderWidth() const
{
    // Sized for the widest row number, which has as many digits as the row count, plus 12 px.
    const int rows = m_layout ? int(m_layout->rowCount()) : 100;
    return fontMetrics().horizontalAdvance(QString::number(rows)) + 12;
}

int SheetView::columnHeaderHeight() const
{
    return fontMetrics().height() + 6;
}

// Counts rows from top until their heights reach height. The last one counted may be only partly
// visible. With 20-px rows and height 50 it counts 3, which take 60 px. The caller must check
// m_layout first.
int SheetView::visibleRowsFrom(ss::RowIndex top, int height) const
{
    int n = 0;
    int y = 0;
    for (ss::RowIndex r = top; r < m_layout->rowCount() && y < height; ++r, ++n)
        y += m_layout->rowHeight(r);
    return n;
}

int SheetView::visibleColumnsFrom(ss::ColIndex left, int width) const
{
    int n = 0;
    int x = 0;
    for (ss::ColIndex c = left; c < m_layout->columnCount() && x < width; ++c, ++n)
        x += m_layout->columnWidth(c);
    return n;
}

void SheetView::updateScrollBars()
{
    if (!m_layout) {
        verticalScrollBar()->setRange(0, 0);
        horizontalScrollBar()->setRange(0, 0);
        return;
    }
    const int h = viewport()->height() - columnHeaderHeight();
    const int w = viewport()->width() - rowHeaderWidth();
    // The last page scrolls so that the last row is at the bottom, as far as it goes.
    int rowsAtEnd = 0, y = 0;
    // Counts the rows that fit fully at the bottom. With 100 rows of 20 px and h = 200 this gives
    // 10, so the range ends at 90 and row 90 on top shows rows 90 to 99. max(1, …) still lets a
    // row taller than the view be scrolled to the top.
    for (ss::RowIndex r = m_layout->rowCount(); r > 0 && y + m_layout->rowHeight(r - 1) <= h; --r, ++rowsAtEnd)
        y += m_layout->rowHeight(r - 1);
    int colsAtEnd = 0, x = 0;
    for (ss::ColIndex c = m_layout->columnCount(); c > 0 && x + m_layout->columnWidth(c - 1) <= w; --c, ++colsAtEnd)
        x += m_layout->columnWidth(c - 1);
    verticalScrollBar()->setRange(0, std::max(0, int(m_layout->rowCount()) - std::max(1, rowsAtEnd)));
    horizontalScrollBar()->setRange(0, std::max(0, int(m_layout->columnCount()) - std::max(1, colsAtEnd)));
    // The page step is one less than the visible rows from the current top, so one row stays on
    // screen after paging.
    verticalScrollBar()->setPageStep(std::max(1, visibleRowsFrom(topRow(), h) - 1));
    horizontalScrollBar()->setPageStep(std::max(1, visibleColumnsFrom(leftColumn(), w) - 1));
}

ss::Range SheetView::visibleArea() const
{
    if (!m_layout)
        return {};
    const int h = viewport()->height() - columnHeaderHeight();
    const int w = viewport()->width() - rowHeaderWidth();
    const ss::RowIndex top = topRow();
    const ss::ColIndex left = leftColumn();
    // At least one row and one column, even in a viewport too small for any.
    const int rows = std::max(1, visibleRowsFrom(top, h));
    const int cols = std::max(1, visibleColumnsFrom(left, w));
    return {top, left, std::min<ss::RowIndex>(top + ss::RowIndex(rows) - 1, m_layout->rowCount() - 1),
            std::min<ss::ColIndex>(left + ss::ColIndex(cols) - 1, m_layout->columnCount() - 1)};
}

QRect SheetView::cellRect(ss::CellRef cell) const
{
    if (!m_layout)
        return {};
    ss::Range r{cell.row, cell.col, cell.row, cell.col};
    if (const ss::Range* m = m_layout->mergeAt(cell.row, cell.col))
        r = *m;
    const ss::Range vis = visibleArea();
    // A range that is only partly on screen still gets a rectangle, which can reach past the
    // headers; paintEvent clips it.
    if (r.lastRow < vis.firstRow || r.firstRow > vis.lastRow || r.lastCol < vis.firstCol || r.firstCol > vis.lastCol)
        return {};
    const qint64 x = rowHeaderWidth() + m_layout->columnSpan(vis.firstCol, r.firstCol);
    const qint64 y = columnHeaderHeight() + m_layout->rowSpan(vis.firstRow, r.firstRow);
    const qint64 w = m_layout->columnSpan(r.firstCol, r.lastCol + 1);
    const qint64 h = m_layout->rowSpan(r.firstRow, r.lastRow + 1);
    // Spans are 64-bit. Clamping the position at -100000 keeps it within int before narrowing.
    return QRect(int(std::max<qint64>(x, -100000)), int(std::max<qint64>(y, -100000)), int(w), int(h));
}

bool SheetView::cellAt(QPoint pos, ss::CellRef& cell) const
{
    if (!m_layout || pos.x() < rowHeaderWidth() || pos.y() < columnHeaderHeight())
        return false;
    ss::RowIndex r = topRow();
    int y = columnHeaderHeight();
    // Stops at the last row and column, so a point below or right of the sheet lands on the last
    // cell.
    while (r + 1 < m_layout->rowCount() && y + m_layout->rowHeight(r) <= pos.y())
        y += m_layout->rowHeight(r++);
    ss::ColIndex c = leftColumn();
    int x = rowHeaderWidth();
    while (c + 1 < m_layout->columnCount() && x + m_layout->columnWidth(c) <= pos.x())
        x += m_layout->columnWidth(c++);
    cell = {r, c};
    if (const ss::Range* m = m_layout->mergeAt(r, c))
        cell = {m->firstRow, m->firstCol};
    return true;
}

void SheetView::setCurrentCell(ss::CellRef cell)
{
    if (!m_layout)
        return;
    // Clamps to the sheet, then snaps to a merge's anchor. The view scrolls before the comparison,
    // so setting the same cell again still brings it into view; the signal fires only on change.
    cell.row = std::min(cell.row, m_layout->rowCount() - 1);
    cell.col = std::min(cell.col, m_layout->columnCount() - 1);
    if (const ss::Range* m = m_layout->mergeAt(cell.row, cell.col))
        cell = {m->firstRow, m->firstCol};
    scrollToCell(cell);
    if (cell == m_current)
        return;
    m_current = cell;
    viewport()->update();
    emit currentCellChanged(cell);
}

void SheetView::scrollToCell(ss::CellRef cell)
{
    if (!m_layout)
        return;
    const ss::Range vis = visibleArea();
    const int h = viewport()->height() - columnHeaderHeight();
    const int w = viewport()->width() - rowHeaderWidth();
    // Fully visible means inside the viewport, not just touching its edge.
    auto rowFits = [&](ss::RowIndex top) { return m_layout->rowSpan(top, cell.row + 1) <= h; };
    auto colFits = [&](ss::ColIndex left) { return m_layout->columnSpan(left, cell.col + 1) <= w; };
    // Far targets are decided without summing the rows between (a sheet may have a million).
    if (cell.row < vis.firstRow) {
        verticalScrollBar()->setValue(int(cell.row));
    } else if (cell.row > vis.lastRow || !rowFits(vis.firstRow)) {
        ss::RowIndex top = cell.row;
        while (top > 0 && m_layout->rowSpan(top - 1, cell.row + 1) <= h)
            --top;
        verticalScrollBar()->setValue(int(top));
    }
    if (cell.col < vis.firstCol) {
        horizontalScrollBar()->setValue(int(cell.col));
    } else if (cell.col > vis.lastCol || !colFits(vis.firstCol)) {
        ss::ColIndex left = cell.col;
        while (left > 0 && m_layout->columnSpan(left - 1, cell.col + 1) <= w)
            --left;
        horizontalScrollBar()->setValue(int(left));
    }
}

// Painting order: white background, cells, the current-cell frame, then the headers over the top
// and left strips.
void SheetView::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), Qt::white);
    if (!m_layout || !m_renderer)
        return;
    const int hw = rowHeaderWidth();
    const int hh = columnHeaderHeight();
    const ss::Range vis = visibleArea();

    PaintOptions opt;
    m_renderer->paint(p, vis, QPointF(hw, hh), opt);

    // The current cell's frame.
    const QRect cur = cellRect(m_current);
    if (!cur.isEmpty()) {
        p.save();
        p.setClipRect(QRect(hw, hh, viewport()->width() - hw, viewport()->height() - hh));
        p.setPen(QPen(kCurrentFrame, 2));
        p.setBrush(Qt::NoBrush);
        // Moved up and left by one pixel to lie on the gridlines, which sit on each cell's last
        // pixel.
        p.drawRect(cur.adjusted(-1, -1, -1, -1));
        p.restore();
    }

    // Headers: column letters and row numbers, the current cell's highlighted.
    p.setFont(font());
    p.setPen(kHeaderLine);
    p.fillRect(QRect(0, 0, viewport()->width(), hh), kHeaderFill);
    p.fillRect(QRect(0, 0, hw, viewport()->height()), kHeaderFill);
    int x = hw;
    for (ss::ColIndex c = vis.firstCol; c <= vis.lastCol; ++c) {
        const int w = m_layout->columnWidth(c);
        // A hidden column gets no header, and x does not move.
        if (w > 0) {
            const QRect r(x, 0, w, hh);
            if (c == m_current.col)
                p.fillRect(r.adjusted(0, 0, -1, -1), kHeaderCurrent);
            p.setPen(kHeaderLine);
            p.drawLine(r.right(), 0, r.right(), hh - 1);
            p.setPen(c == m_current.col ? kCurrentFrame : palette().color(QPalette::WindowText));
            p.drawText(r, Qt::AlignCenter, QString::fromStdString(ss::columnName(c)));
        }
        x += w;
    }
    int y = hh;
    for (ss::RowIndex r = vis.firstRow; r <= vis.lastRow; ++r) {
        const int h = m_layout->rowHeight(r);
        if (h > 0) {
            const QRect rr(0, y, hw, h);
            if (r == m_current.row)
                p.fillRect(rr.adjusted(0, 0, -1, -1), kHeaderCurrent);
            p.setPen(kHeaderLine);
            p.drawLine(0, rr.bottom(), hw - 1, rr.bottom());
            p.setPen(r == m_current.row ? kCurrentFrame : palette().color(QPalette::WindowText));
            p.drawText(rr.adjusted(0, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, QString::number(qulonglong(r) + 1));
        }
        y += h;
    }
    p.setPen(kHeaderLine);
    p.drawLine(0, hh - 1, viewport()->width(), hh - 1);
    p.drawLine(hw - 1, 0, hw - 1, viewport()->height());
}

void SheetView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

// Nothing is moved pixel by pixel: the view repaints in full. The page steps are recomputed
// because they depend on the top row.
void SheetView::scrollContentsBy(int, int)
{
    updateScrollBars();
    viewport()->update();
}

void SheetView::mousePressEvent(QMouseEvent* event)
{
    ss::CellRef cell;
    if (event->button() == Qt::LeftButton && cellAt(event->position().toPoint(), cell))
        setCurrentCell(cell);
    QAbstractScrollArea::mousePressEvent(event);
}

void SheetView::keyPressEvent(QKeyEvent* event)
{
    if (!m_layout) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    ss::CellRef cell = m_current;
    // Stepping out of a merged range starts from its far edge.
    ss::Range here{cell.row, cell.col, cell.row, cell.col};
    if (const ss::Range* m = m_layout->mergeAt(cell.row, cell.col))
        here = *m;
    const ss::RowIndex lastRow = m_layout->rowCount() - 1;
    const ss::ColIndex lastCol = m_layout->columnCount() - 1;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const int page = std::max(1, verticalScrollBar()->pageStep());
    switch (event->key()) {
    case Qt::Key_Up:
        cell.row = ctrl ? 0 : (here.firstRow > 0 ? here.firstRow - 1 : 0);
        break;
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Ctrl+Down goes to the last used row, or to row 0 when nothing is used.
        cell.row = ctrl ? (m_layout->usedRange() ? m_layout->usedRange()->lastRow : 0) : std::min(here.lastRow + 1, lastRow);
        break;
    case Qt::Key_Left:
        cell.col = ctrl ? 0 : (here.firstCol > 0 ? here.firstCol - 1 : 0);
        break;
    case Qt::Key_Right:
    case Qt::Key_Tab:
        cell.col = ctrl ? (m_layout->usedRange() ? m_layout->usedRange()->lastCol : 0) : std::min(here.lastCol + 1, lastCol);
        break;
    case Qt::Key_PageDown:
        // Both the cell and the view move a page. The scroll bar clamps the value to its range,
        // and setCurrentCell then scrolls further if the cell is still not in view.
        cell.row = std::min<ss::RowIndex>(cell.row + ss::RowIndex(page), lastRow);
        verticalScrollBar()->setValue(verticalScrollBar()->value() + page);
        break;
    case Qt::Key_PageUp:
        cell.row = cell.row > ss::RowIndex(page) ? cell.row - ss::RowIndex(page) : 0;
        verticalScrollBar()->setValue(verticalScrollBar()->value() - page);
        break;
    case Qt::Key_Home:
        cell.col = 0;
        if (ctrl)
            cell.row = 0;
        break;
    case Qt::Key_End:
        // Plain End leaves the cell as it is.
        if (ctrl && m_layout->usedRange())
            cell = {m_layout->usedRange()->lastRow, m_layout->usedRange()->lastCol};
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // If the target lands inside a merged range, it snaps to the range's anchor.
    setCurrentCell(cell);
    event->accept();
}

} // namespace sheetwindow
