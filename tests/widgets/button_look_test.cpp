// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "widgets/qvbutton.h"
#include "widgets/qvcolor.h"

#include "tests/support/widgettest.h"

#include <gtest/gtest.h>

#include <functional>

using qvtest::hex;
using B = TQvButton;

namespace {

// Colours shared by every case: the parent window behind the button, the frame, the face, and the
// system face, shadow, highlight and hot-track gradient ends that the look derives its other
// colours from.
const QColor kParent(212, 208, 200);
const QColor kFrame(0, 60, 116);
const QColor kFace(244, 244, 240);
const QColor kBtnFace(236, 233, 216);
const QColor kShadow(172, 168, 153);
const QColor kHighlight(49, 106, 197);
const QColor kHotTop(251, 230, 195);
const QColor kHotBottom(240, 155, 20);

// The main window's output button, 93 x 25, enabled and idle.
B::LookOption formButton()
{
    // Each test starts from this and changes only the fields it checks. The cases rely on the
    // defaults leaving the button enabled, with gradients and the focus rectangle on.
    B::LookOption o;
    o.size = QSize(93, 25);
    o.transparent = true;
    o.hotTrack = true;
    o.parent = kParent;
    o.frame = kFrame;
    o.color = kFace;
    // False means the disabled frame is derived from the face colour rather than from the shadow
    // colour; DisabledAndSmall checks both paths.
    o.colorIsBtnFace = false;
    o.btnFace = kBtnFace;
    o.btnShadow = kShadow;
    o.highlight = kHighlight;
    o.hotTop = kHotTop;
    o.hotBottom = kHotBottom;
    return o;
}

TEST(QvButtonLook, FaceByState)
{
    // Lightening (244, 244, 240) by 30 clamps to white. The focus ring's top blends the highlight
    // over that light colour with weight 60.
    const QColor light = qv::lighter(kFace, 30);
    const std::string focusTop = hex(qv::blend(kHighlight, light, 60));
    const std::string plainTop = hex(light);
    const std::string pressed = hex(qv::darker(kFace, 10));
    struct Case {
        const char* what;
        std::function<void(B::LookOption&)> set;
        bool plain;
        std::string top; // face top colour
        B::TRing ring;
        std::string ringTop;
    };
    // Precedence the table pins down: the hot ring beats the focus ring, and appears even without
    // hot tracking. Grouping suppresses rings. A drawn-pressed face is flat, darker by 10 and
    // ringless. No gradients gives a flat face and no rings.
    const Case cases[] = {
        {"idle", [](auto&) {}, true, plainTop, B::rnNone, ""},
        {"mouse over", [](auto& o) { o.mouseOver = true; }, true, plainTop, B::rnHot, hex(kHotTop)},
        {"mouse over without hot tracking", [](auto& o) { o.mouseOver = true; o.hotTrack = false; }, true, plainTop,
         B::rnHot, hex(kHotTop)},
        {"mouse over, focused: hot ring first", [](auto& o) { o.mouseOver = o.focused = true; }, true, plainTop,
         B::rnHot, hex(kHotTop)},
        {"focused", [](auto& o) { o.focused = true; }, true, plainTop, B::rnFocus, focusTop},
        {"active", [](auto& o) { o.active = true; }, true, plainTop, B::rnFocus, focusTop},
        {"grouped and focused: plain", [](auto& o) { o.grouped = o.focused = true; }, true, plainTop, B::rnNone, ""},
        {"drawn pressed", [](auto& o) { o.drawnPressed = o.mouseOver = o.focused = true; }, false, pressed, B::rnNone,
         ""},
        {"256 colours: flat, no rings", [](auto& o) { o.gradients = false; o.mouseOver = o.focused = true; }, true,
         hex(kFace), B::rnNone, ""},
    };
    // A fresh option per case keeps one case's setter from leaking into the next.
    for (const Case& c : cases) {
        B::LookOption o = formButton();
        c.set(o);
        const B::Look look = B::look(o);
        EXPECT_TRUE(look.outerEdge) << c.what;
        EXPECT_EQ(hex(look.frameColor), hex(kFrame)) << c.what;
        EXPECT_EQ(look.plainFace, c.plain) << c.what;
        EXPECT_EQ(hex(look.faceTop), c.top) << c.what;
        EXPECT_EQ(look.ring, c.ring) << c.what;
        // Cases without a ring carry an empty ringTop, so it is compared only when a ring is
        // expected.
        if (c.ring != B::rnNone) {
            EXPECT_EQ(hex(look.ringTop), c.ringTop) << c.what;
        }
    }
}

TEST(QvButtonLook, PlainFaceRowsAndEdge)
{
    const B::Look look = B::look(formButton());
    EXPECT_FALSE(look.background.has_value()); // transparent: the corners are the parent's
    // The frame is the 93 x 25 rectangle inset by 1; the face is inset by 2.
    EXPECT_EQ(look.frame, QRect(1, 1, 91, 23));
    EXPECT_EQ(look.face, QRect(2, 2, 89, 21));
    EXPECT_EQ(hex(look.faceTop), "#ffffff");
    // The bottom is the face darkened by 10. The two last rows are darkened by 20 and 30.
    EXPECT_EQ(hex(look.faceBottom), hex(QColor(235, 235, 228)));
    EXPECT_EQ(hex(look.faceRows[0]), hex(QColor(226, 226, 216)));
    EXPECT_EQ(hex(look.faceRows[1]), hex(QColor(217, 217, 203)));
    // The outer edge takes its colours from the parent, not the face.
    EXPECT_EQ(hex(look.edgeDark), hex(qv::darker(kParent, 20)));
    EXPECT_EQ(hex(look.edgeLight), hex(qv::lighter(kParent, 20)));
    // The button is not focused here, so no dotted border is placed.
    EXPECT_TRUE(look.focusBorder.isEmpty());
}

TEST(QvButtonLook, DisabledAndSmall)
{
    B::LookOption o = formButton();
    // Being disabled overrides hover and focus. There is no outer edge and no ring, the face is
    // flat at the colour itself, and the frame is the colour darkened by 80.
    o.enabled = false;
    o.mouseOver = o.focused = true;
    B::Look look = B::look(o);
    EXPECT_FALSE(look.outerEdge);
    EXPECT_FALSE(look.plainFace);
    EXPECT_EQ(look.ring, B::rnNone);
    EXPECT_EQ(hex(look.faceTop), hex(kFace));
    EXPECT_EQ(hex(look.frameColor), hex(QColor(172, 172, 142))); // Color darker by 80
    // Once the colour counts as the system face, the disabled frame switches to the shadow
    // lightened by 30.
    o.color = kBtnFace;
    o.colorIsBtnFace = true;
    EXPECT_EQ(hex(B::look(o).frameColor), hex(qv::lighter(kShadow, 30)));

    // Too small for a frame: only an opaque button's background.
    o = formButton();
    // A transparent button paints nothing at this width, while an opaque one is still filled with
    // its face colour.
    o.size = QSize(4, 25);
    look = B::look(o);
    EXPECT_TRUE(look.frame.isEmpty());
    EXPECT_FALSE(look.background.has_value());
    o.transparent = false;
    EXPECT_EQ(hex(*B::look(o).background), hex(kFace));
}

TEST(QvButtonLook, FocusBorderCaptionAndGlyph)
{
    B::LookOption o = formButton();
    o.focused = true;
    // The border is inset by 3 with hot tracking and by 4 without. Turning off showFocusRect
    // empties it.
    EXPECT_EQ(B::look(o).focusBorder, QRect(3, 3, 87, 19));
    o.hotTrack = false;
    EXPECT_EQ(B::look(o).focusBorder, QRect(4, 4, 85, 17));
    o.showFocusRect = false;
    EXPECT_TRUE(B::look(o).focusBorder.isEmpty());

    // Caption: centred in T, grey when disabled, 1 pixel right and down when shifted.
    o = formButton();
    o.caption.text = QStringLiteral("Go");
    o.caption.font = QFont(QStringLiteral("MS Sans Serif"));
    o.caption.font.setPixelSize(11);
    o.caption.flags = Qt::AlignHCenter | Qt::TextWordWrap;
    o.caption.textRect = QRect(27, 5, 61, 15);
    o.caption.textColor = Qt::black;
    o.caption.grayText = QColor(128, 128, 128);
    // The box is centred between the text rectangle's top, 5, and its bottom edge, 20. For
    // example, a 13-pixel text gives a top of (5 + 20 - 13) / 2 = 6.
    const int textHeight = QFontMetrics(o.caption.font).boundingRect(QRect(0, 0, 61, 1000), o.caption.flags, "Go").height();
    B::Look look = B::look(o);
    EXPECT_EQ(look.caption.box, QRect(27, (5 + 20 - textHeight) / 2, 61, textHeight));
    EXPECT_EQ(hex(look.caption.color), "#000000");
    o.caption.enabled = false;
    o.caption.shifted = true;
    look = B::look(o);
    // Shifting moves the box one pixel right and down, and disabling switches to grayText.
    EXPECT_EQ(look.caption.box.topLeft(), QPoint(28, (5 + 20 - textHeight) / 2 + 1));
    EXPECT_EQ(hex(look.caption.color), "#808080");
    // With top alignment the box starts at the text rectangle's top. With bottom alignment it ends
    // on row 19, which is 5 + 15 - 1.
    o.caption.vertical = TQvCustomButton::avTop;
    o.caption.shifted = false;
    EXPECT_EQ(B::look(o).caption.box.top(), 5);
    o.caption.vertical = TQvCustomButton::avBottom;
    EXPECT_EQ(B::look(o).caption.box.bottom(), 19);

    // Glyph: placed as given; a pressed button without hot tracking moves it.
    o = formButton();
    o.glyph = QSize(16, 16);
    o.glyphAt = QPoint(7, 5);
    o.glyphCell = 2;
    o.drawnPressed = true;
    look = B::look(o);
    EXPECT_EQ(look.glyph, QRect(7, 5, 16, 16));
    EXPECT_EQ(look.glyphCell, 2);
    o.hotTrack = false;
    // A pressed button without hot tracking moves the glyph by 1, 1; with hot tracking it stays
    // where given.
    EXPECT_EQ(B::look(o).glyph, QRect(8, 6, 16, 16));
}

} // namespace
