// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "widgets/qvbitbtn.h"


TQvBitBtn::TQvBitBtn(QWidget* parent)
    : TQvButton(parent)
{
}

TQvBitBtn::~TQvBitBtn() = default;

// A strip whose width is a whole multiple of its height is split into square cells. 64x16 gives 4;
// 80x16 gives 5, which is out of range, so 1. For 40x16 the earlier count is kept.
void TQvBitBtn::setGlyph(const QImage& glyph)
{
    m_glyph = glyph;
    if (glyph.height() != 0 && glyph.width() % glyph.height() == 0) {
        const int count = glyph.width() / glyph.height();
        m_numGlyphs = (count >= 1 && count <= 4) ? count : 1;
    }
    rebuildCells();
}

void TQvBitBtn::setNumGlyphs(int count)
{
    // Counts outside 1 to 4 are clamped to the nearest bound rather than refused.
    count = qBound(1, count, 4);
    if (m_numGlyphs == count)
        return;
    m_numGlyphs = count;
    rebuildCells();
}

void TQvBitBtn::setGlyphLayout(TButtonLayout layout)
{
    if (m_layout == layout)
        return;
    m_layout = layout;
    update();
}

void TQvBitBtn::setMargin(int margin)
{
    // Values below -1 are ignored; -1 selects the centred block that place lays out.
    if (margin < -1 || m_margin == margin)
        return;
    m_margin = margin;
    update();
}

void TQvBitBtn::setSpacing(int spacing)
{
    if (m_spacing == spacing)
        return;
    m_spacing = spacing;
    update();
}

void TQvBitBtn::rebuildCells()
{
    m_cells.clear();
    // A null image has width 0, so cellWidth is 0 and no cells are built.
    const int cellWidth = m_glyph.width() / m_numGlyphs;
    if (m_glyph.isNull() || cellWidth == 0) {
        update();
        return;
    }
    // The bitmap has no alpha of its own: one colour, taken from its bottom-left pixel, stands
    // for "no paint".
    const QRgb key = m_glyph.pixel(0, m_glyph.height() - 1) & RGB_MASK;
    for (int i = 0; i < m_numGlyphs; ++i) {
        // After conversion to ARGB32 each scan line is one QRgb per pixel, and 0 is fully
        // transparent.
        QImage cell = m_glyph.copy(i * cellWidth, 0, cellWidth, m_glyph.height())
                          .convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < cell.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(cell.scanLine(y));
            for (int x = 0; x < cell.width(); ++x)
                if ((line[x] & RGB_MASK) == key)
                    line[x] = 0;
        }
        m_cells.push_back(std::move(cell));
    }
    update();
}

int TQvBitBtn::currentCell() const
{
    // The checks run in this order: disabled picks cell 1 before pressed (2) or a grouped button
    // held down (3). A strip lacking the chosen cell falls back to cell 0.
    if (!isEnabled() && m_numGlyphs >= 2)
        return 1;
    if (isDrawnPressed() && m_numGlyphs >= 3)
        return 2;
    if (groupIndex() != 0 && isDown() && m_numGlyphs >= 4)
        return 3;
    return 0;
}

