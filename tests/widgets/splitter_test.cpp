// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "widgets/qvsplitter.h"
#include "widgets/qvsplitterpane.h"

#include "tests/support/widgettest.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using qvtest::at;
using qvtest::hex;
using qvtest::mouse;
using S = TQvSplitter;

namespace {

// --- Pure rules ---

TEST(QvSplitterRules, Bounding)
{
    struct Case {
        const char* what;
        S::Limits limits;
        int position;
        int expected;
    };
    // chooser is a 441-pixel length with a 7-pixel bar, no margins and no border, both panes shown
    // and not collapsed. Its largest position is 441 - 7 = 434.
    const S::Limits chooser{441, 7, 0, 0, 0, true, false};
    // The near margin raises 10 to 20, and the far margin lowers 420 to 441 - 7 - 30 = 404. A
    // border of 2 counts on both ends: 434 - 4 = 430. Margins of 300 each cannot both hold, and
    // 200 lands at 434 - 300 = 134. A 5-pixel length under a 7-pixel bar gives 0, and negative
    // margins count as none. While collapsed the margins are ignored; with a pane hidden the value
    // is kept as given, even -40 or 900.
    const Case cases[] = {
        {"inside", chooser, 160, 160},
        {"below zero", chooser, -5, 0},
        {"largest", chooser, 434, 434},
        {"beyond the length", chooser, 500, 434},
        {"near margin", {441, 7, 20, 30, 0, true, false}, 10, 20},
        {"far margin", {441, 7, 20, 30, 0, true, false}, 420, 404},
        {"margins ignored while collapsed", {441, 7, 20, 30, 0, true, true}, 0, 0},
        {"margins ignored while collapsed, far side", {441, 7, 20, 30, 0, true, true}, 999, 434},
        {"border counted twice", {441, 7, 0, 0, 2, true, false}, 999, 430},
        {"margins larger than the length", {441, 7, 300, 300, 0, true, false}, 200, 134},
        {"narrower than its bar", {5, 7, 0, 0, 0, true, false}, 3, 0},
        {"negative margins", {441, 7, -10, -10, 0, true, false}, -3, 0},
        {"a pane hidden: stored as given", {441, 7, 20, 30, 0, false, false}, -40, -40},
        {"a pane hidden: beyond the length too", {441, 7, 20, 30, 0, false, false}, 900, 900},
    };
    for (const Case& c : cases)
        EXPECT_EQ(S::boundPosition(c.position, c.limits), c.expected) << c.what;
    EXPECT_EQ(S::largestPosition(chooser), 434);
}

TEST(QvSplitterRules, PercentRoundsHalvesToEven)
{
    // Rounding half to even: 0.5 gives 0, 1.5 gives 2 and 2.5 gives 2; the same rule applies to
    // positionOfPercent.
    EXPECT_EQ(S::percentOf(160, 441, 7), 37); // 160 / 438
    EXPECT_EQ(S::percentOf(0, 441, 7), 0);
    EXPECT_EQ(S::percentOf(1, 200, 0), 0);   // 0.5
    EXPECT_EQ(S::percentOf(3, 200, 0), 2);   // 1.5
    EXPECT_EQ(S::percentOf(5, 200, 0), 2);   // 2.5
    // With no length left after the bar, the result is 0 instead of a division by zero.
    EXPECT_EQ(S::percentOf(10, 1, 2), 0);    // no length left: 0, not a division by zero
    // 37 % of the 438 base is 162.06, which rounds to 162, so a percent read back can move the bar
    // 2 pixels from 160.
    EXPECT_EQ(S::positionOfPercent(37, 441, 7), 162);
    EXPECT_EQ(S::positionOfPercent(50, 3, 0), 2); // 1.5
    EXPECT_EQ(S::positionOfPercent(50, 5, 0), 2); // 2.5
    EXPECT_EQ(S::positionOfPercent(100, 441, 7), 438);
}

TEST(QvSplitterRules, Layout)
{
    struct Case {
        const char* what;
        QRect client;
        S::TOrientation orientation;
        int position;
        bool upperLeft;
        bool lowerRight;
        S::Layout expected;
    };
    const QRect chooser(0, 0, 441, 256);
    const Case cases[] = {
        {"side by side", chooser, S::orHorizontal, 160, true, true,
         {QRect(0, 0, 160, 256), QRect(160, 0, 7, 256), QRect(167, 0, 274, 256), QRect(160, 77, 7, 102)}},
        {"one above the other", QRect(0, 0, 200, 300), S::orVertical, 100, true, true,
         {QRect(0, 0, 200, 100), QRect(0, 100, 200, 7), QRect(0, 107, 200, 193), QRect(60, 100, 80, 7)}},
        {"inside a border", QRect(2, 2, 437, 252), S::orHorizontal, 160, true, true,
         {QRect(2, 2, 160, 252), QRect(162, 2, 7, 252), QRect(169, 2, 270, 252), QRect(162, 78, 7, 100)}},
        {"upper-left only", chooser, S::orHorizontal, 160, true, false,
         {QRect(0, 0, 441, 256), QRect(), QRect(441, 0, 0, 256), QRect()}},
        {"lower-right only", chooser, S::orHorizontal, -20, false, true,
         {QRect(0, 0, 0, 256), QRect(), QRect(0, 0, 441, 256), QRect()}},
        {"a negative position stays inside", chooser, S::orHorizontal, -20, true, true,
         {QRect(0, 0, 0, 256), QRect(0, 0, 7, 256), QRect(7, 0, 434, 256), QRect(0, 77, 7, 102)}},
        {"narrower than the bar", QRect(0, 0, 5, 40), S::orHorizontal, 0, true, true,
         {QRect(0, 0, 0, 40), QRect(0, 0, 5, 40), QRect(5, 0, 0, 40), QRect(0, 12, 5, 16)}},
    };
    for (const Case& c : cases) {
        // The bar is 7 wide and the hot spot takes 40 % of its length: 40 % of 256 is 102.4,
        // giving 102, centred at (256 - 102) / 2 = 77. With a pane hidden, the shown pane takes
        // the whole client area and the bar is empty. A negative position still lays out from 0,
        // and a 5-pixel client squeezes the bar to 5.
        const S::Layout got = S::layoutFor(c.client, c.orientation, c.position, 7, c.upperLeft, c.lowerRight, 40);
        EXPECT_EQ(got.upperLeft, c.expected.upperLeft) << c.what;
        EXPECT_EQ(got.bar, c.expected.bar) << c.what;
        EXPECT_EQ(got.lowerRight, c.expected.lowerRight) << c.what;
        EXPECT_EQ(got.hotSpot, c.expected.hotSpot) << c.what;
    }
}

TEST(QvSplitterRules, CursorKinds)
{
    // The bar spans x 160 to 166 and its hot spot spans y 77 to 178.
    const S::Layout layout = S::layoutFor(QRect(0, 0, 441, 256), S::orHorizontal, 160, 7, true, true, 40);
    EXPECT_EQ(S::cursorAt(layout, QPoint(163, 10), false, true), S::ckSplit);
    EXPECT_EQ(S::cursorAt(layout, QPoint(163, 100), false, true), S::ckHotSpot);
    // With the fourth argument false, the hot spot's area gives the split cursor, so that flag
    // decides whether the hot spot counts.
    EXPECT_EQ(S::cursorAt(layout, QPoint(163, 100), false, false), S::ckSplit);
    // With the third argument true, the plain bar gives the normal cursor while the hot spot still
    // answers, as a locked bar does in the widget tests.
    EXPECT_EQ(S::cursorAt(layout, QPoint(163, 10), true, true), S::ckNormal);
    EXPECT_EQ(S::cursorAt(layout, QPoint(163, 100), true, true), S::ckHotSpot);
    EXPECT_EQ(S::cursorAt(layout, QPoint(100, 100), false, true), S::ckNormal);
}

// --- Look ---

S::LookOption chooserLook()
{
    // The bar and hot spot rectangles are those of the "side by side" layout for the chooser.
    S::LookOption option;
    option.bar = QRect(160, 0, 7, 256);
    option.hotSpot = QRect(160, 77, 7, 102);
    option.color = QColor(236, 233, 216);
    option.highlight = Qt::white;
    option.shadow = QColor(172, 168, 153);
    option.hotSpotVisible = true;
    option.hotSpotColor = QColor(236, 233, 216);
    option.hotSpotHighlight = Qt::white;
    option.hotSpotFrameColor = QColor(172, 168, 153);
    option.hotSpotDotColor = QColor(49, 106, 197);
    return option;
}

// Which way an arrow of a vertical bar points: its middle corner lies on the side it points to.
bool pointsToMin(const QPolygon& arrow)
{
    // Only the x of the first two corners is compared, so this holds only for the arrows of a
    // vertical bar.
    return arrow.point(1).x() < arrow.point(0).x();
}

TEST(QvSplitterLook, ArrowsPointTheWayAClickMovesTheBar)
{
    struct Case {
        S::THotSpotDirection direction;
        S::THotSpotState state;
        bool nearToMin;
        bool farToMin;
    };
    const Case cases[] = {
        {S::hsdMin, S::hssOpen, true, true},       {S::hsdMin, S::hssClosedMin, false, false},
        {S::hsdMax, S::hssOpen, false, false},     {S::hsdMax, S::hssClosedMax, true, true},
        {S::hsdBoth, S::hssOpen, true, false},     {S::hsdBoth, S::hssClosedMin, false, false},
        {S::hsdBoth, S::hssClosedMax, true, true},
    };
    // Open and one-way, both arrows point the way a click moves the bar; once collapsed they point
    // back. Open hsdBoth splits them: the near arrow points to the minimum, the far one to the
    // maximum.
    for (const Case& c : cases) {
        S::LookOption option = chooserLook();
        option.direction = c.direction;
        option.state = c.state;
        const S::Look look = S::look(option);
        ASSERT_EQ(look.arrows.size(), 2u);
        EXPECT_EQ(pointsToMin(look.arrows[0]), c.nearToMin) << c.direction << " " << c.state;
        EXPECT_EQ(pointsToMin(look.arrows[1]), c.farToMin) << c.direction << " " << c.state;
    }
    // Corners of the left-pointing arrow at x, y: x + 1, y - 2; x - 1, y; x + 1, y + 2; centred
    // across the bar, 8 pixels in from each end.
    const S::Look look = S::look(chooserLook());
    // The arrow's middle corner is at x 162, one left of the bar's centre 163, and at y 77 + 8 =
    // 85. The far arrow's middle corner is 8 pixels in from the hot spot's bottom, 178.
    EXPECT_EQ(look.arrows[0], QPolygon({QPoint(164, 83), QPoint(162, 85), QPoint(164, 87)}));
    EXPECT_EQ(look.arrows[1].point(1), QPoint(162, 178 - 8));
}

TEST(QvSplitterLook, DotsFrameAndFills)
{
    S::LookOption option = chooserLook();
    S::Look look = S::look(option);
    EXPECT_EQ(look.hotSpotFrame, QRect(160, 77, 7, 102));
    EXPECT_EQ(hex(look.frameColor), hex(option.hotSpotFrameColor));
    ASSERT_EQ(look.fills.size(), 1u);
    // The fill is the frame's inside: 1 pixel in from each edge, 5 by 100.
    EXPECT_EQ(look.fills[0].rect, QRect(161, 78, 5, 100));
    EXPECT_EQ(hex(look.fills[0].color), hex(option.hotSpotColor));
    // (102 - 32) div 3 + 1 dots, from 15 pixels in, one every 3.
    ASSERT_EQ(look.dots.size(), 24u);
    EXPECT_EQ(look.dots.front(), QPoint(163, 92));
    EXPECT_EQ(look.dots.back(), QPoint(163, 92 + 23 * 3));
    EXPECT_TRUE(look.crossLine.isEmpty());

    option.hovered = true;
    look = S::look(option);
    // Hovering paints the last fill with the hot-spot highlight colour.
    EXPECT_EQ(hex(look.fills.back().color), hex(option.hotSpotHighlight));

    // Both ways: a line across the middle, no dots near it, only the hovered half lit.
    option.direction = S::hsdBoth;
    option.hoverFirstHalf = false;
    look = S::look(option);
    // With both directions, a one-pixel line crosses the hot spot at y 128. The dots at 125, 128
    // and 131 lie within 3 pixels of it and are dropped, leaving 21.
    EXPECT_EQ(look.crossLine, QRect(160, 128, 7, 1));
    EXPECT_EQ(look.dots.size(), 21u);
    for (const QPoint& dot : look.dots)
        EXPECT_GT(std::abs(dot.y() - 128), 3) << dot.y();
    ASSERT_EQ(look.fills.size(), 2u);
    // With hoverFirstHalf false, the lit fill is the far half, from 129 down to 177.
    EXPECT_EQ(look.fills[1].rect, QRect(161, 129, 5, 49));
    // Collapsed: the whole inside lights up, no line, all dots.
    option.state = S::hssClosedMin;
    look = S::look(option);
    // Collapsed, the lit fill is the whole inside, with no line and all 24 dots.
    EXPECT_EQ(look.fills[1].rect, QRect(161, 78, 5, 100));
    EXPECT_TRUE(look.crossLine.isEmpty());
    EXPECT_EQ(look.dots.size(), 24u);

    // A short hot spot has no dots, and no hot spot draws nothing of it.
    option.hotSpot = QRect(160, 120, 7, 20);
    // A 20-pixel hot spot is shorter than the 32 pixels the dots leave free, so it has none.
    EXPECT_TRUE(S::look(option).dots.empty());
    option.hotSpotVisible = false;
    look = S::look(option);
    EXPECT_TRUE(look.hotSpotFrame.isEmpty());
    EXPECT_TRUE(look.arrows.empty());
}

TEST(QvSplitterLook, GrooveAndBumpStrips)
{
    S::LookOption option = chooserLook();
    option.hotSpotVisible = false;
    // The default style with the hot spot hidden draws no strips.
    EXPECT_TRUE(S::look(option).strips.empty());
    option.style = S::ssGroove;
    S::Look look = S::look(option);
    ASSERT_EQ(look.strips.size(), 2u);
    // Groove splits the 7-pixel bar into two 3-pixel strips from its start, and the first strip's
    // top-left edge in the shadow colour makes it sunken.
    EXPECT_EQ(look.strips[0].rect, QRect(160, 0, 3, 256));
    EXPECT_EQ(look.strips[1].rect, QRect(163, 0, 3, 256));
    EXPECT_EQ(hex(look.strips[0].topLeft), hex(option.shadow)); // sunken
    option.style = S::ssBump;
    option.orientation = S::orVertical;
    option.bar = QRect(0, 100, 200, 8);
    look = S::look(option);
    // The bump's 6 pixels are centred in the 8-pixel bar, from 101, and the first strip's
    // highlight top-left makes it raised.
    EXPECT_EQ(look.strips[0].rect, QRect(0, 101, 200, 3));
    EXPECT_EQ(look.strips[1].rect, QRect(0, 104, 200, 3));
    EXPECT_EQ(hex(look.strips[0].topLeft), hex(option.highlight)); // raised
}

// --- The widget ---

// The file chooser's splitter: 441 x 256, bar 7, position 160, hot spot shown.
class QvSplitter : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The window is larger than the splitter so it can be resized beyond its start size;
        // showing the hot spot raises the bar to 7, which the rule tests also assume.
        window.resize(500, 300);
        splitter = new TQvSplitter(&window);
        splitter->setGeometry(0, 0, 441, 256);
        splitter->setHotSpotVisible(true);
        splitter->setPosition(160);
        // Two line edits fill the panes, so focus and visibility can be tested on real controls.
        tree = new QLineEdit(splitter->upperLeftPane());
        list = new QLineEdit(splitter->lowerRightPane());
        ASSERT_TRUE(window.showActive());
    }

    // Press on the bar at `y`, move by `dx`, release there.
    void drag(int y, int dx)
    {
        // x is the middle column of the 7-pixel bar; the press, move and release go straight to
        // the splitter.
        const int x = splitter->barRect().left() + 3;
        mouse(splitter, QEvent::MouseButtonPress, QPoint(x, y));
        mouse(splitter, QEvent::MouseMove, QPoint(x + dx, y));
        mouse(splitter, QEvent::MouseButtonRelease, QPoint(x + dx, y));
    }
    void clickHotSpot(int y = 128)
    {
        // The default y of 128 is the middle of the hot spot, which spans 77 to 178.
        const QPoint p(splitter->barRect().left() + 3, y);
        mouse(splitter, QEvent::MouseButtonPress, p);
        mouse(splitter, QEvent::MouseButtonRelease, p);
    }

    qvtest::Window window;
    TQvSplitter* splitter = nullptr;
    QLineEdit* tree = nullptr;
    QLineEdit* list = nullptr;
};

