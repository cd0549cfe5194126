// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "spreadsheet/model/style.h"
#include "spreadsheet/model/types.h"

#include <QColor>
#include <QPointF>

class QPainter;

namespace sheetwindow {

class CellPresenter;
class SheetLayout;

struct PaintOptions {
    bool gridlines = true;
    QColor gridColor = QColor(0xD4, 0xD4, 0xD4);
    // A dashed line through the middle of each empty row: where the strips are cut apart.
    bool cutLines = false;
    QColor cutColor = QColor(0x80, 0x80, 0x80);
};

// Paints a block of cells the way the sheet shows them: fills, gridlines, values with their
// fonts, alignment, wrapping and overflow into empty neighbours, borders in their styles, and
// merged ranges as one cell. Screen and paper share it; coordinates are pixels at 96 dpi and
// the painter's transform does zoom and paper scale. Cost grows with the cells of the block,
// not with the sheet.
class SheetRenderer {
public:
    SheetRenderer(const SheetLayout& layout, const CellPresenter& presenter);

    // Paints `area` with the top-left corner of its first cell at `origin`. Merged ranges that
    // reach into the area from outside are painted whole, clipped to the area.
    void paint(QPainter& painter, const ss::Range& area, QPointF origin, const PaintOptions& options) const;

    // Where the line of a border lies and how it is drawn: exposed for the look tests.
    static void drawBorder(QPainter& painter, QPointF from, QPointF to, const ss::BorderLine& line, bool horizontal);

private:
    const SheetLayout& m_layout;
    const CellPresenter& m_presenter;
};

} // namespace sheetwindow
