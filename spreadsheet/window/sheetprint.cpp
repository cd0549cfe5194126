// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "spreadsheet/window/sheetprint.h"

#include "spreadsheet/window/cellpresenter.h"
#include "spreadsheet/window/pagination.h"
#include "spreadsheet/window/sheetlayout.h"

#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace sheetwindow {

namespace {

// Room for the borders of the outer cells, which lie on the line left of and above them.
constexpr double kEdgePx = 2;

// Maps the sheet's paperSize code to a Qt page size. Any code not listed gives A4.
QPageSize pageSizeFor(int paperCode)
{
    switch (paperCode) {
    case 1: return QPageSize(QPageSize::Letter);
    case 5: return QPageSize(QPageSize::Legal);
    case 8: return QPageSize(QPageSize::A3);
    case 11: return QPageSize(QPageSize::A5);
    case 13: return QPageSize(QPageSize::B5);
    default: return QPageSize(QPageSize::A4);
    }
}

} // namespace

QPageLayout PrintSettings::defaultPageLayout()
{
    // Excel's normal margins: 0.7 inch left and right, 0.75 inch top and bottom.
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(0.7 * 25.4, 0.75 * 25.4, 0.7 * 25.4, 0.75 * 25.4), QPageLayout::Millimeter);
}

// Each margin is clamped to 0–5 inches and converted to millimetres: 0.7 in becomes 17.78 mm, and
// 8 in is cut to 127 mm. The other fields keep their defaults.
PrintSettings PrintSettings::fromSheet(const ss::PrintSetup& setup)
{
    PrintSettings s;
    auto inches = [](double v) { return std::clamp(v, 0.0, 5.0) * 25.4; };
    s.pageLayout = QPageLayout(pageSizeFor(setup.paperSize),
                               setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                               QMarginsF(inches(setup.marginLeft), inches(setup.marginTop),
                                         inches(setup.marginRight), inches(setup.marginBottom)),
                               QPageLayout::Millimeter);
    return s;
}

SheetPrint::SheetPrint(const SheetLayout& layout, const CellPresenter& presenter, const PrintSettings& settings)
    : m_layout(layout)
    , m_renderer(layout, presenter)
    , m_settings(settings)
{
    const auto& used = layout.usedRange();
    // A sheet with no used block, or margins that leave no printable area, gets zero pages.
    if (!used)
        return;
    const QRectF paper = m_settings.pageLayout.paintRect(QPageLayout::Point);
    if (paper.width() <= 0 || paper.height() <= 0)
        return;

    // Widths are collected in points for paginateColumns. The total stays in pixels, including the
    // edge room, until it is compared with the paper.
    std::vector<double> widths;
    double total = kEdgePx;
    for (ss::ColIndex c = used->firstCol; c <= used->lastCol; ++c) {
        widths.push_back(pixelsToPoints(layout.columnWidth(c)));
        total += layout.columnWidth(c);
    }
    const double totalPt = pixelsToPoints(total);
    m_scale = 1;
    // The scale only ever shrinks, down to 0.1. For example, 1000 px is 750 pt; on a 494 pt wide
    // printable area the scale is about 0.66.
    if (m_settings.fitToWidth && totalPt > paper.width())
        m_scale = std::max(0.1, paper.width() / totalPt);
    // The edge room is subtracted from both page dimensions, at the print scale, so the cells plus
    // their outer borders fit.
    const double edge = pixelsToPoints(kEdgePx) * m_scale;

    std::vector<double> heights;
    std::vector<bool> empty;
    heights.reserve(used->rowCount());
    empty.reserve(used->rowCount());
    for (ss::RowIndex r = used->firstRow; r <= used->lastRow; ++r) {
        heights.push_back(pixelsToPoints(layout.rowHeight(r)));
        empty.push_back(layout.isEmptyRow(r));
    }
    std::vector<std::size_t> manual;
    // Sheet breaks are turned into indices relative to the used block. Only breaks strictly inside
    // it are kept.
    for (ss::RowIndex b : layout.sheet().printSetup().rowBreaks) {
        if (b > used->firstRow && b <= used->lastRow)
            manual.push_back(b - used->firstRow);
    }
    const auto rowStarts = paginateRows(heights, empty, paper.height() - edge, m_scale, manual);
    const auto colStarts = paginateColumns(widths, paper.width() - edge, m_scale);
    // Down, then over.
    for (std::size_t cb = 0; cb < colStarts.size(); ++cb) {
        const ss::ColIndex c0 = used->firstCol + ss::ColIndex(colStarts[cb]);
        // The last band and the last row group end at the used block's edge.
        const ss::ColIndex c1 = cb + 1 < colStarts.size() ? used->firstCol + ss::ColIndex(colStarts[cb + 1]) - 1 : used->lastCol;
        for (std::size_t rb = 0; rb < rowStarts.size(); ++rb) {
            const ss::RowIndex r0 = used->firstRow + ss::RowIndex(rowStarts[rb]);
            const ss::RowIndex r1 = rb + 1 < rowStarts.size() ? used->firstRow + ss::RowIndex(rowStarts[rb + 1]) - 1 : used->lastRow;
            m_pages.push_back({r0, c0, r1, c1});
        }
    }
}

// An index out of range paints nothing.
void SheetPrint::paintPage(QPainter& p, int index) const
{
    if (index < 0 || index >= pageCount())
        return;
    p.save();
    // From here on one unit is one pixel at 96 dpi, shrunk by the print scale.
    p.scale(0.75 * m_scale, 0.75 * m_scale);
    PaintOptions opt;
    opt.gridlines = m_settings.gridlines;
    opt.cutLines = m_settings.cutLines;
    // The offset leaves kEdgePx for the borders on the left and top edges of the outer cells.
    m_renderer.paint(p, m_pages[std::size_t(index)], QPointF(kEdgePx, kEdgePx), opt);
    p.restore();
}

// `from` and `to` count from 1, and 0 means an open end. A `to` past the page count is clamped.
// With no pages the loop does not run, and the result is whether the painter ends cleanly.
bool SheetPrint::print(QPagedPaintDevice& device, const Progress& progress, int from, int to) const
{
    device.setPageLayout(m_settings.pageLayout);
    const int first = from > 0 ? from - 1 : 0;
    const int last = to > 0 ? std::min(to, pageCount()) - 1 : pageCount() - 1;
    QPainter p;
    if (!p.begin(&device))
        return false;
    // paintPage works in points, while the device painter works in device dots, so each page is
    // scaled by dots per point.
    const double dotsPerPoint = device.logicalDpiY() / 72.0;
    const int total = std::max(0, last - first + 1);
    for (int i = first; i <= last; ++i) {
        if (progress && !progress(i - first, total)) {
            p.end();
            return false;
        }
        // The painter starts on the device's first page, so a new page is needed only before each
        // later one.
        if (i > first)
            device.newPage();
        p.save();
        p.scale(dotsPerPoint, dotsPerPoint);
        paintPage(p, i);
        p.restore();
    }
    if (progress)
        progress(total, total);
    return p.end();
}

} // namespace sheetwindow
