// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "spreadsheet/model/workbook.h"
#include "spreadsheet/window/numberformat.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace sheetwindow {

class SheetLayout;

// Everything needed to draw one cell, resolved from the workbook's style table.
struct CellLook {
    QString text;              // the value as displayed, number format applied
    QFont font;                // pixel-sized for 96 dpi
    QColor textColor;
    QColor fill;               // invalid when the cell has no fill
    Qt::BrushStyle fillPattern = Qt::SolidPattern;
    QColor patternColor;       // the pattern's colour over `fill` for non-solid patterns
    Qt::Alignment alignment;   // horizontal and vertical
    bool wrap = false;
    bool numeric = false;      // numbers and dates show #### when they do not fit
    bool hasValue = false;
    int indentPx = 0;
    ss::Borders borders;
};

// Turns cells into CellLooks. Caches the Qt form of each style (font, colours, alignment),
// so a screenful costs little more than formatting its values. Single thread; the workbook
// must outlive it.
class CellPresenter {
public:
    explicit CellPresenter(const ss::Workbook& book);

    const ss::Workbook& workbook() const { return m_book; }

    // The look of a cell; an absent cell takes its column's style.
    CellLook look(const ss::Sheet& sheet, const ss::Cell* cell, ss::ColIndex col) const;
    CellLook look(const ss::Sheet& sheet, ss::RowIndex row, ss::ColIndex col) const;
    // The displayed text alone.
    QString displayText(const ss::Sheet& sheet, const ss::Cell& cell) const;

    // The Qt font for a workbook font at 96 dpi (size rounded to whole pixels, as Excel
    // renders it on screen).
    static QFont qtFont(const ss::Font& font);
    // The widest of the digits 0 to 9 in the workbook's default font, in pixels: the unit of
    // column widths.
    int maxDigitWidth() const;
    // The height a row without a height of its own needs, in points: the tallest font of its
    // cells and its wrapped texts at their column widths. Cached by text, style and width.
    double autoRowHeight(const ss::Sheet& sheet, const ss::Row& row, const SheetLayout& layout) const;

    static QColor toQColor(ss::Color c, const QColor& automatic);

private:
    struct StyleLook {
        QFont font;
        QColor textColor;
        QColor fill;
        Qt::BrushStyle fillPattern = Qt::SolidPattern;
        QColor patternColor;
        ss::HAlign horizontal = ss::HAlign::General;
        Qt::Alignment vertical = Qt::AlignBottom;
        bool wrap = false;
        int indentPx = 0;
        double heightFactor = 0; // font size over the default font size, when larger
        NumberFormat format{"General"};
        bool plainText = true; // texts show as they are (General or "@")
    };
    const StyleLook& styleLook(ss::StyleId id) const;

    const ss::Workbook& m_book;
    mutable std::vector<std::unique_ptr<StyleLook>> m_styles;
    mutable std::map<std::tuple<ss::StringId, ss::StyleId, int>, double> m_wrapHeights;
};

} // namespace sheetwindow
