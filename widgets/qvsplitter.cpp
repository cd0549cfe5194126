// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "widgets/qvsplitter.h"

#include "widgets/qvsplitterpane.h"
#include "widgets/qvsyscolor.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace {

// Halves go to the even neighbour (the default rounding mode of the floating-point unit).
int roundEven(double value)
{
    // std::nearbyint follows the current rounding mode, which is round-to-nearest-even by default:
    // 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(value));
}

// A rectangle given along the position's axis and across it.
QRect axisRect(TQvSplitter::TOrientation orientation, int along, int alongSize, int across, int acrossSize)
{
    // Horizontal orientation puts the panes side by side, so the axis of the position is x.
    if (orientation == TQvSplitter::orHorizontal)
        return QRect(along, across, alongSize, acrossSize);
    return QRect(across, along, acrossSize, alongSize);
}

QCursor hotSpotCursor(TQvSplitter::TOrientation orientation)
{
    // A vertical bar (panes side by side) takes the cursor whose arrows point left and right.
    const QPixmap pixmap(orientation == TQvSplitter::orHorizontal ? QStringLiteral(":/cursors/hotspot-h.xpm")
                                                                  : QStringLiteral(":/cursors/hotspot-v.xpm"));
    // The cursor's hot spot lies at the pixmap's centre.
    return QCursor(pixmap, pixmap.width() / 2, pixmap.height() / 2);
}

// The pixels of a filled triangle, its edges included; the painter's polygon fill leaves out
// the right and bottom edges, which would cut the small arrows short.
QPolygon trianglePixels(const QPolygon& triangle)
{
    // Anything other than three points yields no pixels.
    QPolygon pixels;
    if (triangle.size() != 3)
        return pixels;
    const QPoint a = triangle.point(0);
    const QPoint b = triangle.point(1);
    const QPoint c = triangle.point(2);
    // The sign of this cross product tells which side of the line through p and q the point r lies
    // on; zero means r is on that line.
    auto side = [](QPoint p, QPoint q, QPoint r) {
        return (q.x() - p.x()) * (r.y() - p.y()) - (q.y() - p.y()) * (r.x() - p.x());
    };
    const QRect box = triangle.boundingRect();
    // The bounding box is scanned with inclusive right and bottom bounds, so the pixels on those
    // edges are tested too.
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QPoint p(x, y);
            const int s1 = side(a, b, p);
            const int s2 = side(b, c, p);
            const int s3 = side(c, a, p);
            // A pixel counts when all three signs agree; zeros count with either sign, so edge
            // pixels are kept and both windings work.
            if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0))
                pixels << p;
        }
    return pixels;
}

} // namespace

// The inverted checkered bar that follows the mouse during a drag without realTimeDrag. It is a
// child of the splitter raised above the panes, so it inverts what they show beneath it and
// never draws outside the splitter; moving it repaints what it covered before.
class TQvSplitter::DragBar : public QWidget {
public:
    explicit DragBar(TQvSplitter* splitter)
        : QWidget(splitter)
    {
        // The bar lets mouse events through, so moves and the release keep reaching the splitter
        // during the drag.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // A 2x2 checkerboard: white on one diagonal, black on the other.
        QImage tile(2, 2, QImage::Format_RGB32);
        tile.setPixel(0, 0, qRgb(255, 255, 255));
        tile.setPixel(1, 1, qRgb(255, 255, 255));
        tile.setPixel(1, 0, qRgb(0, 0, 0));
        tile.setPixel(0, 1, qRgb(0, 0, 0));
        m_tile = tile;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // White tile pixels invert, black ones leave the pixel; the tile is anchored at the
        // splitter's origin, so the pattern does not crawl as the bar moves.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        // The brush origin is the splitter's origin expressed in the bar's coordinates.
        painter.setBrushOrigin(-pos());
        painter.fillRect(rect(), QBrush(m_tile));
    }

private:
    QImage m_tile;
};

TQvSplitter::TQvSplitter(QWidget* parent)
    : TQvCustomPanel(parent)
    , m_upperLeftPane(new TQvSplitterPane(this))
    , m_lowerRightPane(new TQvSplitterPane(this))
    , m_upperLeft(this, m_upperLeftPane)
    , m_lowerRight(this, m_lowerRightPane)
{
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    resize(200, 100);
    // The panes are placed at once for the initial 200 by 100 size.
    relayout();
}

TQvSplitter::~TQvSplitter()
{
    // The application-wide filter is installed only during a drag, so it is removed when the
    // splitter dies in the middle of one.
    if (m_dragging)
        qApp->removeEventFilter(this);
}

