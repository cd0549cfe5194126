// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "widgets/qvcustompanel.h"
#include "widgets/qvpanedata.h"

#include <QPointer>
#include <QPolygon>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TQvSplitterPane;

// Container of two panes separated by a bar that the user drags to share the space between
// them. With orHorizontal the panes stand side by side and position() is the width of the
// upper-left pane, measured from the client area's left edge; with orVertical they stand one
// above the other and it is measured from the top.
//
// Position: every value set is bounded (margins, bar and border kept inside the length) while
// both panes show; with one pane hidden it is stored as given, a negative one too. setOnChanging
// may refuse a new position before it is taken; positionChanged() tells after it was. percent()
// follows every change of position; with usePercent() the position follows percent() when the
// splitter is resized, otherwise fixedPane() keeps its size, and the upper-left pane grows back
// to the size the user last chose (by dragging, by the hot spot, or by setting the position)
// once there is room again.
//
// Dragging: a left press on the bar starts a drag unless lockBar(). Without realTimeDrag() an
// inverted checkered drag bar follows the mouse and the panes follow on release; with it the
// panes follow the mouse. Esc ends a drag where it is without the release's move.
//
// Hot spot: with hotSpotVisible() a marked stretch in the middle of the bar collapses one pane
// when clicked (press and release on it without moving the bar) and a second click restores
// the position it had; any drag that moves the bar opens it again.
//
// Cursors: the split cursor over the bar, the hot-spot cursor over the hot spot, each in a
// variant for a vertical and a horizontal bar. Created 200 x 100 with position 100.
//
// Bar styles: ssStandard shows the splitter's colour, ssGroove and ssBump two sunken or raised
// strips; ssGroupBar draws as ssStandard, its gradient being the platform's visual style,
// which the program does not ask for.
class TQvSplitter : public TQvCustomPanel {
    Q_OBJECT
public:
    enum TOrientation { orHorizontal, orVertical };
    Q_ENUM(TOrientation)
    enum TFixedPane { fpUpperLeft, fpLowerRight };
    Q_ENUM(TFixedPane)
    enum THotSpotDirection { hsdMin, hsdMax, hsdBoth };
    Q_ENUM(THotSpotDirection)
    enum TSplitterStyle { ssStandard, ssGroove, ssBump, ssGroupBar };
    Q_ENUM(TSplitterStyle)
    // Open, or holding the bar collapsed to the minimum or to the maximum.
    enum THotSpotState { hssOpen, hssClosedMin, hssClosedMax };
    Q_ENUM(THotSpotState)
    enum TCursorKind { ckNormal, ckSplit, ckHotSpot };
    Q_ENUM(TCursorKind)

    // Asked with a bounded new position before it is taken; false refuses it.
    using TChangingHook = std::function<bool(int position)>;

    explicit TQvSplitter(QWidget* parent = nullptr);
    ~TQvSplitter() override;

    TQvPaneData& upperLeft() { return m_upperLeft; }
    TQvPaneData& lowerRight() { return m_lowerRight; }
    TQvSplitterPane* upperLeftPane() const { return m_upperLeftPane; }
    TQvSplitterPane* lowerRightPane() const { return m_lowerRightPane; }