TEST_F(QvSplitter, DefaultsAndCoupledProperties)
{
    TQvSplitter fresh;
    // A fresh splitter is 200 by 100 with its bar at 100, which reads as 50 %.
    EXPECT_EQ(fresh.size(), QSize(200, 100));
    EXPECT_EQ(fresh.position(), 100);
    EXPECT_EQ(fresh.splitterWidth(), 4);
    EXPECT_EQ(fresh.percent(), 50);
    EXPECT_EQ(fresh.hotSpotSizePercent(), 40);
    EXPECT_TRUE(fresh.hotSpotIgnoreMargins());
    EXPECT_TRUE(fresh.upperLeft().visible());
    EXPECT_TRUE(fresh.lowerRight().visible());
    EXPECT_EQ(fresh.orientation(), S::orHorizontal);
    EXPECT_EQ(fresh.fixedPane(), S::fpUpperLeft);
    EXPECT_EQ(fresh.upperLeftPane()->focusPolicy(), Qt::NoFocus);

    // Groove raises the bar width to 6 and the hot spot raises it to 7; a width already set at 9
    // is never lowered by either.
    fresh.setSplitterStyle(S::ssGroove);
    EXPECT_EQ(fresh.splitterWidth(), 6);
    fresh.setHotSpotVisible(true);
    EXPECT_EQ(fresh.splitterWidth(), 7);
    fresh.setSplitterWidth(9);
    fresh.setSplitterStyle(S::ssBump);
    fresh.setHotSpotVisible(false);
    fresh.setHotSpotVisible(true);
    EXPECT_EQ(fresh.splitterWidth(), 9); // only ever raised

    // Percent mode and a fixed lower-right pane exclude each other: turning percent on resets the
    // fixed pane to the upper-left, and fixing the lower-right pane turns percent off.
    fresh.setFixedPane(S::fpLowerRight);
    fresh.setUsePercent(true);
    EXPECT_EQ(fresh.fixedPane(), S::fpUpperLeft);
    fresh.setFixedPane(S::fpLowerRight);
    EXPECT_FALSE(fresh.usePercent());

    fresh.setMarginMin(-4);
    EXPECT_EQ(fresh.marginMin(), 0);
    fresh.setMarginMax(150);
    // With the far margin at 150, the near one is cut to 200 - 150 = 50 so that both fit the
    // length.
    fresh.setMarginMin(150);
    EXPECT_EQ(fresh.marginMin(), 50); // both together stay within the 200 pixels
    fresh.setPercentMin(-1);
    fresh.setPercentMax(130);
    EXPECT_EQ(fresh.percentMin(), 0);
    EXPECT_EQ(fresh.percentMax(), 100);
}