// --- Pure rules ---

int TQvSplitter::largestPosition(const Limits& limits)
{
    const int length = std::max(0, limits.length);
    int far = limits.ignoreMargins ? 0 : std::clamp(limits.marginMax, 0, length);
    // Example: length 300, marginMax 20, bar 5, border 2 gives 300 - 20 - 5 - 4 = 271; with
    // ignoreMargins it gives 291.
    return std::max(0, length - far - limits.splitterWidth - 2 * limits.borderWidth);
}

int TQvSplitter::boundPosition(int position, const Limits& limits)
{
    // With one pane hidden the position is kept unbounded and applies again when both show.
    if (!limits.bothVisible)
        return position;
    const int length = std::max(0, limits.length);
    int nearMargin = 0;
    if (!limits.ignoreMargins) {
        // Margins that add up to more than the length are cut, the near one first.
        const int far = std::clamp(limits.marginMax, 0, length);
        // Example: length 100, marginMax 70, marginMin 50 gives far 70 and near clamp(50, 0, 30) =
        // 30.
        nearMargin = std::clamp(limits.marginMin, 0, length - far);
    }
    position = std::max(position, nearMargin);
    // The lower bound is applied first and the upper one last, so the upper bound wins when the
    // two cross.
    return std::min(position, largestPosition(limits));
}

int TQvSplitter::percentOf(int position, int length, int splitterWidth)
{
    // The share is measured against the length less half the bar; example: position 100, length
    // 405, bar 10 gives divisor 400 and 25. A zero divisor gives 0.
    const int divisor = length - splitterWidth / 2;
    if (divisor == 0)
        return 0;
    return roundEven(position * 100.0 / divisor);
}

int TQvSplitter::positionOfPercent(int percent, int length, int splitterWidth)
{
    // The inverse of percentOf: 25 with length 405 and bar 10 gives 25 * 400 / 100 = 100.
    return roundEven(double(percent) * (length - splitterWidth / 2) / 100.0);
}

TQvSplitter::Layout TQvSplitter::layoutFor(const QRect& client, TOrientation orientation, int position,
                                            int splitterWidth, bool upperLeftVisible, bool lowerRightVisible,
                                            int hotSpotSizePercent)
{
    const bool horizontal = orientation == orHorizontal;
    const int start = horizontal ? client.left() : client.top();
    const int extent = std::max(0, horizontal ? client.width() : client.height());
    const int across = horizontal ? client.top() : client.left();
    const int thickness = std::max(0, horizontal ? client.height() : client.width());
    auto rect = [&](int along, int size) { return axisRect(orientation, along, size, across, thickness); };

    Layout layout;
    if (upperLeftVisible && lowerRightVisible) {
        // Whatever the stored position, nothing leaves the client rectangle.
        const int first = std::clamp(position, 0, extent);
        const int bar = std::clamp(splitterWidth, 0, extent - first);
        layout.upperLeft = rect(start, first);
        layout.bar = rect(start + first, bar);
        layout.lowerRight = rect(start + first + bar, extent - first - bar);
    } else if (upperLeftVisible) {
        layout.upperLeft = rect(start, extent);
        // The hidden pane gets zero size at the far end, and the bar stays empty.
        layout.lowerRight = rect(start + extent, 0);
    } else if (lowerRightVisible) {
        layout.upperLeft = rect(start, 0);
        layout.lowerRight = rect(start, extent);
    } else {
        layout.upperLeft = rect(start, 0);
        layout.lowerRight = rect(start + extent, 0);
    }

    // An empty bar, from a hidden pane or no room left, gets no hot spot.
    if (!layout.bar.isEmpty()) {
        const int barLength = thickness;
        // The hot spot length is the rounded percentage of the bar's length, halved and doubled so
        // it is even; example: thickness 101 at 30% gives round(30.3) = 30, half 15, so 30 pixels
        // around across + 50.
        const int half = roundEven(double(std::clamp(hotSpotSizePercent, 0, 100)) * barLength / 100.0) / 2;
        const int middle = across + barLength / 2;
        const int barStart = horizontal ? layout.bar.left() : layout.bar.top();
        const int barSize = horizontal ? layout.bar.width() : layout.bar.height();
        // The hot spot runs along the bar: across the position's axis.
        layout.hotSpot = horizontal ? QRect(barStart, middle - half, barSize, 2 * half)
                                    : QRect(middle - half, barStart, 2 * half, barSize);
    }
    return layout;
}