    TOrientation orientation() const { return m_orientation; }
    void setOrientation(TOrientation orientation);
    int position() const { return m_position; }
    void setPosition(int position);
    int splitterWidth() const { return m_splitterWidth; }
    // Below 1 becomes 1; the hot spot and the drawn styles raise it to their least widths.
    void setSplitterWidth(int width);
    int marginMin() const { return m_marginMin; }
    void setMarginMin(int margin);
    int marginMax() const { return m_marginMax; }
    void setMarginMax(int margin);
    bool usePercent() const { return m_usePercent; }
    // Also sets fixedPane() to fpUpperLeft when switched on.
    void setUsePercent(bool on);
    int percent() const { return m_percent; }
    // Clamped to 0..100; switches usePercent() on and moves the bar to that share.
    void setPercent(int percent);
    int percentMin() const { return m_percentMin; }
    void setPercentMin(int percent);
    int percentMax() const { return m_percentMax; }
    void setPercentMax(int percent);
    TFixedPane fixedPane() const { return m_fixedPane; }
    // fpLowerRight switches usePercent() off.
    void setFixedPane(TFixedPane pane);
    bool realTimeDrag() const { return m_realTimeDrag; }
    void setRealTimeDrag(bool on);
    bool lockBar() const { return m_lockBar; }
    void setLockBar(bool on);
    bool hotSpotVisible() const { return m_hotSpotVisible; }
    // Showing the hot spot raises splitterWidth() to 7.
    void setHotSpotVisible(bool on);
    THotSpotDirection hotSpotDirection() const { return m_hotSpotDirection; }
    void setHotSpotDirection(THotSpotDirection direction);
    int hotSpotSizePercent() const { return m_hotSpotSizePercent; }
    // Clamped to 0..100.
    void setHotSpotSizePercent(int percent);
    bool hotSpotIgnoreMargins() const { return m_hotSpotIgnoreMargins; }
    void setHotSpotIgnoreMargins(bool on);
    // System colours (button face, window, button shadow, highlight) unless set.
    QColor hotSpotColor() const;
    void setHotSpotColor(const QColor& color);
    QColor hotSpotHighlight() const;
    void setHotSpotHighlight(const QColor& color);
    QColor hotSpotFrameColor() const;
    void setHotSpotFrameColor(const QColor& color);
    QColor hotSpotDotColor() const;
    void setHotSpotDotColor(const QColor& color);
    TSplitterStyle splitterStyle() const { return m_splitterStyle; }
    // Any style but ssStandard raises splitterWidth() to 6.
    void setSplitterStyle(TSplitterStyle style);
    void setOnChanging(TChangingHook hook) { m_onChanging = std::move(hook); }

    // Run-time state.
    THotSpotState hotSpotState() const { return m_hotSpotState; }
    int restorePosition() const { return m_restorePosition; }
    int manualPosition() const { return m_manualPosition; }
    bool isDragging() const { return m_dragging; }
    bool isHotSpotHovered() const { return m_hotSpotHovered; }
    // Position the drag bar stands at while a drag without realTimeDrag() runs.
    int dragPosition() const { return m_lastPosition; }
    // Outer width (orHorizontal) or height (orVertical).
    int length() const;
    QRect barRect() const { return m_layout.bar; }
    QRect hotSpotRect() const { return m_layout.hotSpot; }
    // Where the drag bar is drawn during a drag without realTimeDrag(); empty otherwise.
    QRect dragBarRect() const;

    // Shows the hidden pane that holds `control`; when the window's focus lay inside the
    // splitter, the splitter takes it first.
    void showControl(QWidget* control);

    // --- Pure rules, exposed for tests and for the look. ---

    struct Limits {
        int length = 0;
        int splitterWidth = 4;
        int marginMin = 0;
        int marginMax = 0;
        int borderWidth = 0;
        bool bothVisible = true;
        bool ignoreMargins = false; // the hot spot holds the bar collapsed and margins do not apply
    };
    // Greatest position: length less far margin, bar and both borders, never below 0.
    static int largestPosition(const Limits& limits);
    // A position bounded by the margins and the largest position; unchanged with a pane hidden.
    static int boundPosition(int position, const Limits& limits);
    // Position as a whole percentage of (length - splitterWidth div 2), halves to even.
    static int percentOf(int position, int length, int splitterWidth);
    // The position that shows `percent` of (length - splitterWidth div 2), halves to even.
    static int positionOfPercent(int percent, int length, int splitterWidth);

    struct Layout {
        QRect upperLeft;
        QRect bar;
        QRect lowerRight;
        QRect hotSpot;
    };
    // Rectangles of panes, bar and hot spot in `client`; kept inside it whatever the position.
    static Layout layoutFor(const QRect& client, TOrientation orientation, int position, int splitterWidth,
                            bool upperLeftVisible, bool lowerRightVisible, int hotSpotSizePercent);
    static TCursorKind cursorAt(const Layout& layout, const QPoint& point, bool lockBar, bool hotSpotVisible);
    // Whether the drag bar's checkered pattern inverts the pixel at `point` (splitter coordinates).
    static bool dragBarInverts(const QPoint& point) { return ((point.x() + point.y()) & 1) == 0; }