TEST_F(QvSplitter, DragsFromZeroToTheFarEndAndReadsThePercent)
{
    EXPECT_EQ(splitter->percent(), 37);
    EXPECT_EQ(tree->parentWidget()->geometry(), QRect(0, 0, 160, 256));
    EXPECT_EQ(list->parentWidget()->geometry(), QRect(167, 0, 274, 256));
    QSignalSpy changes(splitter, &TQvSplitter::positionChanged);

    // From 160, -400 is bounded to 0; then 600 is bounded to 434; then -274 lands back at 160.
    drag(10, -400);
    EXPECT_EQ(splitter->position(), 0);
    EXPECT_EQ(splitter->percent(), 0);
    drag(10, 600);
    EXPECT_EQ(splitter->position(), 434);
    EXPECT_EQ(splitter->lowerRightPane()->width(), 0);
    drag(10, -274);
    EXPECT_EQ(splitter->position(), 160);
    EXPECT_EQ(splitter->percent(), 37);
    // Each drag emits one positionChanged, and manualPosition remembers the last dragged value.
    EXPECT_EQ(changes.count(), 3);
    EXPECT_EQ(splitter->manualPosition(), 160);
}

TEST_F(QvSplitter, DragBarFollowsTheMouseAndThePanesFollowOnRelease)
{
    // Without real-time drag, the press takes the focus and a drag bar follows the mouse while the
    // panes stay put.
    mouse(splitter, QEvent::MouseButtonPress, QPoint(163, 10));
    EXPECT_TRUE(splitter->isDragging());
    EXPECT_TRUE(splitter->hasFocus());
    EXPECT_EQ(splitter->dragBarRect(), QRect(160, 0, 7, 256));
    mouse(splitter, QEvent::MouseMove, QPoint(213, 30));
    EXPECT_EQ(splitter->dragBarRect(), QRect(210, 0, 7, 256));
    // The pointer moved from 163 to 213, so the drag bar is at 210 while position stays 160 until
    // the release.
    EXPECT_EQ(splitter->position(), 160); // the panes wait for the release
    mouse(splitter, QEvent::MouseButtonRelease, QPoint(213, 30));
    EXPECT_FALSE(splitter->isDragging());
    EXPECT_TRUE(splitter->dragBarRect().isEmpty());
    EXPECT_EQ(splitter->position(), 210);

    splitter->setRealTimeDrag(true);
    tree->setFocus();
    mouse(splitter, QEvent::MouseButtonPress, QPoint(213, 10));
    // A real-time drag leaves the focus on the tree and shows no drag bar; the position follows
    // the mouse, from 213 to 183, giving 180.
    EXPECT_TRUE(tree->hasFocus()); // a real-time drag leaves the focus where it is
    mouse(splitter, QEvent::MouseMove, QPoint(183, 10));
    EXPECT_TRUE(splitter->dragBarRect().isEmpty());
    EXPECT_EQ(splitter->position(), 180);
    EXPECT_EQ(splitter->upperLeftPane()->width(), 180);
    mouse(splitter, QEvent::MouseButtonRelease, QPoint(183, 10));
    EXPECT_EQ(splitter->position(), 180);
}