TQvSplitter::TCursorKind TQvSplitter::cursorAt(const Layout& layout, const QPoint& point, bool lockBar,
                                               bool hotSpotVisible)
{
    // The hot spot takes precedence over the bar, and a locked bar shows the normal cursor
    // everywhere outside the hot spot.
    if (hotSpotVisible && layout.hotSpot.contains(point))
        return ckHotSpot;
    if (!lockBar && layout.bar.contains(point))
        return ckSplit;
    return ckNormal;
}

TQvSplitter::Look TQvSplitter::look(const LookOption& option)
{
    Look look;
    look.bar = option.bar;
    look.barColor = option.color;
    // Horizontal orientation puts the panes side by side, so the bar stands upright and its
    // thickness is its width.
    const bool vertical = option.orientation == orHorizontal; // the bar itself stands upright
    if (option.bar.isEmpty())
        return look;

    if (option.style == ssGroove || option.style == ssBump) {
        const QColor first = option.style == ssGroove ? option.shadow : option.highlight;
        const QColor second = option.style == ssGroove ? option.highlight : option.shadow;
        const int thickness = vertical ? option.bar.width() : option.bar.height();
        // Two 3-pixel strips, 6 pixels in all, are centred across the bar; example: a bar 10 wide
        // gives offset 2 and strips starting at 2 and 5.
        const int offset = (thickness - 6) / 2;
        for (int i = 0; i < 2; ++i) {
            const QRect strip = vertical ? QRect(option.bar.left() + offset + 3 * i, option.bar.top(), 3,
                                                 option.bar.height())
                                         : QRect(option.bar.left(), option.bar.top() + offset + 3 * i,
                                                 option.bar.width(), 3);
            // Clipping to the bar keeps the strips inside a bar narrower than 6 pixels. A groove
            // puts the shadow at top-left and the highlight at bottom-right; a bump swaps them.
            look.strips.push_back({strip & option.bar, first, second});
        }
    }

    const QRect hot = option.hotSpot;
    if (!option.hotSpotVisible || hot.isEmpty())
        return look;
    look.hotSpotFrame = hot;
    look.frameColor = option.hotSpotFrameColor;
    look.dotColor = option.hotSpotDotColor;
    // The fills lie inside the one-pixel frame.
    const QRect inside = hot.adjusted(1, 1, -1, -1);
    // Along the bar: the hot spot's start, length and middle.
    const int start = vertical ? hot.top() : hot.left();
    const int length = vertical ? hot.height() : hot.width();
    const int middle = start + length / 2;
    const bool open = option.state == hssOpen;

    if (option.direction != hsdBoth) {
        // A hot spot with one direction highlights its whole inside while hovered.
        look.fills.push_back({inside, option.hovered ? option.hotSpotHighlight : option.hotSpotColor});
    } else {
        look.fills.push_back({inside, option.hotSpotColor});
        // With both directions, a collapsed hot spot highlights all of it when hovered; an open
        // one highlights only the half under the pointer.
        if (option.hovered && !open) {
            look.fills.push_back({inside, option.hotSpotHighlight});
        } else if (option.hovered) {
            QRect half = inside;
            if (vertical) {
                // Each half stops one pixel short of the middle, where the cross line goes.
                if (option.hoverFirstHalf)
                    half.setBottom(middle - 1);
                else
                    half.setTop(middle + 1);
            } else {
                if (option.hoverFirstHalf)
                    half.setRight(middle - 1);
                else
                    half.setLeft(middle + 1);
            }
            look.fills.push_back({half, option.hotSpotHighlight});
        }
        if (open)
            look.crossLine = vertical ? QRect(hot.left(), middle, hot.width(), 1) : QRect(middle, hot.top(), 1, hot.height());
    }

    // Arrows point the way a click moves the bar: towards the minimum or the maximum.
    bool nearToMin = true;
    bool farToMin = true;
    // A pane collapsed to the minimum reopens towards the maximum, so both arrows point that way,
    // and the reverse when it is collapsed to the maximum.
    if (option.state == hssClosedMin) {
        nearToMin = farToMin = false;
    } else if (option.state == hssClosedMax) {
        nearToMin = farToMin = true;
    } else if (option.direction == hsdMax) {
        nearToMin = farToMin = false;
    } else if (option.direction == hsdBoth) {
        // An open hot spot with both directions points its near arrow to the minimum and its far
        // arrow to the maximum.
        farToMin = false;
    }
    const int centre = vertical ? hot.left() + hot.width() / 2 : hot.top() + hot.height() / 2;
    auto arrow = [&](int at, bool toMin) {
        // d sets on which side of the centre the tip lies: towards the minimum is left for an
        // upright bar and up for a lying one.
        const int d = toMin ? 1 : -1;
        if (vertical)
            return QPolygon({QPoint(centre + d, at - 2), QPoint(centre - d, at), QPoint(centre + d, at + 2)});
        return QPolygon({QPoint(at - 2, centre + d), QPoint(at, centre - d), QPoint(at + 2, centre + d)});
    };
    // The arrows sit 8 pixels in from each end of the hot spot.
    look.arrows.push_back(arrow(start + 8, nearToMin));
    look.arrows.push_back(arrow(start + length - 1 - 8, farToMin));

    // Dots are spaced 3 pixels apart starting 15 pixels in; example: length 62 gives 30 / 3 + 1 =
    // 11 dots at offsets 15 to 45, before the far arrow at 53.
    const int dots = (length - 32) / 3 + 1;
    for (int i = 0; i < dots; ++i) {
        const int at = start + 15 + 3 * i;
        // Dots within 3 pixels of the middle are left out so the cross line stays clear.
        if (option.direction == hsdBoth && open && std::abs(at - middle) <= 3)
            continue;
        look.dots.push_back(vertical ? QPoint(centre, at) : QPoint(at, centre));
    }
    return look;
}

