// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "widgets/qvcolor.h"
#include "widgets/qvimagelist.h"
#include "widgets/qvtoolbutton.h"

#include "tests/support/widgettest.h"

#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using qvtest::at;
using qvtest::hex;
using qvtest::mouse;
using B = TQvToolButton;

namespace {

// --- Pure rules ---

TEST(QvToolButtonRules, ImageChoice)
{
    // Each case feeds one ImageInput to the pure chooser and names the expectation for failure
    // output. Going by the case names, the input is the list's image count, then the normal, hot,
    // down and disabled indexes, the state, a hover flag and a flag for whether clicks are
    // handled. The expected ImageChoice pairs the index to draw with whether it must be drawn
    // greyed.
    struct Case {
        const char* what;
        B::ImageInput in;
        B::ImageChoice expected;
    };
    // Indexes: 0 normal, 1 hot, 2 down, 3 disabled, in a list of 4.
    const Case cases[] = {
        {"normal", {4, 0, 1, 2, -1, B::tbsUp, false, true}, {0, false}},
        {"hot", {4, 0, 1, 2, -1, B::tbsUp, true, true}, {1, false}},
        {"no hot image", {4, 0, -1, 2, -1, B::tbsUp, true, true}, {0, false}},
        {"pressed", {4, 0, 1, 2, -1, B::tbsPressed, true, true}, {2, false}},
        {"down", {4, 0, 1, 2, -1, B::tbsDown, false, true}, {2, false}},
        {"down without a down image", {4, 0, 1, -1, -1, B::tbsDown, false, true}, {0, false}},
        {"dropped down, clicks handled", {4, 0, 1, 2, -1, B::tbsDroppedDown, false, true}, {0, false}},
        {"dropped down, no click handler", {4, 0, 1, 2, -1, B::tbsDroppedDown, false, false}, {2, false}},
        {"disabled: greyed normal image", {4, 0, 1, 2, -1, B::tbsDisabled, true, true}, {0, true}},
        {"disabled with its own image", {4, 0, 1, 2, 3, B::tbsDisabled, true, true}, {3, false}},
        {"own disabled image, enabled and hot", {4, 0, 1, 2, 3, B::tbsUp, true, true}, {1, false}},
        {"no image index", {4, -1, 1, 2, 3, B::tbsPressed, true, true}, {-1, false}},
        {"no image list", {0, 0, 1, 2, 3, B::tbsUp, false, true}, {-1, false}},
        {"index past the list", {4, 7, -1, -1, -1, B::tbsUp, false, true}, {-1, false}},
        {"down index past the list", {4, 0, -1, 9, -1, B::tbsDown, false, true}, {-1, false}},
    };
    // The case name is streamed into each failure, so a broken row is reported by its label rather
    // than its position in the table.
    for (const Case& c : cases)
        EXPECT_EQ(B::chooseImage(c.in), c.expected) << c.what;
}

// The menu opens under the button, left-aligned with it, unless that would cross the right edge of
// the work area.
TEST(QvToolButtonRules, DropDownMenuPosition)
{
    // A 1280-wide work area makes the edge case easy to hit with a 150-wide menu.
    const QRect work(0, 0, 1280, 1000);
    // The button spans y 50 to 73 (50 + 23), so the menu's top is 73 and its left is the button's
    // left, 100.
    EXPECT_EQ(B::dropDownMenuPos(QRect(100, 50, 39, 23), QSize(150, 80), work), QPoint(100, 73));
    // Would run past the right edge: aligned to the button's right edge instead.
    EXPECT_EQ(B::dropDownMenuPos(QRect(1200, 50, 39, 23), QSize(150, 80), work), QPoint(1239 - 150, 73));
    // 1130 + 150 = 1280 ends exactly on the work area's right edge, so the menu still counts as
    // fitting and keeps the button's left. At 1200 it would end at 1350, so it is moved to end at
    // the button's right edge: 1200 + 39 - 150.
    EXPECT_EQ(B::dropDownMenuPos(QRect(1130, 50, 39, 23), QSize(150, 80), work), QPoint(1130, 73));
}

// Builds a look option with a distinct colour in every role. A hex string in a later expectation
// can then be traced to one field. For example, highlightText is 255,255,254 rather than white so
// it cannot be confused with btnHighlight.
B::LookOption option(QSize size, B::TToolButtonState state = B::tbsUp)
{
    B::LookOption o;
    o.size = size;
    o.state = state;
    o.color = QColor(200, 200, 200);
    o.btnFace = QColor(236, 233, 216);
    o.btnHighlight = QColor(255, 255, 255);
    o.btnShadow = QColor(172, 168, 153);
    o.text = QColor(0, 0, 0);
    o.highlightText = QColor(255, 255, 254);
    o.selectionStart = QColor(250, 250, 250);
    o.selectionStop = QColor(180, 190, 200);
    o.selectionFrame = QColor(0, 0, 128);
    o.textFlags = Qt::AlignHCenter | Qt::TextWordWrap;
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    o.font = font;
    return o;
}

// Checks where the image lands for alignment, press state, look and drop-down layout, plus the
// content box and the drop-down part's geometry.
TEST(QvToolButtonLook, ImagePlacement)
{
    struct Case {
        const char* what;
        B::LookOption o;
        QRect image;
    };
    // Takes the option by value, applies the change and returns the copy, so each case is derived
    // from a base without altering it.
    auto with = [](B::LookOption o, auto change) {
        change(o);
        return o;
    };
    // The 23x23 base with a 16x16 image: centred, the image sits at (23 - 16) / 2 = 3 on both
    // axes.
    const B::LookOption small = with(option({23, 23}), [](B::LookOption& o) { o.image = QSize(16, 16); });
    const Case cases[] = {
        {"centred", small, QRect(3, 3, 16, 16)},
        {"pressed moves right and down", with(small, [](auto& o) { o.state = B::tbsPressed; }), QRect(4, 4, 16, 16)},
        {"down too", with(small, [](auto& o) { o.state = B::tbsDown; }), QRect(4, 4, 16, 16)},
        {"not the gradient look",
         with(small, [](auto& o) { o.state = B::tbsPressed; o.visualStyle = B::vsGradient; }), QRect(3, 3, 16, 16)},
        {"left", with(small, [](auto& o) { o.alignment = Qt::AlignLeft; }), QRect(2, 3, 16, 16)},
        {"right", with(small, [](auto& o) { o.alignment = Qt::AlignRight; }), QRect(5, 3, 16, 16)},
        {"beside a drop-down part", with(option({39, 23}), [](auto& o) {
             // 39 wide with a 14-pixel drop-down part leaves 25 for the button part, so the image
             // is centred there at (25 - 16) / 2 = 4.
             o.image = QSize(16, 16);
             o.toolStyle = B::tsDropDown;
         }), QRect(4, 3, 16, 16)},
        {"drop-down part on the left", with(option({39, 23}), [](auto& o) {
             // Mirrored, the drop-down part takes columns 0 to 13, so the image starts at 14 + 4 =
             // 18.
             o.image = QSize(16, 16);
             o.toolStyle = B::tsDropDown;
             o.rightToLeft = true;
         }), QRect(18, 3, 16, 16)},
        {"zero size", with(option({0, 0}), [](auto& o) { o.image = QSize(16, 16); }), QRect(-8, -8, 16, 16)},
    };
    // In the table, pressed and down shift the image one pixel right and down, except in the
    // gradient look. Left and right alignment put it at the content box's edges: 2, and 2 + 19 -
    // 16 = 5. A zero-size button centres it at (0 - 16) / 2 = -8.
    for (const Case& c : cases)
        EXPECT_EQ(B::look(c.o).imageRect, c.image) << c.what;
    // The content box, where image and caption are clipped.
    EXPECT_EQ(B::look(small).content, QRect(2, 2, 19, 19));
    // These indexes refer to the table's order: cases[6] is the drop-down case and cases[7] its
    // mirror. The part starts at 39 - 14 = 25, and the 5x3 arrow is centred in it at 25 + (14 - 5)
    // / 2 = 29 and (23 - 3) / 2 = 10.
    EXPECT_EQ(B::look(cases[6].o).dropDown, QRect(25, 0, 14, 23));
    EXPECT_EQ(B::look(cases[6].o).arrow, QRect(29, 10, 5, 3));
    EXPECT_EQ(B::look(cases[7].o).dropDown, QRect(0, 0, 14, 23));
}

// Lays out a 32x32 image and a caption in each of the four glyph layouts inside an 87x65 button,
// whose content box is 83x61.
TEST(QvToolButtonLook, ImageAndCaptionFourWays)
{
    B::LookOption o = option({87, 65});
    o.image = QSize(32, 32);
    o.caption = QStringLiteral("Desktop");
    const QFontMetrics fm(o.font);
    // The caption is measured at the content width with an effectively unbounded height, so word
    // wrap alone decides its height.
    const QSize text = fm.boundingRect(QRect(0, 0, 83, 0x10000), o.textFlags, o.caption).size();
    // Stacked layouts place the image and caption as one block with a 4-pixel gap between them.
    const int pairHeight = 32 + 4 + text.height();

    o.layout = B::blGlyphTop;
    B::Look look = B::look(o);
    // The block is centred vertically in the 61-pixel content height, starting from the content
    // box's top at 2.
    const int top = 2 + (61 - pairHeight) / 2;
    EXPECT_EQ(look.imageRect, QRect(2 + (83 - 32) / 2, top, 32, 32));
    // The caption starts below the image and the gap, 32 + 4 = 36 further down, and is centred
    // horizontally on its own width.
    EXPECT_EQ(look.captionRect, QRect(QPoint(2 + (83 - text.width()) / 2, top + 36), text));

    o.layout = B::blGlyphBottom;
    look = B::look(o);
    // With the glyph at the bottom the order flips: caption first, then the gap, then the image.
    EXPECT_EQ(look.captionRect.top(), top);
    EXPECT_EQ(look.imageRect.top(), top + text.height() + 4);

    // Beside: the caption is measured in the width the image leaves.
    o.layout = B::blGlyphLeft;
    // Beside the image, the caption may use only 83 - 36 = 47 pixels, so it is measured again at
    // that width.
    const QSize beside = fm.boundingRect(QRect(0, 0, 83 - 36, 0x10000), o.textFlags, o.caption).size();
    look = B::look(o);
    // The image, gap and caption form one row centred horizontally, while the image is centred
    // vertically on its own.
    const int left = 2 + (83 - (32 + 4 + beside.width())) / 2;
    EXPECT_EQ(look.imageRect.topLeft(), QPoint(left, 2 + (61 - 32) / 2));
    EXPECT_EQ(look.captionRect.left(), left + 36);
    o.layout = B::blGlyphRight;
    look = B::look(o);
    // Glyph-right mirrors the row: the caption takes the row's start and the image follows after
    // the caption and the gap.
    EXPECT_EQ(look.captionRect.left(), left);
    EXPECT_EQ(look.imageRect.left(), left + beside.width() + 4);

    // A long caption wraps inside the content box.
    o.layout = B::blGlyphTop;
    o.caption = QStringLiteral("My Network Places");
    look = B::look(o);
    // A caption taller than one line shows it wrapped, yet its width stays within the 83-pixel
    // content box.
    EXPECT_GT(look.captionRect.height(), fm.height());
    EXPECT_LE(look.captionRect.width(), 83);

    // Without an image the caption is centred alone.
    o.image = QSize();
    o.caption = QStringLiteral("Up");
    look = B::look(o);
    EXPECT_TRUE(look.imageRect.isEmpty());
    // With no image size, only the caption is placed, centred on the content box.
    EXPECT_EQ(look.captionRect.center().x(), QRect(2, 2, 83, 61).center().x());
}

// Table of which edge, down pattern and caption colour each look, state and hover combination
// produces.
TEST(QvToolButtonLook, EdgesBackgroundsAndCaptionColours)
{
    struct Case {
        const char* what;
        bool flat;
        B::TVisualStyle style;
        B::TToolButtonState state;
        bool over;
        bool transparent;
        B::TEdge edge;
        bool checkered;
        const char* caption;
    };
    // Caption colours trace to option(): #000000 is text, #fffffe is highlightText when flat and
    // pressed, and #aca899 is btnShadow when disabled. The pattern shows only for down and not
    // hovered, except classic non-flat down and hovered.
    const Case cases[] = {
        {"flat, idle", true, B::vsWinXP, B::tbsUp, false, true, B::edNone, false, "#000000"},
        {"flat, hovered", true, B::vsWinXP, B::tbsUp, true, true, B::edRaised, false, "#000000"},
        {"flat, pressed", true, B::vsWinXP, B::tbsPressed, true, true, B::edSunken, false, "#fffffe"},
        {"flat, down", true, B::vsWinXP, B::tbsDown, false, true, B::edSunken, true, "#000000"},
        {"flat, down and hovered", true, B::vsWinXP, B::tbsDown, true, true, B::edSunken, false, "#000000"},
        {"classic is flat when Flat", true, B::vsClassic, B::tbsUp, false, true, B::edNone, false, "#000000"},
        {"classic, not flat, idle", false, B::vsClassic, B::tbsUp, false, true, B::edRaised, false, "#000000"},
        {"classic, not flat, down and hovered", false, B::vsClassic, B::tbsDown, true, true, B::edSunken, true,
         "#000000"},
        {"not flat but XP: flat", false, B::vsWinXP, B::tbsUp, false, true, B::edNone, false, "#000000"},
        {"disabled", true, B::vsWinXP, B::tbsDisabled, true, true, B::edNone, false, "#aca899"},
        {"gradient, pressed: no edge, plain text", true, B::vsGradient, B::tbsPressed, true, true, B::edNone, false,
         "#000000"},
    };
    // Every row is transparent, so none of them may produce a background fill.
    for (const Case& c : cases) {
        B::LookOption o = option({23, 23}, c.state);
        o.flat = c.flat;
        o.visualStyle = c.style;
        o.mouseOver = c.over;
        o.transparent = c.transparent;
        const B::Look look = B::look(o);
        EXPECT_EQ(look.edge, c.edge) << c.what;
        EXPECT_EQ(!look.checkered.isEmpty(), c.checkered) << c.what;
        EXPECT_EQ(hex(look.captionColor), c.caption) << c.what;
        EXPECT_FALSE(look.background.has_value()) << c.what;
    }

    // The down pattern: face and button highlight when transparent, else the colour and that
    // colour lightened by 20.
    B::LookOption o = option({23, 23}, B::tbsDown);
    // The pattern fills inside the one-pixel edge, 1 to 21, alternating btnFace and btnHighlight.
    B::Look look = B::look(o);
    EXPECT_EQ(look.checkered, QRect(1, 1, 21, 21));
    EXPECT_EQ(hex(look.checker[0]), "#ece9d8");
    EXPECT_EQ(hex(look.checker[1]), "#ffffff");
    // Opaque, the background becomes the option's colour, 200,200,200, and the pattern alternates
    // that colour with it lightened by 20.
    o.transparent = false;
    look = B::look(o);
    EXPECT_EQ(hex(*look.background), "#c8c8c8");
    EXPECT_EQ(hex(look.checker[0]), "#c8c8c8");
    EXPECT_EQ(hex(look.checker[1]), hex(qv::lighter(QColor(200, 200, 200), 20)));
}

// In the gradient look, hover runs from selectionStart to selectionStop. Pressed, and down while
// hovered, run the other way. Down without hover runs from the start to the stop darkened by 40.
TEST(QvToolButtonLook, GradientColours)
{
    struct Case {
        B::TToolButtonState state;
        bool over;
        const char* top;
        const char* bottom;
    };
    // Held in a std::string so the c_str() stored in the table stays valid for the whole test.
    const std::string darkStop = hex(qv::darker(QColor(180, 190, 200), 40));
    const Case cases[] = {
        {B::tbsUp, true, "#fafafa", "#b4bec8"},
        {B::tbsPressed, true, "#b4bec8", "#fafafa"},
        {B::tbsDown, true, "#b4bec8", "#fafafa"},
        {B::tbsDown, false, "#fafafa", darkStop.c_str()},
    };
    for (const Case& c : cases) {
        B::LookOption o = option({23, 23}, c.state);
        o.visualStyle = B::vsGradient;
        o.mouseOver = c.over;
        const B::Look look = B::look(o);
        // The frame covers the whole button in selectionFrame, and the gradient fills inside it,
        // inset by one pixel.
        EXPECT_EQ(look.frame, QRect(0, 0, 23, 23)) << c.state;
        EXPECT_EQ(hex(look.frameColor), "#000080");
        EXPECT_EQ(look.gradient, QRect(1, 1, 21, 21));
        EXPECT_EQ(hex(look.gradientTop), c.top) << c.state << c.over;
        EXPECT_EQ(hex(look.gradientBottom), c.bottom) << c.state << c.over;
    }
    B::LookOption idle = option({23, 23});
    idle.visualStyle = B::vsGradient;
    // Idle and not hovered, the gradient look draws no frame.
    EXPECT_TRUE(B::look(idle).frame.isEmpty());
    // 256 colours: a flat face in the top colour.
    idle.mouseOver = true;
    idle.gradients = false;
    // With gradients off, the bottom colour equals the top (#fafafa, the start colour), giving a
    // flat face.
    EXPECT_EQ(hex(B::look(idle).gradientBottom), "#fafafa");
}

// --- The widget ---

QImage solid(const QColor& color)
{
    // One colour over all 16x16 pixels, so any pixel of a drawn image shows which list index was
    // chosen.
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// The file chooser's buttons on one panel: the list/details pair, the tree switch, three places.
class QvToolButton : public ::testing::Test {
protected:
    // Images 0 to 3 are red, green, blue and black. showTree is alone in group 2 and may go all
    // up. list and details share group 1, which must keep one down, and list starts down. The
    // three places share group 10 and may all go up.
    void SetUp() override
    {
        images = new TQvImageList(QSize(16, 16), &window);
        for (QColor c : {QColor(255, 0, 0), QColor(0, 160, 0), QColor(0, 0, 255), QColor(0, 0, 0)})
            images->add(solid(c));
        panel = new QWidget(&window);
        panel->setGeometry(0, 0, 300, 200);
        auto make = [&](int x, int y, int group, bool allUp) {
            auto* b = new TQvToolButton(panel);
            b->setGeometry(x, y, 23, 23);
            b->setImages(images);
            b->setImageIndex(0);
            b->setGroupIndex(group);
            b->setAllowAllUp(allUp);
            return b;
        };
        showTree = make(10, 10, 2, true);
        list = make(40, 10, 1, false);
        details = make(70, 10, 1, false);
        list->setDown(true);
        for (int i = 0; i < 3; ++i)
            places[i] = make(10, 40 + 30 * i, 10, true);
        // The line edit takes focus so tests can check that clicks and accelerators never take it
        // away.
        edit = new QLineEdit(&window);
        edit->setGeometry(0, 250, 100, 20);
        // ASSERT in SetUp stops the test if the window cannot be shown and activated, since mouse
        // and key events would be meaningless.
        ASSERT_TRUE(window.showActive());
        edit->setFocus();
    }

    // A press and a release at the same point. The default (10,10) lies inside a 23x23 button.
    void click(TQvToolButton* button, QPoint at = QPoint(10, 10))
    {
        mouse(button, QEvent::MouseButtonPress, at);
        mouse(button, QEvent::MouseButtonRelease, at);
    }

    // The window parents every widget made here, so they are freed with it after each test.
    qvtest::Window window;
    TQvImageList* images = nullptr;
    QWidget* panel = nullptr;
    TQvToolButton* showTree = nullptr;
    TQvToolButton* list = nullptr;
    TQvToolButton* details = nullptr;
    TQvToolButton* places[3] = {};
    QLineEdit* edit = nullptr;
};

// An unparented button shows the defaults. The last checks show that the drop-down style forces
// group 0 and keeps it there against later setGroupIndex calls.
TEST_F(QvToolButton, Defaults)
{
    TQvToolButton fresh;
    EXPECT_EQ(fresh.size(), QSize(25, 25));
    EXPECT_EQ(fresh.groupIndex(), 0);
    EXPECT_FALSE(fresh.isDown());
    EXPECT_FALSE(fresh.allowAllUp());
    EXPECT_EQ(fresh.imageIndex(), -1);
    EXPECT_EQ(fresh.hotIndex(), -1);
    EXPECT_EQ(fresh.downIndex(), -1);
    EXPECT_EQ(fresh.disabledIndex(), -1);
    EXPECT_FALSE(fresh.showCaption());
    EXPECT_EQ(fresh.glyphLayout(), B::blGlyphLeft);
    EXPECT_EQ(fresh.alignment(), Qt::AlignHCenter);
    EXPECT_TRUE(fresh.flat());
    EXPECT_TRUE(fresh.transparent());
    EXPECT_EQ(fresh.visualStyle(), B::vsWinXP);
    EXPECT_EQ(fresh.gradientColorStyle(), B::gcsSystem);
    EXPECT_EQ(fresh.toolStyle(), B::tsButton);
    EXPECT_EQ(fresh.focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(fresh.state(), B::tbsUp);
    // A drop-down button belongs to no group.
    fresh.setGroupIndex(3);
    fresh.setToolStyle(B::tsDropDown);
    EXPECT_EQ(fresh.groupIndex(), 0);
    fresh.setGroupIndex(3);
    EXPECT_EQ(fresh.groupIndex(), 0);
}

// Clicking the button that is already down changes nothing and emits no clicked. Clicking its
// partner moves the down state over and clicks once.
TEST_F(QvToolButton, ListAndDetailsKeepOneDown)
{
    QSignalSpy listClicks(list, &QAbstractButton::clicked);
    QSignalSpy detailsClicks(details, &QAbstractButton::clicked);
    click(list);
    EXPECT_TRUE(list->isDown());
    EXPECT_EQ(list->state(), B::tbsDown);
    EXPECT_EQ(listClicks.count(), 0);

    click(details);
    EXPECT_TRUE(details->isDown());
    EXPECT_FALSE(list->isDown());
    EXPECT_EQ(list->state(), B::tbsUp);
    EXPECT_EQ(detailsClicks.count(), 1);
    EXPECT_EQ(listClicks.count(), 0);

    // Not by a program either: another one has to go down.
    details->setDown(false);
    EXPECT_TRUE(details->isDown());
    list->setDown(true);
    EXPECT_TRUE(list->isDown());
    EXPECT_FALSE(details->isDown());
    EXPECT_TRUE(edit->hasFocus());
}

// With all up allowed, a lone group button toggles and emits clicked on every click, both down and
// up.
TEST_F(QvToolButton, ShowTreeTogglesAndClicksEachTime)
{
    QSignalSpy clicks(showTree, &QAbstractButton::clicked);
    click(showTree);
    EXPECT_TRUE(showTree->isDown());
    click(showTree);
    EXPECT_FALSE(showTree->isDown());
    EXPECT_EQ(showTree->state(), B::tbsUp);
    click(showTree);
    EXPECT_TRUE(showTree->isDown());
    EXPECT_EQ(clicks.count(), 3);
    EXPECT_TRUE(list->isDown()); // another group
}

// Lowering one place raises the other; with all up allowed, clicking the down one raises it. Only
// places[1]'s two clicks are counted.
TEST_F(QvToolButton, PlacesKeepAtMostOneDown)
{
    QSignalSpy clicks(places[1], &QAbstractButton::clicked);
    click(places[0]);
    click(places[1]);
    EXPECT_FALSE(places[0]->isDown());
    EXPECT_TRUE(places[1]->isDown());
    EXPECT_FALSE(places[2]->isDown());
    click(places[1]);
    EXPECT_FALSE(places[1]->isDown());
    EXPECT_EQ(clicks.count(), 2);
    places[2]->setDown(true);
    places[2]->setDown(false); // all up allowed
    for (auto* p : places)
        EXPECT_FALSE(p->isDown());
}

// The all-up setting is one value per group, a group being a parent together with an index.
TEST_F(QvToolButton, AllowAllUpIsSharedByTheGroupOfOneParent)
{
    details->setAllowAllUp(true);
    EXPECT_TRUE(list->allowAllUp());
    // A button of another parent with the same index is another group.
    QWidget other(&window);
    // Same index, other parent: putting it down leaves list down and does not share the setting.
    auto* stranger = new TQvToolButton(&other);
    stranger->setGroupIndex(1);
    stranger->setDown(true);
    EXPECT_TRUE(list->isDown());
    EXPECT_FALSE(stranger->allowAllUp());
    // Joining a group hands its all-up setting to the members.
    auto* joiner = new TQvToolButton(panel);
    // A new button has all-up off, and joining group 1 turns it off for the existing members too.
    joiner->setGroupIndex(1);
    EXPECT_FALSE(list->allowAllUp());
    // A down button joining takes the others up.
    auto* downJoiner = new TQvToolButton(panel);
    // Group 5 is empty here, so this button can go down there first. Joining group 1 already down
    // then raises list.
    downJoiner->setGroupIndex(5);
    downJoiner->setDown(true);
    downJoiner->setGroupIndex(1);
    EXPECT_FALSE(list->isDown());
    EXPECT_TRUE(downJoiner->isDown());
}

// A click needs the release inside the button; moving out and back while pressed toggles only the
// shown state.
TEST_F(QvToolButton, PressReleasedOutsideChangesNothing)
{
    QSignalSpy clicks(details, &QAbstractButton::clicked);
    mouse(details, QEvent::MouseButtonPress, QPoint(10, 10));
    EXPECT_EQ(details->state(), B::tbsPressed);
    EXPECT_TRUE(details->isTracking());
    mouse(details, QEvent::MouseMove, QPoint(40, 10));
    EXPECT_EQ(details->state(), B::tbsUp);
    // (22,22) is the last pixel of a 23x23 button, so this point is inside and the pressed look
    // returns.
    mouse(details, QEvent::MouseMove, QPoint(22, 22));
    EXPECT_EQ(details->state(), B::tbsPressed);
    // x = 23 is one past the last column, so the release is outside and nothing changes.
    mouse(details, QEvent::MouseButtonRelease, QPoint(23, 10));
    EXPECT_FALSE(details->isDown());
    EXPECT_TRUE(list->isDown());
    EXPECT_EQ(details->state(), B::tbsUp);
    EXPECT_EQ(clicks.count(), 0);

    // A down button shows down while the pointer is away and while it is back.
    QSignalSpy listClicks(list, &QAbstractButton::clicked);
    // A button that is already down shows pressed only while the pointer is inside the first time.
    // Away it shows down, and after coming back it still shows down.
    mouse(list, QEvent::MouseButtonPress, QPoint(10, 10));
    EXPECT_EQ(list->state(), B::tbsPressed);
    mouse(list, QEvent::MouseMove, QPoint(-5, 10));
    EXPECT_EQ(list->state(), B::tbsDown);
    mouse(list, QEvent::MouseMove, QPoint(5, 10));
    EXPECT_EQ(list->state(), B::tbsDown);
    mouse(list, QEvent::MouseButtonRelease, QPoint(-5, 10));
    EXPECT_TRUE(list->isDown());
    EXPECT_EQ(listClicks.count(), 0);

    // An ordinary button clicks on a release inside only.
    auto* up = new TQvToolButton(panel);
    up->show();
    QSignalSpy upClicks(up, &QAbstractButton::clicked);
    // A new button is 25x25, so (30,5) is outside and the first press and release do not click.
    // Only the click() that follows counts.
    mouse(up, QEvent::MouseButtonPress, QPoint(5, 5));
    mouse(up, QEvent::MouseButtonRelease, QPoint(30, 5));
    click(up);
    EXPECT_EQ(upClicks.count(), 1);
    EXPECT_EQ(up->state(), B::tbsUp);
}

// Group 0 means no group, so setDown is ignored there.
TEST_F(QvToolButton, DownOnGroupZeroStaysUp)
{
    auto* plain = new TQvToolButton(panel);
    plain->setDown(true);
    EXPECT_FALSE(plain->isDown());
    EXPECT_EQ(plain->state(), B::tbsUp);
    // Leaving a group raises it.
    showTree->setDown(true);
    showTree->setGroupIndex(0);
    EXPECT_FALSE(showTree->isDown());
}

// mouseEntered and mouseLeft each fire once, and the hover flag tracks them.
TEST_F(QvToolButton, MouseOverFollowsThePointer)
{
    QSignalSpy entered(details, &TQvCustomButton::mouseEntered);
    QSignalSpy left(details, &TQvCustomButton::mouseLeft);
    qvtest::enter(details);
    EXPECT_TRUE(details->isMouseOver());
    // Released outside: Qt has held the leave event back; the release sets the state.
    mouse(details, QEvent::MouseButtonPress, QPoint(10, 10));
    mouse(details, QEvent::MouseButtonRelease, QPoint(40, 10));
    EXPECT_FALSE(details->isMouseOver());
    EXPECT_EQ(entered.count(), 1);
    EXPECT_EQ(left.count(), 1);
    // Takes no focus.
    EXPECT_TRUE(edit->hasFocus());
}

// Disabling mid-press ends tracking, so the later release cannot click, and presses while disabled
// are ignored. Re-enabling restores the state from isDown: up for details, down for list.
TEST_F(QvToolButton, DisablingDropsThePressAndKeepsTheDownState)
{
    QSignalSpy clicks(details, &QAbstractButton::clicked);
    mouse(details, QEvent::MouseButtonPress, QPoint(10, 10));
    details->setEnabled(false);
    EXPECT_EQ(details->state(), B::tbsDisabled);
    EXPECT_FALSE(details->isTracking());
    mouse(details, QEvent::MouseButtonRelease, QPoint(10, 10));
    EXPECT_EQ(clicks.count(), 0);
    mouse(details, QEvent::MouseButtonPress, QPoint(10, 10));
    EXPECT_EQ(details->state(), B::tbsDisabled);
    details->setEnabled(true);
    EXPECT_EQ(details->state(), B::tbsUp);
    list->setEnabled(false);
    list->setEnabled(true);
    EXPECT_EQ(list->state(), B::tbsDown);
}

// "&Documents" makes Alt+D an accelerator. It clicks the button while focus stays in the edit. A
// disabled or hidden button ignores it, so the count stays at 1.
TEST_F(QvToolButton, AcceleratorClicks)
{
    auto* place = places[0];
    place->setText(QStringLiteral("My &Documents"));
    QSignalSpy clicks(place, &QAbstractButton::clicked);
    QTest::keyClick(edit, Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_TRUE(edit->hasFocus());
    place->setEnabled(false);
    QTest::keyClick(edit, Qt::Key_D, Qt::AltModifier);
    place->setEnabled(true);
    place->hide();
    QTest::keyClick(edit, Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 1);
}

// A 39-wide drop-down button whose rightmost 14 pixels, from x = 25, are the drop-down part.
TEST_F(QvToolButton, DropDownPartOpensTheMenuOnceAndNotRightAfterClosing)
{
    auto* button = new TQvToolButton(panel);
    button->setGeometry(100, 10, 39, 23);
    button->setToolStyle(B::tsDropDown);
    QMenu menu;
    menu.addAction(QStringLiteral("Large Icons"));
    button->setDropDownMenu(&menu);
    button->show();
    QSignalSpy dropDowns(button, &TQvToolButton::dropDown);

    // No click handler (a spy on clicked would count as one): a press anywhere opens the menu.
    mouse(button, QEvent::MouseButtonPress, QPoint(5, 5));
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(button->state(), B::tbsDroppedDown);
    EXPECT_EQ(dropDowns.count(), 1);
    // The menu opens at the button's bottom-left corner in global coordinates; it fits the screen
    // here.
    EXPECT_EQ(menu.pos(), button->mapToGlobal(QPoint(0, 23)));
    menu.hide();
    // Hiding the menu returns the button to up.
    EXPECT_EQ(button->state(), B::tbsUp);
    // The press that closed the menu does not open it again.
    mouse(button, QEvent::MouseButtonPress, QPoint(30, 5));
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(dropDowns.count(), 1);
    // Later it does.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            mouse(button, QEvent::MouseButtonPress, QPoint(30, 5));
            return menu.isVisible();
        },
        2000));
    menu.hide();

    // With a click handler only the 14-pixel part opens it; the rest clicks.
    int handled = 0;
    QObject::connect(button, &QAbstractButton::clicked, button, [&] { ++handled; });
    // x = 10 lies left of the drop-down part, so with a handler connected the press and release
    // click instead of opening the menu. The retry waits out the block left by the last close.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            mouse(button, QEvent::MouseButtonPress, QPoint(10, 5));
            mouse(button, QEvent::MouseButtonRelease, QPoint(10, 5));
            return handled > 0;
        },
        2000));
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(handled, 1);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // x = 25 is the first column of the drop-down part, so the press opens the menu. The
            // release that follows must not also click.
            mouse(button, QEvent::MouseButtonPress, QPoint(25, 5));
            return menu.isVisible();
        },
        2000));
    mouse(button, QEvent::MouseButtonRelease, QPoint(25, 5));
    EXPECT_EQ(handled, 1);
    menu.hide();
}