TEST_F(QvSplitter, DragBarInvertsACheckeredPattern)
{
    const QColor paneColor(0, 0, 0);
    splitter->lowerRightPane()->setColor(paneColor);
    // Hiding the line edit lets the pane's black colour show under the drag bar.
    list->hide();
    mouse(splitter, QEvent::MouseButtonPress, QPoint(163, 10));
    mouse(splitter, QEvent::MouseMove, QPoint(303, 10));
    ASSERT_EQ(splitter->dragBarRect(), QRect(300, 0, 7, 256));
    const QImage img = qvtest::render(splitter, QColor(255, 0, 255));
    for (int y = 20; y < 24; ++y)
        for (int x = 300; x < 307; ++x) {
            // Each pixel under the drag bar is either inverted to white or left black, as
            // dragBarInverts gives for that point.
            const bool inverted = TQvSplitter::dragBarInverts(QPoint(x, y));
            EXPECT_EQ(at(img, x, y), inverted ? "#ffffff" : "#000000") << x << "," << y;
        }
    // Columns 299 and 307 lie just outside the 7-pixel drag bar and are untouched pane.
    EXPECT_EQ(at(img, 299, 20), "#000000");
    EXPECT_EQ(at(img, 307, 21), "#000000");
    mouse(splitter, QEvent::MouseButtonRelease, QPoint(303, 10));
    // After the release the bar sits at 300 to 306 and no drag bar remains, so 310 shows the lower
    // pane.
    EXPECT_EQ(at(qvtest::render(splitter, QColor(255, 0, 255)), 310, 20), "#000000"); // bar gone, pane there
}