TQvSplitter::LookOption TQvSplitter::lookOption() const
{
    LookOption option;
    // All widget state goes into the option, so look() itself reads nothing from the widget.
    option.bar = m_layout.bar;
    option.hotSpot = m_layout.hotSpot;
    option.orientation = m_orientation;
    option.style = m_splitterStyle;
    option.color = color();
    option.highlight = qv::sysColor(palette(), qv::clBtnHighlight);
    option.shadow = qv::sysColor(palette(), qv::clBtnShadow);
    option.hotSpotVisible = m_hotSpotVisible;
    option.direction = m_hotSpotDirection;
    option.state = m_hotSpotState;
    option.hovered = m_hotSpotHovered;
    option.hoverFirstHalf = m_hoverFirstHalf;
    option.hotSpotColor = hotSpotColor();
    option.hotSpotHighlight = hotSpotHighlight();
    option.hotSpotFrameColor = hotSpotFrameColor();
    option.hotSpotDotColor = hotSpotDotColor();
    return option;
}

// --- Properties ---

int TQvSplitter::length() const
{
    return m_orientation == orHorizontal ? width() : height();
}

TQvSplitter::Limits TQvSplitter::limits() const
{
    Limits limits;
    limits.length = length();
    limits.splitterWidth = m_splitterWidth;
    limits.marginMin = m_marginMin;
    limits.marginMax = m_marginMax;
    limits.borderWidth = borderWidth();
    limits.bothVisible = m_upperLeft.visible() && m_lowerRight.visible();
    // The margins are ignored only while the hot spot holds a pane collapsed and the option is on.
    limits.ignoreMargins = m_hotSpotState != hssOpen && m_hotSpotIgnoreMargins;
    return limits;
}

void TQvSplitter::setOrientation(TOrientation orientation)
{
    if (m_orientation == orientation)
        return;
    m_orientation = orientation;
    // A new orientation changes length(), so the position is bounded and laid out again; the hover
    // is cleared because the hot spot has moved.
    applyResize();
    if (m_hotSpotHovered)
        setHotSpotHover(false, true);
}

void TQvSplitter::setPosition(int position)
{
    // During a resize the same position is still passed on, so it is bounded again by the new
    // limits.
    if (position == m_position && !m_resizing)
        return;
    // A position set from outside is the size to grow back to after the splitter shrank.
    if (changePosition(position))
        m_manualPosition = m_fixedPane == fpUpperLeft ? m_position : length() - m_position;
}

bool TQvSplitter::changePosition(int position)
{
    if (position == m_position && !m_resizing)
        return true;
    const int bounded = boundPosition(position, limits());
    // The callback sees the bounded value; refusing it leaves position, share and layout unchanged
    // and returns false.
    if (m_onChanging && !m_onChanging(bounded))
        return false;
    m_position = bounded;
    // While the splitter resizes with usePercent the share is what sets the position; taking it
    // back from the rounded position would let it drift on small lengths.
    if (!(m_resizing && m_usePercent))
        m_percent = percentOf(m_position, length(), m_splitterWidth);
    relayout();
    // The fixed size follows every accepted position, so a later resize keeps the fixed pane's
    // size.
    recomputeFixedSize();
    emit positionChanged(m_position);
    return true;
}

void TQvSplitter::recomputeFixedSize()
{
    m_fixedSize = m_fixedPane == fpUpperLeft ? m_position : length() - m_position;
}

