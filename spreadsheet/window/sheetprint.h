// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "spreadsheet/model/sheet.h"
#include "spreadsheet/window/sheetrenderer.h"

#include <QPageLayout>

#include <functional>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace sheetwindow {

class CellPresenter;
class SheetLayout;

// How a sheet goes onto paper. The page layout carries paper, orientation and margins.
struct PrintSettings {
    QPageLayout pageLayout = defaultPageLayout();
    bool fitToWidth = true;   // shrink so that every column fits the page width
    bool cutLines = false;    // a dashed cut line through each empty row between strips
    bool gridlines = false;

    static QPageLayout defaultPageLayout();
    // The sheet's own print options (paper, orientation, margins) over the defaults.
    static PrintSettings fromSheet(const ss::PrintSetup& setup);
};

// The pages of one sheet: its used block cut into pages (rows never splitting a strip, then
// columns when they do not fit), and the painting of any page. Cheap to build again when the
// settings change: linear in the rows.
class SheetPrint {
public:
    SheetPrint(const SheetLayout& layout, const CellPresenter& presenter, const PrintSettings& settings);

    const PrintSettings& settings() const { return m_settings; }
    int pageCount() const { return int(m_pages.size()); }
    // Print scale: 1 is 100 %.
    double scale() const { return m_scale; }
    // The cells of page `index`.
    const ss::Range& pageArea(int index) const { return m_pages.at(std::size_t(index)); }

    // Paints page `index` in points, with the printable area's top-left corner at the
    // painter's origin (where QPrinter and QPdfWriter put it).
    void paintPage(QPainter& painter, int index) const;

    // Prints pages `from` to `to` (counted from 1; 0 and 0 for all) on a printer or PDF
    // writer, whose page layout it sets. `progress` is called before each page with the
    // number done and the total; when it returns false the job stops and print returns false.
    using Progress = std::function<bool(int done, int total)>;
    bool print(QPagedPaintDevice& device, const Progress& progress = {}, int from = 0, int to = 0) const;

private:
    const SheetLayout& m_layout;
    SheetRenderer m_renderer;
    PrintSettings m_settings;
    double m_scale = 1;
    std::vector<ss::Range> m_pages;
};

} // namespace sheetwindow
