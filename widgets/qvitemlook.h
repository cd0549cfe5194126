// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QColor>
#include <QRect>

class QFont;
class QString;

class QPainter;
class QPalette;

// The look that the control set's item views (list, tree, image combo) share: how an item's
// state turns into colours, the views' flat frame, and the dotted focus mark. Pure functions
// except the two that draw.
namespace qv {

struct ItemState {
    bool selected = false;
    // The item holds the focus mark (it is the view's current item).
    bool current = false;
    // The view has the keyboard focus.
    bool viewFocused = false;
    // Whether a view without the focus hides its selection.
    bool hideSelection = true;
    // Drawn as a drop target while something is dragged over it.
    bool dropTarget = false;
    // The dimmed state of items that were cut (or are hidden files): the icon is ghosted.
    bool cut = false;
    bool enabled = true;
    friend bool operator==(const ItemState&, const ItemState&) = default;
};

struct ItemColors {
    // Fill behind the item's text; invalid when the view's base shows through.
    QColor background;
    QColor text;
    // Whether the dotted focus mark goes round the text.
    bool focusMark = false;
    // Opacity of the icon and its overlay.
    qreal iconOpacity = 1.0;
};

// Colours are the control set's system colours (qv::sysColor). Plain items: window text.
// Selected (or drop target) in a focused view: highlight and highlighted text. Selected in a
// view without the focus: the button face behind window text, or nothing when the view hides
// its selection then. A disabled view shows grey text and no selection. The focus mark goes
// round the current item while the view has the focus. Cut items show their icon at half
// opacity, blended with what lies behind it.
ItemColors itemColors(const ItemState& state, const QPalette& palette);

// Where the parts of an item go.
struct ItemGeometry {
    QRect icon;   // empty where the item shows no icon
    QRect label;  // the caption's box: highlight and focus mark
    QRect text;
    int textFlags = 0;
    friend bool operator==(const ItemGeometry&, const ItemGeometry&) = default;
};

// Small items (a 16-pixel icon before a one-line caption: list rows, tree nodes, combo items).
constexpr int IconMargin = 2;   // before the icon
constexpr int LabelGap = 2;     // between the icon and the caption's box
constexpr int LabelPadding = 2; // inside the caption's box, either side of the text

// A small item in `cell`: the icon at the cell's left, vertically centred; the caption's box
// after it, as wide as the text plus its padding and cut at the cell's right edge.
ItemGeometry smallItemGeometry(const QRect& cell, int textWidth);

// Width of `text` in `font`, rounded up, so that a box this wide shows it whole (rounding the
// fractional width to the nearest pixel can leave it a fraction short, and it would be cut).
int textWidth(const QFont& font, const QString& text);

// The views' one-pixel flat border (the 3-D dark shadow): the same line as the flat edit's.
QColor flatFrameColor(const QPalette& palette);

// The dotted focus border: every second pixel along each side of `rect`, starting with the
// second one, set to `color`.
void drawFocusMark(QPainter& painter, const QRect& rect, const QColor& color);

// The flat border of a view on the outermost pixels of `rect`.
void drawFlatFrame(QPainter& painter, const QRect& rect, const QPalette& palette);

} // namespace qv