void TQvSplitter::setSplitterWidth(int width)
{
    // The bar is at least one pixel wide.
    width = std::max(1, width);
    if (m_splitterWidth == width)
        return;
    m_splitterWidth = width;
    // A wider bar leaves less room: the position is bounded anew.
    applyResize();
}

void TQvSplitter::raiseWidth(int least)
{
    if (m_splitterWidth < least)
        setSplitterWidth(least);
}

void TQvSplitter::setMarginMin(int margin)
{
    margin = std::max(0, margin);
    // The margin is cut so both margins fit the length; example: length 100, marginMax 30, request
    // 90 gives 70.
    margin = std::min(margin, std::max(0, length() - m_marginMax));
    if (m_marginMin == margin)
        return;
    m_marginMin = margin;
    applyResize();
}

void TQvSplitter::setMarginMax(int margin)
{
    margin = std::max(0, margin);
    margin = std::min(margin, std::max(0, length() - m_marginMin));
    if (m_marginMax == margin)
        return;
    m_marginMax = margin;
    applyResize();
}

void TQvSplitter::setUsePercent(bool on)
{
    if (m_usePercent == on)
        return;
    m_usePercent = on;
    // Percent mode works only with the upper-left pane fixed, so switching it on moves the fixed
    // pane and takes the current size as the size to grow back to.
    if (on && m_fixedPane != fpUpperLeft) {
        m_fixedPane = fpUpperLeft;
        recomputeFixedSize();
        m_manualPosition = m_fixedSize;
    }
}

void TQvSplitter::setPercent(int percent)
{
    percent = std::clamp(percent, 0, 100);
    setUsePercent(true);
    const int target = positionOfPercent(percent, length(), m_splitterWidth);
    // The exact share is stored only when the position reached the target; a bounded or refused
    // position keeps the share changePosition derived.
    if (changePosition(target) && m_position == target) {
        m_percent = percent;
        m_manualPosition = m_position;
    }
}

void TQvSplitter::setPercentMin(int percent)
{
    // These shares become margins only in applyResize, so nothing moves until the next resize.
    m_percentMin = std::clamp(percent, 0, 100);
}

void TQvSplitter::setPercentMax(int percent)
{
    m_percentMax = std::clamp(percent, 0, 100);
}

void TQvSplitter::setFixedPane(TFixedPane pane)
{
    if (m_fixedPane == pane)
        return;
    m_fixedPane = pane;
    // Fixing the lower-right pane turns percent mode off.
    if (pane == fpLowerRight)
        m_usePercent = false;
    recomputeFixedSize();
    m_manualPosition = m_fixedSize;
}

void TQvSplitter::setRealTimeDrag(bool on)
{
    m_realTimeDrag = on;
}

void TQvSplitter::setLockBar(bool on)
{
    m_lockBar = on;
}

void TQvSplitter::setHotSpotVisible(bool on)
{
    if (m_hotSpotVisible == on)
        return;
    m_hotSpotVisible = on;
    // The bar is widened to at least 7 pixels for the hot spot; hiding the hot spot clears its
    // hover.
    if (on)
        raiseWidth(7);
    if (!on && m_hotSpotHovered)
        setHotSpotHover(false, true);
    update();
}

void TQvSplitter::setHotSpotDirection(THotSpotDirection direction)
{
    if (m_hotSpotDirection == direction)
        return;
    m_hotSpotDirection = direction;
    update();
}

void TQvSplitter::setHotSpotSizePercent(int percent)
{
    percent = std::clamp(percent, 0, 100);
    if (m_hotSpotSizePercent == percent)
        return;
    m_hotSpotSizePercent = percent;
    relayout();
}

void TQvSplitter::setHotSpotIgnoreMargins(bool on)
{
    m_hotSpotIgnoreMargins = on;
}

QColor TQvSplitter::hotSpotColor() const
{
    // An unset colour falls back to the palette's button face, so it follows palette changes.
    return m_hotSpotColor.value_or(qv::sysColor(palette(), qv::clBtnFace));
}

void TQvSplitter::setHotSpotColor(const QColor& color)
{
    m_hotSpotColor = color;
    update();
}

QColor TQvSplitter::hotSpotHighlight() const
{
    return m_hotSpotHighlight.value_or(qv::sysColor(palette(), qv::clWindow));
}

void TQvSplitter::setHotSpotHighlight(const QColor& color)
{
    m_hotSpotHighlight = color;
    update();
}

QColor TQvSplitter::hotSpotFrameColor() const
{
    return m_hotSpotFrameColor.value_or(qv::sysColor(palette(), qv::clBtnShadow));
}

