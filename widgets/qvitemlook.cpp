// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "widgets/qvitemlook.h"

#include "widgets/qvimageprovider.h"
#include "widgets/qvsyscolor.h"

#include <QPainter>
#include <QPalette>

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace qv {

ItemGeometry smallItemGeometry(const QRect& cell, int textWidth)
{
    const int small = TQvImageProvider::SmallSize;
    ItemGeometry g;
    // Worked example: a cell at (0,0), 100×20, with textWidth 40 puts the icon at (2,2) 16×16.
    // labelLeft is then 17+1+2 = 20 and room 80, giving a label 44 wide at x 20 and text 40 wide
    // at x 22.
    g.icon = QRect(cell.left() + IconMargin, cell.top() + (cell.height() - small) / 2, small, small);
    const int labelLeft = g.icon.right() + 1 + LabelGap;
    // Clamped at zero, so a cell too narrow for anything after the icon gives an empty label, not
    // a negative width.
    const int room = std::max(0, cell.right() + 1 - labelLeft);
    g.label = QRect(labelLeft, cell.top(), std::min(textWidth + 2 * LabelPadding, room), cell.height());
    // When room runs short, the text loses the padding on both sides rather than reaching the
    // label's edge; room 10 leaves the text 6.
    g.text = QRect(labelLeft + LabelPadding, cell.top(), std::max(0, std::min(textWidth, room - 2 * LabelPadding)), cell.height());
    g.textFlags = int(Qt::AlignLeft | Qt::AlignVCenter) | Qt::TextSingleLine;
    return g;
}

ItemColors itemColors(const ItemState& state, const QPalette& palette)
{
    ItemColors colors;
    colors.iconOpacity = state.cut ? 0.5 : 1.0;
    // The early return leaves a disabled item with no background and no focus mark, whatever its
    // selection or focus.
    if (!state.enabled) {
        colors.text = sysColor(palette, clGrayText);
        return colors;
    }
    colors.text = sysColor(palette, clWindowText);
    const bool marked = state.selected || state.dropTarget;
    // A drop target takes the highlight even while its view lacks the focus.
    if (marked && (state.viewFocused || state.dropTarget)) {
        colors.background = sysColor(palette, clHighlight);
        colors.text = sysColor(palette, clHighlightText);
    } else if (marked && !state.hideSelection) {
        colors.background = sysColor(palette, clBtnFace);
        colors.text = sysColor(palette, clWindowText);
    }
    colors.focusMark = state.current && state.viewFocused;
    return colors;
}

int textWidth(const QFont& font, const QString& text)
{
    return int(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}

QColor flatFrameColor(const QPalette& palette)
{
    return sysColor(palette, cl3DDkShadow);
}

void drawFocusMark(QPainter& painter, const QRect& rect, const QColor& color)
{
    if (rect.isEmpty())
        return;
    // The dots start one pixel in from each corner; a rect spanning x 0 to 5 gets dots at 1, 3 and
    // 5 on its top and bottom rows.
    for (int x = rect.left() + 1; x <= rect.right(); x += 2) {
        painter.fillRect(QRect(x, rect.top(), 1, 1), color);
        painter.fillRect(QRect(x, rect.bottom(), 1, 1), color);
    }
    for (int y = rect.top() + 1; y <= rect.bottom(); y += 2) {
        painter.fillRect(QRect(rect.left(), y, 1, 1), color);
        painter.fillRect(QRect(rect.right(), y, 1, 1), color);
    }
}

void drawFlatFrame(QPainter& painter, const QRect& rect, const QPalette& palette)
{
    painter.save();
    painter.setPen(flatFrameColor(palette));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen's drawRect covers one pixel past the rect's right and bottom, so shrinking
    // by one keeps the line on the rect's outermost pixels.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
}

} // namespace qv