// --- Pixels ---

TEST_F(QvToolButton, PaintsTheDownPatternAndTheEdge)
{
    // Window, Light and Dark supply the face, highlight and shadow colours of the paint. The image
    // is removed so only the edge and the pattern are drawn. The render fills a magenta background
    // first, so magenta means nothing was painted there.
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, QColor(236, 233, 216));
    pal.setColor(QPalette::Light, QColor(255, 255, 255));
    pal.setColor(QPalette::Dark, QColor(172, 168, 153));
    list->setPalette(pal);
    list->setImageIndex(-1);
    const QImage img = qvtest::render(list, QColor(255, 0, 255));
    // Sunken thin edge: dark on top and left, light on bottom and right.
    EXPECT_EQ(at(img, 5, 0), "#aca899");
    EXPECT_EQ(at(img, 0, 5), "#aca899");
    EXPECT_EQ(at(img, 5, 22), "#ffffff");
    EXPECT_EQ(at(img, 22, 5), "#ffffff");
    // Inside: alternate pixels of face and highlight.
    for (int y = 1; y < 5; ++y)
        for (int x = 1; x < 5; ++x)
            EXPECT_EQ(at(img, x, y), (x + y) % 2 == 0 ? "#ece9d8" : "#ffffff") << x << "," << y;

    // Flat and idle: nothing but the image; the parent shows through.
    const QImage idle = qvtest::render(details, QColor(255, 0, 255));
    // details is flat, idle and not hovered: the corner is magenta, and red covers the image's 3
    // to 18 span only, so (2,2) just outside it is magenta.
    EXPECT_EQ(at(idle, 0, 0), "#ff00ff");
    EXPECT_EQ(at(idle, 11, 11), "#ff0000");
    EXPECT_EQ(at(idle, 3, 3), "#ff0000");
    EXPECT_EQ(at(idle, 2, 2), "#ff00ff");
}