void TQvSplitter::setHotSpotFrameColor(const QColor& color)
{
    m_hotSpotFrameColor = color;
    update();
}

QColor TQvSplitter::hotSpotDotColor() const
{
    return m_hotSpotDotColor.value_or(qv::sysColor(palette(), qv::clHighlight));
}

void TQvSplitter::setHotSpotDotColor(const QColor& color)
{
    m_hotSpotDotColor = color;
    update();
}

void TQvSplitter::setSplitterStyle(TSplitterStyle style)
{
    if (m_splitterStyle == style)
        return;
    m_splitterStyle = style;
    // The groove and bump strips need 6 pixels.
    if (style != ssStandard)
        raiseWidth(6);
    update();
}

QRect TQvSplitter::dragBarRect() const
{
    // Empty when no outline is shown, as in a real-time drag or with no drag.
    return m_dragBar ? m_dragBar->geometry() : QRect();
}

// --- Layout and resizing ---

void TQvSplitter::relayout()
{
    m_layout = layoutFor(clientRect(), m_orientation, m_position, m_splitterWidth, m_upperLeft.visible(),
                         m_lowerRight.visible(), m_hotSpotSizePercent);
    m_upperLeftPane->setGeometry(m_layout.upperLeft);
    m_lowerRightPane->setGeometry(m_layout.lowerRight);
    if (m_realTimeDrag && m_dragging) {
        // The panes follow the mouse at once, not when the event queue gets to them.
        m_upperLeftPane->repaint();
        m_lowerRightPane->repaint();
    }
    update();
}

void TQvSplitter::applyResize()
{
    // The flag is saved and restored, so a resize started during another keeps the outer state;
    // while set, changePosition applies even an unchanged position and keeps the share in percent
    // mode.
    const bool wasResizing = m_resizing;
    m_resizing = true;
    const int len = length();
    if (m_fixedPane == fpUpperLeft && m_usePercent) {
        const int usable = len - m_splitterWidth / 2;
        // Example: length 410 and bar 10 give usable 405; percentMin 10 gives round(40.5) = 40 and
        // percentMax 90 gives 405 - round(364.5) = 405 - 364 = 41.
        m_marginMin = roundEven(double(m_percentMin) * usable / 100.0);
        m_marginMax = usable - roundEven(double(m_percentMax) * usable / 100.0);
        int target = positionOfPercent(m_percent, len, m_splitterWidth);
        // A collapsed pane stays collapsed through a resize; the target for the maximum is bounded
        // down by changePosition.
        if (m_hotSpotState == hssClosedMin)
            target = 0;
        else if (m_hotSpotState == hssClosedMax)
            target = usable;
        changePosition(target);
    } else if (m_fixedPane == fpUpperLeft) {
        int target = m_position;
        if (m_hotSpotState == hssClosedMin)
            target = 0;
        else if (m_hotSpotState == hssClosedMax)
            target = largestPosition(limits());
        changePosition(target);
        // The pane grows back to the size the user chose once there is room for it.
        if (m_position < m_manualPosition && m_hotSpotState == hssOpen)
            changePosition(m_manualPosition);
    } else {
        // The lower-right pane keeps its size by keeping its distance from the far end; example:
        // length 400 to 500 with a fixed size 250 gives position 250.
        changePosition(len - m_fixedSize);
        if (len - m_position < m_manualPosition && m_hotSpotState == hssOpen)
            changePosition(len - m_manualPosition);
    }
    // Restoring the saved flag before relayout leaves m_resizing as it was before the call.
    m_resizing = wasResizing;
    // A refused position still lays the panes out in the new size.
    relayout();
}

void TQvSplitter::paneVisibilityChanged()
{
    // A pane shown or hidden during a drag cancels it, since the layout under the mouse has
    // changed.
    if (m_dragging)
        endDrag(true);
    relayout();
}

void TQvSplitter::showControl(QWidget* control)
{
    TQvPaneData* data = nullptr;
    // The pane whose subtree holds the control is picked.
    for (TQvPaneData* pane : {&m_upperLeft, &m_lowerRight})
        if (control && (pane->pane() == control || pane->pane()->isAncestorOf(control)))
            data = pane;
    if (!data || data->visible())
        return;
    const QWidget* focus = window()->focusWidget();
    // When the keyboard focus is somewhere inside the splitter, it moves to the splitter itself
    // before the pane is shown.
    if (focus && isAncestorOf(focus))
        setFocus(Qt::OtherFocusReason);
    data->setVisible(true);
}

