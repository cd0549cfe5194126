// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "widgets/qvbutton.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

// Framed button with a glyph: a bitmap of numGlyphs() cells side by side (0 normal, 1 disabled,
// 2 pressed, 3 held down in a group). The colour of the bitmap's bottom-left pixel is drawn
// transparent. Assigning a bitmap whose width is a whole multiple of its height sets
// numGlyphs() to that multiple when it is 1 to 4, else to 1.
//
// Placement: with margin() 0 or more the glyph stands margin() pixels inside the client
// rectangle inset by 5, on the side given by glyphLayout(), centred across; the caption takes
// the rest of that rectangle less the cell and spacing(). margin() -1 centres glyph and caption
// together. A hot-tracking button does not move its glyph when pressed.
class TQvBitBtn : public TQvButton {
    Q_OBJECT
public:
    enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
    Q_ENUM(TButtonLayout)

    explicit TQvBitBtn(QWidget* parent = nullptr);
    ~TQvBitBtn() override;

    const QImage& glyph() const { return m_glyph; }
    void setGlyph(const QImage& glyph);
    int numGlyphs() const { return m_numGlyphs; }
    // Clamped to 1..4.
    void setNumGlyphs(int count);
    // Named glyphLayout because QWidget::layout() is taken.
    TButtonLayout glyphLayout() const { return m_layout; }
    void setGlyphLayout(TButtonLayout layout);
    int margin() const { return m_margin; }
    // Values below -1 are refused (the margin stays).
    void setMargin(int margin);
    int spacing() const { return m_spacing; }
    void setSpacing(int spacing);

    // Index of the glyph cell drawn in the current state.
    int currentCell() const;

    struct Placement {
        QPoint glyph; // top-left of the glyph cell
        QRect text;   // text rectangle T
    };
    // Pure placement rule for a button of `button` size, a glyph cell of `cell` size (empty for
    // no glyph) and a caption measuring `caption` (used to centre both when margin is -1).
    static Placement place(const QSize& button, const QSize& cell, TButtonLayout layout, int margin, int spacing,
                           const QSize& caption);

    // The button's option with the glyph cell placed and the caption in the rest.
    LookOption lookOption() const override;

protected:
    QImage glyphImage(int cell) const override;

private:
    void rebuildCells();

    QImage m_glyph;
    std::vector<QImage> m_cells;
    int m_numGlyphs = 1;
    TButtonLayout m_layout = blGlyphLeft;
    int m_margin = 2;
    int m_spacing = 4;
};