TEST_F(QvSplitter, HotSpotCollapsesAndRestoresWithADragBetween)
{
    QSignalSpy clicks(splitter, &TQvSplitter::hotSpotClicked);
    EXPECT_EQ(splitter->hotSpotRect(), QRect(160, 77, 7, 102));
    // The default direction collapses to 0 and keeps 160 as the restore position.
    clickHotSpot();
    EXPECT_EQ(splitter->position(), 0);
    EXPECT_EQ(splitter->hotSpotState(), S::hssClosedMin);
    EXPECT_EQ(splitter->upperLeftPane()->width(), 0);
    EXPECT_EQ(splitter->restorePosition(), 160);
    clickHotSpot();
    EXPECT_EQ(splitter->position(), 160);
    EXPECT_EQ(splitter->hotSpotState(), S::hssOpen);

    clickHotSpot();
    // A drag away from 0 opens the hot spot, and the next collapse restores to 50, the dragged
    // place.
    drag(10, 50); // outside the hot spot
    EXPECT_EQ(splitter->position(), 50);
    EXPECT_EQ(splitter->hotSpotState(), S::hssOpen);
    clickHotSpot();
    EXPECT_EQ(splitter->position(), 0);
    clickHotSpot();
    EXPECT_EQ(splitter->position(), 50);
    // Five hot-spot clicks have been made so far; the drag counted as none.
    EXPECT_EQ(clicks.count(), 5);

    // A drag that starts on the hot spot moves the bar and does not collapse it.
    drag(128, 40);
    // A drag that starts on the hot spot moves the bar from 50 to 90 and emits no click.
    EXPECT_EQ(splitter->position(), 90);
    EXPECT_EQ(splitter->hotSpotState(), S::hssOpen);
    EXPECT_EQ(clicks.count(), 5);
}

TEST_F(QvSplitter, HotSpotDirections)
{
    // hsdMax collapses to the largest position, 434, and a second click restores 160.
    splitter->setHotSpotDirection(S::hsdMax);
    clickHotSpot();
    EXPECT_EQ(splitter->position(), 434);
    EXPECT_EQ(splitter->hotSpotState(), S::hssClosedMax);
    clickHotSpot();
    EXPECT_EQ(splitter->position(), 160);

    splitter->setHotSpotDirection(S::hsdBoth);
    // For hsdBoth, y 90 lies in the near half of 77 to 178 and collapses to 0; y 170 lies in the
    // far half and, with the bar open, collapses to 434.
    clickHotSpot(90); // near half
    EXPECT_EQ(splitter->position(), 0);
    clickHotSpot(170);
    EXPECT_EQ(splitter->position(), 160);
    clickHotSpot(170); // far half
    EXPECT_EQ(splitter->position(), 434);

    // Margins do not hold a collapsed bar, and apply again once it opens.
    clickHotSpot();
    splitter->setMarginMin(30);
    splitter->setHotSpotDirection(S::hsdMin);
    // While margins are ignored, collapsing still reaches 0 despite the near margin of 30.
    clickHotSpot();
    EXPECT_EQ(splitter->position(), 0);
    splitter->setHotSpotIgnoreMargins(false);
    clickHotSpot();
    clickHotSpot();
    // Once margins apply, the click after the restore collapses only as far as the near margin,
    // 30.
    EXPECT_EQ(splitter->position(), 30);
}