void TQvSplitter::resizeEvent(QResizeEvent* event)
{
    TQvCustomPanel::resizeEvent(event);
    // The base class handles the event first, then the position is bounded and laid out for the
    // new size.
    applyResize();
}

// --- Mouse and keyboard ---

int TQvSplitter::along(const QPoint& point) const
{
    return m_orientation == orHorizontal ? point.x() : point.y();
}

void TQvSplitter::setHotSpotHover(bool hovered, bool firstHalf)
{
    if (m_hotSpotHovered == hovered && m_hoverFirstHalf == firstHalf)
        return;
    m_hotSpotHovered = hovered;
    m_hoverFirstHalf = firstHalf;
    update(m_layout.hotSpot);
}

void TQvSplitter::updateHover(const QPoint& point)
{
    const QRect hot = m_layout.hotSpot;
    const bool over = m_hotSpotVisible && hot.contains(point);
    // The half under the pointer, along the bar.
    const bool firstHalf = m_orientation == orHorizontal ? point.y() < hot.top() + hot.height() / 2
                                                         : point.x() < hot.left() + hot.width() / 2;
    // Outside the hot spot the half resets to true, so moving around outside causes no repaint.
    setHotSpotHover(over, over ? firstHalf : true);
}

void TQvSplitter::updateCursor(const QPoint& point)
{
    switch (cursorAt(m_layout, point, m_lockBar, m_hotSpotVisible)) {
    case ckSplit:
        setCursor(m_orientation == orHorizontal ? Qt::SplitHCursor : Qt::SplitVCursor);
        break;
    case ckHotSpot:
        setCursor(hotSpotCursor(m_orientation));
        break;
    case ckNormal:
        unsetCursor();
        break;
    }
}

void TQvSplitter::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // Other buttons, presses outside the bar and presses during a drag are ignored, so they reach
    // the parent.
    if (event->button() != Qt::LeftButton || m_dragging || !m_layout.bar.contains(point)) {
        event->ignore();
        return;
    }
    const bool onHotSpot = m_hotSpotVisible && m_layout.hotSpot.contains(point);
    // A locked bar still takes presses on the hot spot, which can then only be clicked.
    if (!onHotSpot && m_lockBar) {
        event->ignore();
        return;
    }
    event->accept();
    // Only an outline drag takes the keyboard focus.
    if (!m_realTimeDrag)
        setFocus(Qt::MouseFocusReason);
    m_dragging = true;
    m_pressedOnHotSpot = onHotSpot;
    m_pressAlong = along(point);
    // Moves are measured from the press, so the bar keeps its offset to the pointer.
    m_startPosition = m_position;
    m_lastPosition = m_position;
    // Esc ends the drag wherever the keyboard focus is.
    qApp->installEventFilter(this);
    if (!m_realTimeDrag) {
        // The outline starts on the bar as it is now.
        m_dragBar = std::make_unique<DragBar>(this);
        m_dragBar->setGeometry(m_layout.bar);
        m_dragBar->raise();
        m_dragBar->show();
    }
}

void TQvSplitter::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (!m_dragging) {
        updateHover(point);
        updateCursor(point);
        return;
    }
    // With a locked bar, a press on the hot spot never drags.
    if (m_pressedOnHotSpot && m_lockBar)
        return;
    // Example: start position 150, press at 153, pointer now at 180 gives 177, then bounded.
    const int moved = boundPosition(m_startPosition + along(point) - m_pressAlong, limits());
    if (m_onChanging && !m_onChanging(moved))
        return;
    if (moved != m_lastPosition) {
        // Dragging reopens a collapsed pane.
        m_hotSpotState = hssOpen;
        if (m_realTimeDrag) {
            changePosition(moved);
            m_manualPosition = m_fixedPane == fpUpperLeft ? m_position : length() - m_position;
        } else if (m_dragBar) {
            // Only the bar's rectangle is needed, so both panes count as visible and the hot spot
            // size is 0.
            m_dragBar->setGeometry(layoutFor(clientRect(), m_orientation, moved, m_splitterWidth, true, true, 0).bar);
        }
    }
    m_lastPosition = moved;
}