    // Everything the bar's look depends on, as the widget's state gives it.
    struct LookOption {
        QRect bar;
        QRect hotSpot;
        TOrientation orientation = orHorizontal;
        TSplitterStyle style = ssStandard;
        QColor color;      // the splitter's background
        QColor highlight;  // light edge of groove and bump strips
        QColor shadow;     // dark edge of groove and bump strips
        bool hotSpotVisible = false;
        THotSpotDirection direction = hsdMin;
        THotSpotState state = hssOpen;
        bool hovered = false;
        bool hoverFirstHalf = true; // with hsdBoth: the pointer is over the near half
        QColor hotSpotColor;
        QColor hotSpotHighlight;
        QColor hotSpotFrameColor;
        QColor hotSpotDotColor;
    };
    struct Look {
        struct Strip {
            QRect rect;
            QColor topLeft;     // top and left edge lines
            QColor bottomRight; // bottom and right edge lines
        };
        struct Fill {
            QRect rect;
            QColor color;
        };
        QRect bar;
        QColor barColor;
        std::vector<Strip> strips;
        QRect hotSpotFrame; // one-pixel outline; empty without hot spot
        QColor frameColor;
        std::vector<Fill> fills; // inside the frame, in drawing order
        QRect crossLine;         // with hsdBoth while open, in the frame colour
        std::vector<QPolygon> arrows;
        std::vector<QPoint> dots;
        QColor dotColor;
    };
    static Look look(const LookOption& option);
    LookOption lookOption() const;

signals:
    // Told after the position changed (also when a set of the same value was bounded anew).
    void positionChanged(int position);
    // Told after a click on the hot spot collapsed or restored the bar.
    void hotSpotClicked();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    friend class TQvPaneData;
    class DragBar;

    Limits limits() const;
    // Bounds, asks the hook, stores and lays out. False when refused.
    bool changePosition(int position);
    void relayout();
    void applyResize();
    void raiseWidth(int least);
    void cutMargins();
    void recomputeFixedSize();
    void paneVisibilityChanged();
    int along(const QPoint& point) const;
    void updateHover(const QPoint& point);
    void updateCursor(const QPoint& point);
    void endDrag(bool cancelled);
    void setHotSpotHover(bool hovered, bool firstHalf);

    TQvSplitterPane* m_upperLeftPane;
    TQvSplitterPane* m_lowerRightPane;
    TQvPaneData m_upperLeft;
    TQvPaneData m_lowerRight;

    TOrientation m_orientation = orHorizontal;
    int m_position = 100;
    int m_splitterWidth = 4;
    int m_marginMin = 0;
    int m_marginMax = 0;
    bool m_usePercent = false;
    int m_percent = 50;
    int m_percentMin = 0;
    int m_percentMax = 100;
    TFixedPane m_fixedPane = fpUpperLeft;
    bool m_realTimeDrag = false;
    bool m_lockBar = false;
    bool m_hotSpotVisible = false;
    THotSpotDirection m_hotSpotDirection = hsdMin;
    int m_hotSpotSizePercent = 40;
    bool m_hotSpotIgnoreMargins = true;
    std::optional<QColor> m_hotSpotColor;
    std::optional<QColor> m_hotSpotHighlight;
    std::optional<QColor> m_hotSpotFrameColor;
    std::optional<QColor> m_hotSpotDotColor;
    TSplitterStyle m_splitterStyle = ssStandard;
    TChangingHook m_onChanging;

    Layout m_layout;
    bool m_resizing = false;
    // Upper-left pane's size, or with fpLowerRight the size of the lower-right pane with the bar.
    int m_fixedSize = 100;
    // Same convention as m_fixedSize: what the user last chose for the fixed pane.
    int m_manualPosition = 100;
    THotSpotState m_hotSpotState = hssOpen;
    int m_restorePosition = 100;

    bool m_dragging = false;
    bool m_pressedOnHotSpot = false;
    int m_pressAlong = 0;
    int m_startPosition = 0;
    int m_lastPosition = 0;
    bool m_hotSpotHovered = false;
    bool m_hoverFirstHalf = true;
    std::unique_ptr<DragBar> m_dragBar;
};