TEST_F(QvSplitter, LockedBarOnlyAnswersTheHotSpot)
{
    splitter->setLockBar(true);
    mouse(splitter, QEvent::MouseButtonPress, QPoint(163, 10));
    EXPECT_FALSE(splitter->isDragging());
    mouse(splitter, QEvent::MouseButtonRelease, QPoint(213, 10));
    // On a locked bar, a press on its plain part starts no drag, so the release at 213 changes
    // nothing.
    EXPECT_EQ(splitter->position(), 160);
    // Moving while pressed on the hot spot does not move a locked bar; the click still works.
    mouse(splitter, QEvent::MouseButtonPress, QPoint(163, 128));
    mouse(splitter, QEvent::MouseMove, QPoint(203, 128));
    mouse(splitter, QEvent::MouseButtonRelease, QPoint(163, 128));
    // The move over the hot spot does not drag a locked bar, but the release at the press point
    // still counts as a click and collapses it.
    EXPECT_EQ(splitter->position(), 0);
}

TEST_F(QvSplitter, EscLeavesThePositionAsItWas)
{
    mouse(splitter, QEvent::MouseButtonPress, QPoint(163, 10));
    mouse(splitter, QEvent::MouseMove, QPoint(263, 10));
    // Escape during a drag drops the drag bar, and the later release leaves 160.
    QTest::keyClick(splitter, Qt::Key_Escape);
    EXPECT_FALSE(splitter->isDragging());
    EXPECT_TRUE(splitter->dragBarRect().isEmpty());
    mouse(splitter, QEvent::MouseButtonRelease, QPoint(263, 10));
    EXPECT_EQ(splitter->position(), 160);

    // A real-time drag stays where it was taken; Esc from another control ends it too.
    splitter->setRealTimeDrag(true);
    tree->setFocus();
    mouse(splitter, QEvent::MouseButtonPress, QPoint(163, 10));
    mouse(splitter, QEvent::MouseMove, QPoint(203, 10));
    // Escape sent to the focused tree also ends a real-time drag, which keeps 200 (163 to 203);
    // the later move and release are ignored.
    QTest::keyClick(tree, Qt::Key_Escape);
    EXPECT_FALSE(splitter->isDragging());
    mouse(splitter, QEvent::MouseMove, QPoint(253, 10));
    mouse(splitter, QEvent::MouseButtonRelease, QPoint(253, 10));
    EXPECT_EQ(splitter->position(), 200);
    EXPECT_EQ(splitter->manualPosition(), 200);
}

TEST_F(QvSplitter, OnChangingRefusesDragsAndProperties)
{
    // A hook that always refuses holds the bar for drags, setPosition, setPercent and hot-spot
    // clicks, with no signal emitted.
    splitter->setOnChanging([](int) { return false; });
    QSignalSpy changes(splitter, &TQvSplitter::positionChanged);
    mouse(splitter, QEvent::MouseButtonPress, QPoint(163, 10));
    mouse(splitter, QEvent::MouseMove, QPoint(263, 10));
    EXPECT_EQ(splitter->dragPosition(), 160);
    EXPECT_EQ(splitter->dragBarRect().left(), 160);
    mouse(splitter, QEvent::MouseButtonRelease, QPoint(263, 10));
    splitter->setPosition(300);
    splitter->setPercent(80);
    clickHotSpot();
    EXPECT_EQ(splitter->position(), 160);
    EXPECT_EQ(splitter->hotSpotState(), S::hssOpen);
    EXPECT_EQ(changes.count(), 0);

    // The hook is asked with the bounded value and may take some.
    std::vector<int> asked;
    splitter->setOnChanging([&](int p) {
        asked.push_back(p);
        return p <= 200;
    });
    // The hook is asked with the bounded value: 900 becomes 434, which it refuses.
    splitter->setPosition(900);
    EXPECT_EQ(asked, std::vector<int>{434});
    drag(10, 30);
    EXPECT_EQ(splitter->position(), 190);
    // 190 + 30 = 220 is refused, so the bar stays at 190, the last accepted place.
    drag(10, 30); // 220 refused: the bar stays at the last accepted place
    EXPECT_EQ(splitter->position(), 190);
}

TEST_F(QvSplitter, NarrowThenWideReturnsToTheDraggedWidth)
{
    drag(10, 140);
    ASSERT_EQ(splitter->position(), 300);
    splitter->resize(200, 256);
    // At 200 pixels wide, 300 is bounded to 200 - 7 = 193; widening to 300 gives 293, and at 441
    // the dragged 300 returns.
    EXPECT_EQ(splitter->position(), 193);
    splitter->resize(300, 256);
    EXPECT_EQ(splitter->position(), 293);
    splitter->resize(441, 256);
    EXPECT_EQ(splitter->position(), 300);

    // Collapsed, the bar stays at 0 through resizes.
    clickHotSpot();
    splitter->resize(200, 256);
    splitter->resize(441, 256);
    // A collapsed bar stays at 0 while the splitter is narrowed and widened.
    EXPECT_EQ(splitter->position(), 0);
}

TEST_F(QvSplitter, LowerRightPaneKeepsItsSize)
{
    splitter->setFixedPane(S::fpLowerRight);
    // The lower-right pane starts at 441 - 167 = 274 pixels.
    const int lowerRight = splitter->lowerRightPane()->width();
    splitter->resize(400, 256);
    EXPECT_EQ(splitter->lowerRightPane()->width(), lowerRight);
    // At 400 wide, the lower pane keeps 274, so the bar is at 400 - 7 - 274 = 119.
    EXPECT_EQ(splitter->position(), 119);
    // Too narrow for it, then wide again: it comes back.
    splitter->resize(200, 256);
    // At 200 wide, 274 cannot fit and the bar goes to 0; at 441 the pane gets its 274 back.
    EXPECT_EQ(splitter->position(), 0);
    splitter->resize(441, 256);
    EXPECT_EQ(splitter->lowerRightPane()->width(), lowerRight);
}