// Custom gradient colours replace the system ones. Hovering is needed because the idle gradient
// look draws no frame.
TEST_F(QvToolButton, PaintsTheGradientEnds)
{
    details->setVisualStyle(B::vsGradient);
    details->setGradientColorStyle(B::gcsCustom);
    details->setSelectionColorStart(QColor(255, 255, 255));
    details->setSelectionColorStop(QColor(100, 150, 200));
    details->setSelectionFrameColor(QColor(0, 0, 128));
    details->setImageIndex(-1);
    qvtest::enter(details);
    QImage img = qvtest::render(details, QColor(255, 0, 255));
    // Corners are frame pixels; row 1 is the gradient's first line (start colour) and row 21 its
    // last (stop colour).
    EXPECT_EQ(at(img, 0, 0), "#000080");
    EXPECT_EQ(at(img, 22, 22), "#000080");
    EXPECT_EQ(at(img, 5, 1), "#ffffff");
    EXPECT_EQ(at(img, 5, 21), "#6496c8");
    // Pressed: the other way round.
    mouse(details, QEvent::MouseButtonPress, QPoint(10, 10));
    img = qvtest::render(details, QColor(255, 0, 255));
    EXPECT_EQ(at(img, 5, 1), "#6496c8");
    EXPECT_EQ(at(img, 5, 21), "#ffffff");
    // Released outside so the press ends without a click.
    mouse(details, QEvent::MouseButtonRelease, QPoint(40, 10));
}