void TQvSplitter::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_dragging) {
        event->ignore();
        return;
    }
    event->accept();
    // Whether the bar moved at any point since the press, taken from the last accepted position.
    const bool moved = m_lastPosition != m_startPosition;
    endDrag(false);
    const QPoint point = event->position().toPoint();
    // A click on the hot spot: pressed and released on it without moving the bar. A drag that
    // merely started on the hot spot moves the bar and leaves it at that.
    if (m_pressedOnHotSpot && !moved && m_hotSpotVisible && m_layout.hotSpot.contains(point)) {
        if (m_hotSpotState != hssOpen) {
            m_hotSpotState = hssOpen;
            // Reopening returns to the position saved when the pane was collapsed.
            changePosition(m_restorePosition);
        } else {
            // The position before collapsing is kept only if the collapse is accepted; a refused
            // one leaves the hot spot open.
            const int restore = m_position;
            const QRect hot = m_layout.hotSpot;
            const bool firstHalf = m_orientation == orHorizontal ? point.y() < hot.top() + hot.height() / 2
                                                                 : point.x() < hot.left() + hot.width() / 2;
            // With both directions, the half clicked chooses the side: the first half collapses
            // towards the minimum.
            const bool toMin = m_hotSpotDirection == hsdMin || (m_hotSpotDirection == hsdBoth && firstHalf);
            m_hotSpotState = toMin ? hssClosedMin : hssClosedMax;
            const int target = toMin ? 0 : largestPosition(limits());
            if (changePosition(target))
                m_restorePosition = restore;
            else
                m_hotSpotState = hssOpen;
        }
        // The new state is also the size resizes keep.
        m_manualPosition = m_fixedPane == fpUpperLeft ? m_position : length() - m_position;
        update();
        emit hotSpotClicked();
    }
    updateHover(point);
    updateCursor(point);
}

void TQvSplitter::endDrag(bool cancelled)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    // Removing the filter and destroying the outline end the drag; the outline's old area is
    // repainted.
    qApp->removeEventFilter(this);
    m_dragBar.reset();
    // Esc keeps the position the bar had before the press (or where a real-time drag put it).
    if (!cancelled && !m_realTimeDrag)
        changePosition(m_lastPosition);
    m_manualPosition = m_fixedPane == fpUpperLeft ? m_position : length() - m_position;
    if (cancelled)
        m_pressedOnHotSpot = false;
}

bool TQvSplitter::eventFilter(QObject* watched, QEvent* event)
{
    if (m_dragging && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        endDrag(true);
        // Esc is consumed, so the widget with the focus never receives it.
        return true;
    }
    return TQvCustomPanel::eventFilter(watched, event);
}

bool TQvSplitter::event(QEvent* event)
{
    // Losing the mouse to another window mid-drag ends the drag as Esc does.
    if (event->type() == QEvent::WindowDeactivate && m_dragging)
        endDrag(true);
    const bool handled = TQvCustomPanel::event(event);
    // A new border width leaves another client area: bound and lay out again.
    if (event->type() == QEvent::ContentsRectChange)
        applyResize();
    return handled;
}

void TQvSplitter::leaveEvent(QEvent* event)
{
    TQvCustomPanel::leaveEvent(event);
    // Leaving clears the hover; during a drag the cursor stays as it is.
    setHotSpotHover(false, true);
    if (!m_dragging)
        unsetCursor();
}

// --- Painting ---

void TQvSplitter::paintEvent(QPaintEvent*)
{
    const Look look = TQvSplitter::look(lookOption());
    QPainter painter(this);
    // The whole splitter is filled first; the panes cover all but the bar.
    painter.fillRect(rect(), color());
    if (look.bar.isEmpty())
        return;
    painter.fillRect(look.bar, look.barColor);
    for (const Look::Strip& strip : look.strips) {
        const QRect r = strip.rect;
        // Top and left edges take the first colour, bottom and right edges the second, giving the
        // sunken or raised look.
        painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), strip.topLeft);
        painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), strip.topLeft);
        painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), strip.bottomRight);
        painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), strip.bottomRight);
    }
    if (look.hotSpotFrame.isEmpty())
        return;
    const QRect frame = look.hotSpotFrame;
    painter.fillRect(QRect(frame.left(), frame.top(), frame.width(), 1), look.frameColor);
    painter.fillRect(QRect(frame.left(), frame.bottom(), frame.width(), 1), look.frameColor);
    painter.fillRect(QRect(frame.left(), frame.top(), 1, frame.height()), look.frameColor);
    painter.fillRect(QRect(frame.right(), frame.top(), 1, frame.height()), look.frameColor);
    // The fills are drawn after the frame and lie inside it.
    for (const Look::Fill& fill : look.fills)
        painter.fillRect(fill.rect, fill.color);
    if (!look.crossLine.isEmpty())
        painter.fillRect(look.crossLine, look.frameColor);
    painter.setPen(look.dotColor);
    for (const QPolygon& arrow : look.arrows)
        painter.drawPoints(trianglePixels(arrow));
    for (const QPoint& dot : look.dots)
        painter.drawPoint(dot);
}