TEST_F(QvSplitter, PercentFollowsTheLength)
{
    splitter->setPercent(50);
    EXPECT_TRUE(splitter->usePercent());
    // setPercent switches to percent mode; 50 % of 438 is 219, and at 207 wide, 50 % of 204 is
    // 102.
    EXPECT_EQ(splitter->position(), 219); // 50 % of 438
    splitter->resize(207, 256);
    EXPECT_EQ(splitter->position(), 102); // 50 % of 204
    // Many small steps do not let the share drift.
    for (int w = 10; w < 60; ++w)
        splitter->resize(w, 256);
    // Each resize recomputes from the stored share, so fifty small steps still read 50 %.
    EXPECT_EQ(splitter->percent(), 50);
    splitter->setPercentMin(20);
    splitter->setPercentMax(30);
    splitter->resize(441, 256);
    EXPECT_EQ(splitter->marginMin(), 88);  // 20 % of 438, rounded
    EXPECT_EQ(splitter->marginMax(), 307); // 438 - 30 % of 438
    // The percent limits become pixel margins: 20 % of 438 is 87.6, giving 88, and 438 - 131.4
    // gives 307. The 50 % share is then held at 441 - 307 - 7 = 127.
    EXPECT_EQ(splitter->position(), 127);  // the 50 % held below the upper limit: 441 - 307 - 7
}

TEST_F(QvSplitter, HiddenPaneStoresAnyPosition)
{
    splitter->upperLeft().setVisible(false);
    EXPECT_FALSE(splitter->upperLeftPane()->isVisible());
    EXPECT_EQ(splitter->lowerRightPane()->geometry(), QRect(0, 0, 441, 256));
    EXPECT_TRUE(splitter->barRect().isEmpty());
    // With a pane hidden, positions are stored unbounded, so -1 survives both setPosition and a
    // resize.
    splitter->setPosition(-1);
    EXPECT_EQ(splitter->position(), -1);
    splitter->resize(300, 256);
    EXPECT_EQ(splitter->position(), -1);
    splitter->resize(441, 256);

    // Shown again with the stored position, drawn inside the splitter; the chooser then sets 200.
    splitter->upperLeft().setVisible(true);
    EXPECT_EQ(splitter->position(), -1);
    // Shown again, the stored -1 is kept but laid out inside: the upper pane has zero width and
    // the bar starts at 0.
    EXPECT_EQ(splitter->upperLeftPane()->geometry(), QRect(0, 0, 0, 256));
    EXPECT_EQ(splitter->barRect(), QRect(0, 0, 7, 256));
    splitter->setPosition(200);
    EXPECT_EQ(splitter->upperLeftPane()->geometry(), QRect(0, 0, 200, 256));

    splitter->lowerRight().setVisible(false);
    // Hiding the lower-right pane lets the upper-left pane fill the whole splitter.
    EXPECT_EQ(splitter->upperLeftPane()->geometry(), QRect(0, 0, 441, 256));
    splitter->lowerRight().setVisible(true);
}

TEST_F(QvSplitter, ShowingAControlShowsItsPane)
{
    list->setFocus();
    splitter->upperLeft().setVisible(false);
    tree->hide();
    // Showing a control whose pane is hidden shows the pane too.
    tree->show();
    EXPECT_TRUE(splitter->upperLeft().visible());
    EXPECT_TRUE(tree->isVisible());

    // Focus inside the splitter moves to the splitter first.
    list->setFocus();
    splitter->upperLeft().setVisible(false);
    ASSERT_TRUE(list->hasFocus());
    splitter->showControl(tree);
    EXPECT_TRUE(splitter->upperLeft().visible());
    // If the focus was inside the splitter, showControl moves it to the splitter itself.
    EXPECT_TRUE(splitter->hasFocus());
}