// (11,11) lies inside the 16x16 image at 3 whether or not it is shifted, so its colour names the
// chosen index.
TEST_F(QvToolButton, ImagesByStateAndTheGreyedImage)
{
    details->setHotIndex(1);
    details->setDownIndex(2);
    auto colourAt = [&] { return at(qvtest::render(details, QColor(255, 0, 255)), 11, 11); };
    EXPECT_EQ(colourAt(), "#ff0000");
    qvtest::enter(details);
    EXPECT_EQ(colourAt(), "#00a000");
    mouse(details, QEvent::MouseButtonPress, QPoint(10, 10));
    // Pressed, the image moves one pixel, and (12,12) is sampled to stay within the shifted image.
    EXPECT_EQ(at(qvtest::render(details, QColor(255, 0, 255)), 12, 12), "#0000ff"); // one pixel in
    mouse(details, QEvent::MouseButtonRelease, QPoint(40, 10));
    details->setEnabled(false);
    // Greyed red: luminance 76 becomes 96 + 76 * 127 / 255.
    EXPECT_EQ(colourAt(), hex(QColor(134, 134, 134)));
    // The greyed image is also checked directly through the image list's greyed(), on one pixel.
    EXPECT_EQ(hex(QColor(TQvImageList::greyed(solid(Qt::red)).pixel(0, 0))), "#868686");
    details->setDisabledIndex(3);
    EXPECT_EQ(colourAt(), "#000000");
    // An index past the list draws nothing.
    details->setEnabled(true);
    // Index 9 is past the four images, so nothing is drawn. Clearing the hot index and leaving
    // makes sure the normal index is the one tested.
    details->setImageIndex(9);
    details->setHotIndex(-1);
    qvtest::leave(details);
    EXPECT_EQ(colourAt(), "#ff00ff");
}

TEST_F(QvToolButton, ZeroSizeAndCaptionsStayInside)
{
    // A zero-size button with an image, and a 12x12 one with a caption far wider than it, test
    // that painting is clipped to each button's own rectangle.
    auto* tiny = new TQvToolButton(panel);
    tiny->setGeometry(200, 10, 0, 0);
    tiny->setImages(images);
    tiny->setImageIndex(0);
    tiny->show();
    auto* narrow = new TQvToolButton(panel);
    narrow->setGeometry(200, 50, 12, 12);
    narrow->setImages(images);
    narrow->setImageIndex(2);
    narrow->setShowCaption(true);
    narrow->setText(QStringLiteral("A very long caption"));
    narrow->show();
    // Rendering the whole panel shows any pixels a child paints outside its own geometry.
    const QImage img = qvtest::render(panel, QColor(255, 0, 255));
    // Around both buttons nothing is drawn.
    for (QPoint p : {QPoint(199, 10), QPoint(200, 9), QPoint(201, 11), QPoint(199, 55), QPoint(212, 55),
                     QPoint(205, 49), QPoint(205, 62)})
        EXPECT_EQ(at(img, p.x(), p.y()), "#ff00ff") << p.x() << "," << p.y();
}

} // namespace