TQvBitBtn::Placement TQvBitBtn::place(const QSize& button, const QSize& cell, TButtonLayout layout, int margin,
                                      int spacing, const QSize& caption)
{
    // The text rectangle starts as the button less 5 px on each side; the glyph branches trim it.
    const QRect inner(5, 5, button.width() - 10, button.height() - 10);
    Placement placement{QPoint(), inner};
    // Without a glyph the text keeps the whole inner rectangle and the glyph point stays (0, 0).
    if (cell.isEmpty())
        return placement;
    const bool horizontal = layout == blGlyphLeft || layout == blGlyphRight;
    // Centred across the text rectangle, rounding towards zero.
    const int centredY = 5 + (button.height() - 10 - cell.height() + 1) / 2;
    const int centredX = 5 + (button.width() - 10 - cell.width() + 1) / 2;

    if (margin >= 0) {
        // For example, margin 2, cell 16 and spacing 4 with the glyph on the left put the glyph at
        // x 7 and the text's left edge at 27.
        const int take = margin + (horizontal ? cell.width() : cell.height()) + spacing;
        QRect& text = placement.text;
        switch (layout) {
        case blGlyphLeft:
            placement.glyph = QPoint(inner.left() + margin, centredY);
            text.setLeft(inner.left() + take);
            break;
        case blGlyphRight:
            // inner.left() + inner.width() is one past the right edge, so the cell ends exactly
            // margin pixels inside it.
            placement.glyph = QPoint(inner.left() + inner.width() - margin - cell.width(), centredY);
            text.setRight(inner.right() - take);
            break;
        case blGlyphTop:
            placement.glyph = QPoint(centredX, inner.top() + margin);
            text.setTop(inner.top() + take);
            break;
        case blGlyphBottom:
            placement.glyph = QPoint(centredX, inner.top() + inner.height() - margin - cell.height());
            text.setBottom(inner.bottom() - take);
            break;
        }
        return placement;
    }

    // Margin -1: glyph, spacing and caption as one block in the middle.
    const int gap = caption.isEmpty() ? 0 : spacing;
    if (horizontal) {
        // For example, an inner width of 90, cell 16, spacing 4 and caption 50 give textWidth 50
        // and left = 5 + 20 / 2 = 15. The glyph goes at 15 and the text at 35. A wide caption is
        // cut to the room beside the glyph, never below 0.
        const int textWidth = qMax(0, qMin(caption.width(), inner.width() - cell.width() - gap));
        const int left = inner.left() + (inner.width() - (cell.width() + gap + textWidth)) / 2;
        if (layout == blGlyphLeft) {
            placement.glyph = QPoint(left, centredY);
            placement.text = QRect(left + cell.width() + gap, inner.top(), textWidth, inner.height());
        } else {
            placement.text = QRect(left, inner.top(), textWidth, inner.height());
            placement.glyph = QPoint(left + textWidth + gap, centredY);
        }
    } else {
        const int textHeight = qMax(0, qMin(caption.height(), inner.height() - cell.height() - gap));
        const int top = inner.top() + (inner.height() - (cell.height() + gap + textHeight)) / 2;
        if (layout == blGlyphTop) {
            placement.glyph = QPoint(centredX, top);
            placement.text = QRect(inner.left(), top + cell.height() + gap, inner.width(), textHeight);
        } else {
            placement.text = QRect(inner.left(), top, inner.width(), textHeight);
            placement.glyph = QPoint(centredX, top + textHeight + gap);
        }
    }
    return placement;
}

TQvButton::LookOption TQvBitBtn::lookOption() const
{
    LookOption option = TQvButton::lookOption();
    const QSize cell = m_cells.empty() ? QSize() : m_cells.front().size();
    QSize caption;
    // The caption is measured only for the centred layout, with the glyph's width and the spacing
    // taken off when they share a row.
    if (m_margin == -1 && !cell.isEmpty()) {
        const bool horizontal = m_layout == blGlyphLeft || m_layout == blGlyphRight;
        caption = captionSize(width() - 10 - (horizontal ? cell.width() + m_spacing : 0));
    }
    const Placement placement = place(size(), cell, m_layout, m_margin, m_spacing, caption);
    option.caption.textRect = placement.text;
    option.glyph = cell;
    option.glyphAt = placement.glyph;
    option.glyphCell = currentCell();
    return option;
}

QImage TQvBitBtn::glyphImage(int cell) const
{
    // Before any glyph is set, or for a cell the strip lacks, the result is an empty image.
    if (cell < 0 || cell >= int(m_cells.size()))
        return QImage();
    return m_cells[size_t(cell)];
}