TEST_F(QvSplitter, CursorsAndHotSpotHover)
{
    mouse(splitter, QEvent::MouseMove, QPoint(163, 10));
    EXPECT_EQ(splitter->cursor().shape(), Qt::SplitHCursor);
    EXPECT_FALSE(splitter->isHotSpotHovered());
    mouse(splitter, QEvent::MouseMove, QPoint(163, 100));
    // Over the hot spot the cursor is a 32 by 32 bitmap, and hovering sets the hot-spot hover flag
    // that leaving clears.
    EXPECT_EQ(splitter->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(splitter->cursor().pixmap().size(), QSize(32, 32));
    EXPECT_TRUE(splitter->isHotSpotHovered());
    qvtest::leave(splitter);
    EXPECT_FALSE(splitter->isHotSpotHovered());

    splitter->setOrientation(S::orVertical);
    splitter->resize(256, 441);
    mouse(splitter, QEvent::MouseMove, QPoint(10, 163));
    EXPECT_EQ(splitter->cursor().shape(), Qt::SplitVCursor);
    splitter->setLockBar(true);
    mouse(splitter, QEvent::MouseMove, QPoint(11, 163));
    // A locked bar shows the arrow cursor on its plain part.
    EXPECT_EQ(splitter->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(QvSplitter, OneAboveTheOtherDragsAlongTheHeight)
{
    splitter->setOrientation(S::orVertical);
    splitter->resize(256, 441);
    // In the vertical layout the hot spot is 40 % of the 256-pixel width, 102, centred at x 77.
    EXPECT_EQ(splitter->upperLeftPane()->geometry(), QRect(0, 0, 256, 160));
    EXPECT_EQ(splitter->hotSpotRect(), QRect(77, 160, 102, 7));
    mouse(splitter, QEvent::MouseButtonPress, QPoint(10, 163));
    // Only the y coordinate counts: moving from 163 to 213 puts the drag bar at 210, whatever x
    // does.
    mouse(splitter, QEvent::MouseMove, QPoint(200, 213)); // across the bar does not count
    EXPECT_EQ(splitter->dragBarRect(), QRect(0, 210, 256, 7));
    mouse(splitter, QEvent::MouseButtonRelease, QPoint(200, 213));
    EXPECT_EQ(splitter->position(), 210);
    // The lower pane starts at 210 + 7 = 217 and takes the remaining 441 - 217 = 224 pixels.
    EXPECT_EQ(splitter->lowerRightPane()->geometry(), QRect(0, 217, 256, 224));
    mouse(splitter, QEvent::MouseButtonPress, QPoint(128, 213));
    // A press and release at x 128, on the hot spot, collapses the bar.
    mouse(splitter, QEvent::MouseButtonRelease, QPoint(128, 213));
    EXPECT_EQ(splitter->position(), 0);
}

TEST_F(QvSplitter, PaintsTheHotSpot)
{
    const QColor frame(100, 100, 100);
    const QColor fill(220, 220, 220);
    const QColor light(255, 255, 250);
    const QColor dots(0, 0, 200);
    splitter->setColor(QColor(236, 233, 216));
    splitter->setHotSpotFrameColor(frame);
    splitter->setHotSpotColor(fill);
    splitter->setHotSpotHighlight(light);
    splitter->setHotSpotDotColor(dots);
    QImage img = qvtest::render(splitter, QColor(255, 0, 255));
    EXPECT_EQ(at(img, 163, 10), "#ece9d8");                                  // the bar
    // The frame is drawn at the hot spot's four corners and down its left edge, here checked at y
    // 128.
    for (QPoint p : {QPoint(160, 77), QPoint(166, 77), QPoint(160, 178), QPoint(166, 178), QPoint(160, 128)})
        EXPECT_EQ(at(img, p.x(), p.y()), hex(frame)) << p.x() << "," << p.y();
    EXPECT_EQ(at(img, 161, 100), hex(fill));
    EXPECT_EQ(at(img, 163, 92), hex(dots));                                  // first dot
    // Dots are one every 3 pixels, so y 93, between the first dot and the next, shows the fill.
    EXPECT_EQ(at(img, 163, 93), hex(fill));
    EXPECT_EQ(at(img, 163, 161), hex(dots));                                 // last dot
    // The near arrow at 163, 85 points left: x - 1 on its middle row, x + 1 over five rows.
    EXPECT_EQ(at(img, 162, 85), hex(dots));
    // The near arrow is centred on x 163 and y 85: x 162 on its middle row, and x 164 over five
    // rows.
    for (int y = 83; y <= 87; ++y)
        EXPECT_EQ(at(img, 164, y), hex(dots)) << y;
    EXPECT_EQ(at(img, 162, 83), hex(fill));
    EXPECT_EQ(at(img, 161, 85), hex(fill));

    mouse(splitter, QEvent::MouseMove, QPoint(163, 100));
    img = qvtest::render(splitter, QColor(255, 0, 255));
    EXPECT_EQ(at(img, 161, 100), hex(light));
    // Hovering lights the fill with the highlight colour, while the frame keeps its own colour.
    EXPECT_EQ(at(img, 160, 100), hex(frame));
}

TEST_F(QvSplitter, BorderNarrowsTheClientArea)
{
    splitter->setBorderWidth(2);
    // A border of 2 shifts the panes and bar 2 pixels in and takes 4 pixels from the height.
    EXPECT_EQ(splitter->upperLeftPane()->geometry(), QRect(2, 2, 160, 252));
    EXPECT_EQ(splitter->barRect(), QRect(162, 2, 7, 252));
    splitter->setPosition(999);
    EXPECT_EQ(splitter->position(), 430); // 441 less the bar and both borders
    // The lower pane starts at 439, the inner edge of the right border, with zero width.
    EXPECT_EQ(splitter->lowerRightPane()->geometry(), QRect(439, 2, 0, 252));
}

TEST_F(QvSplitter, BadSizesStayInside)
{
    splitter->setMarginMin(300);
    splitter->setMarginMax(300);
    // Margins of 300 each are cut so that their sum fits the 441-pixel length.
    EXPECT_LE(splitter->marginMin() + splitter->marginMax(), 441);
    splitter->resize(5, 256);
    EXPECT_GE(splitter->position(), 0);
    // Even at 5 pixels wide, the position stays non-negative and the bar stays inside the widget;
    // the hot spot either fits or is empty.
    EXPECT_TRUE(splitter->rect().contains(splitter->barRect()));
    EXPECT_TRUE(splitter->rect().contains(splitter->hotSpotRect()) || splitter->hotSpotRect().isEmpty());
    EXPECT_GE(splitter->lowerRightPane()->width(), 0);
    drag(10, 100);
    EXPECT_GE(splitter->position(), 0);
    const QImage img = qvtest::render(splitter, QColor(255, 0, 255));
    // The render matches the splitter's 5 by 256 size after the drag.
    EXPECT_EQ(img.size(), QSize(5, 256));
}

} // namespace
