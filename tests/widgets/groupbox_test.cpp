// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "widgets/qvcolor.h"
#include "widgets/qvbutton.h"
#include "widgets/qvgroupbox.h"
#include "widgets/qvsyscolor.h"

#include "tests/support/widgettest.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using qvtest::at;
using qvtest::hex;

namespace {

// A 200 x 105 box in the forms' 11-pixel font. That font's line height depends on the face the
// system picks for it, so the rows below are derived from it (13 gives the frame top at row 5).
class QvGroupBox : public ::testing::Test {
protected:
    // Builds the box as a child of the fixture's window and records its frame and face colours as
    // hex strings so pixel checks compare strings and print readable colours on failure. The
    // frame's top row comes from frameTop of the live text height, so every row used below follows
    // whatever font the system picked.
    void SetUp() override
    {
        box = new TQvGroupBox(&window);
        box->setGeometry(0, 0, 200, 105);
        frame = hex(box->frameColor());
        face = hex(box->color());
        textHeight = box->fontMetrics().height();
        top = TQvGroupBox::frameTop(textHeight);
    }
    // Renders over a magenta backdrop, so any pixel the box leaves unpainted shows as magenta
    // instead of passing for the face colour.
    QImage shot() { return qvtest::render(box, QColor(255, 0, 255)); }

    qvtest::Window window;
    TQvGroupBox* box = nullptr;
    std::string frame;
    std::string face;
    int textHeight = 0;
    int top = 0;
    // These must match the geometry set in SetUp; the pixel coordinates in the tests are built
    // from them.
    const int w = 200;
    const int h = 105;
};

TEST_F(QvGroupBox, Defaults)
{
    // A standalone box checks what the constructor gives, apart from the fixture's setGeometry.
    TQvGroupBox fresh;
    EXPECT_EQ(fresh.height(), 105);
    EXPECT_EQ(fresh.groupStyle(), TQvGroupBox::gsFlat);
    EXPECT_EQ(fresh.flatColorAdjustment(), 30);
    // The default frame colour is the palette's Dark colour lightened by the default adjustment of
    // 30.
    EXPECT_EQ(hex(fresh.frameColor()), hex(qv::lighter(fresh.palette().color(QPalette::Dark), 30)));
    // Two worked values for the frame's top row: a text height of 13 puts it at row 5, and 16 puts
    // it at row 7.
    EXPECT_EQ(TQvGroupBox::frameTop(13), 5);
    EXPECT_EQ(TQvGroupBox::frameTop(16), 7);
}

TEST_F(QvGroupBox, ClosedFrameWithCutCorners)
{
    // With no title, the frame is closed.
    const QImage img = shot();
    // Filled with its colour everywhere outside the frame, above the top line too.
    EXPECT_EQ(at(img, 0, 0), face);
    // Row top - 1 lies above the frame but is still filled, so the fill does not start at the
    // frame line.
    EXPECT_EQ(at(img, 50, top - 1), face);
    EXPECT_EQ(at(img, 50, 50), face);
    // Left and right edges from top + 2 to bottom - 3, top and bottom lines from 2 to w - 3.
    for (QPoint p : {QPoint(0, top + 2), QPoint(0, h - 3), QPoint(w - 1, top + 2), QPoint(w - 1, h - 3),
                     QPoint(2, top), QPoint(8, top), QPoint(w - 3, top), QPoint(2, h - 1), QPoint(w - 3, h - 1)})
        EXPECT_EQ(at(img, p.x(), p.y()), frame) << p.x() << "," << p.y();
    // Cut corners: one pixel diagonally inside each.
    for (QPoint p : {QPoint(1, top + 1), QPoint(w - 2, top + 1), QPoint(w - 2, h - 2), QPoint(1, h - 2)})
        EXPECT_EQ(at(img, p.x(), p.y()), frame) << p.x() << "," << p.y();
    // The corner pixels and their neighbours along each edge keep the face colour. With the pixel
    // one step diagonally in being frame, this gives the cut corner. With top = 5, the left edge
    // starts at row 7, the top line at x = 2, and (1, 6) joins them.
    for (QPoint p : {QPoint(0, top), QPoint(1, top), QPoint(0, top + 1), QPoint(w - 1, top), QPoint(w - 2, top),
                     QPoint(0, h - 1), QPoint(1, h - 1), QPoint(0, h - 2), QPoint(w - 1, h - 1), QPoint(w - 1, h - 2)})
        EXPECT_EQ(at(img, p.x(), p.y()), face) << p.x() << "," << p.y();
}

TEST_F(QvGroupBox, CaptionCutsTheTopLineFromEightPixels)
{
    // Holds the previous caption's gap width. The second caption is longer, so its gap must be
    // strictly wider.
    int previous = 0;
    for (const QString& caption : {QStringLiteral("表头设置"), QStringLiteral("联机帮助文档 and more")}) {
        box->setTitle(caption);
        // captionRect is the part of the top line that the caption takes over, starting 8 pixels
        // in from the left.
        const QRect gap = box->captionRect();
        EXPECT_EQ(gap.topLeft(), QPoint(8, 0));
        // The gap is exactly as wide as the caption's bounding rect, with no padding.
        EXPECT_EQ(gap.width(), box->fontMetrics().boundingRect(caption).width() + 0) << caption.toStdString();
        EXPECT_GT(gap.width(), previous);
        previous = gap.width();
        const QImage img = shot();
        // The pixels just left and just right of the gap are frame, so the gap ends exactly at the
        // caption width.
        EXPECT_EQ(at(img, 7, top), frame);
        EXPECT_EQ(at(img, gap.right() + 1, top), frame);
        // Every pixel of the top line inside the gap differs from the frame colour: the line is
        // cut there.
        for (int x = 8; x <= gap.right(); ++x)
            EXPECT_NE(at(img, x, top), frame) << x;
        // The text is drawn in it, in the font colour, across its width.
        const QRect ink = qvtest::inkBox(img, QRect(0, 0, w, top + 8), {box->color(), box->frameColor()});
        // inkBox skips the face and frame colours, so it finds only the text. An invalid box means
        // nothing was drawn, and the later checks would mean nothing.
        ASSERT_TRUE(ink.isValid());
        EXPECT_TRUE(gap.contains(ink)) << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
        // The tolerances allow for glyph side bearings and blank space inside the glyphs. The ink
        // starts within 2 pixels of the gap, covers at least four fifths of its width and at least
        // half of its height.
        EXPECT_LE(ink.left() - gap.left(), 2);
        EXPECT_GE(ink.width(), gap.width() * 4 / 5);
        EXPECT_GE(ink.height(), gap.height() / 2);
        // Text in the normal font colour is dark. A darkest level under 100 shows it is not the
        // disabled grey.
        EXPECT_LT(qvtest::darkest(img, gap), 100);
    }
    // With the text in the face colour the gap shows as one plain run in the top line.
    QPalette pal = box->palette();
    // Painting the text in the face colour hides it. The top line inside the gap must then read as
    // face only, which proves nothing but the text is drawn there.
    pal.setColor(QPalette::WindowText, box->color());
    box->setPalette(pal);
    const QImage img = shot();
    for (int x = 8; x <= box->captionRect().right(); ++x)
        EXPECT_EQ(at(img, x, top), face) << x;
}

TEST_F(QvGroupBox, RightToLeftCaptionEndsEightPixelsFromTheRight)
{
    // Sets the title before the direction, so the gap must follow a direction change made after
    // the caption exists.
    box->setTitle(QStringLiteral("表头设置"));
    box->setLayoutDirection(Qt::RightToLeft);
    const QRect gap = box->captionRect();
    // Worked: with w = 200 the gap's last column is 191, leaving columns 192 to 199 as 8 pixels of
    // frame line. Column w - 8 is the first of those.
    EXPECT_EQ(gap.right(), w - 9);
    EXPECT_EQ(at(shot(), w - 8, top), frame);
}

TEST_F(QvGroupBox, DisabledGreysTheCaptionOnly)
{
    box->setTitle(QStringLiteral("操作提示："));
    box->setEnabled(false);
    const QImage img = shot();
    // The grey text is there, in the caption's box and across it, and nothing is darker.
    const int grey = box->palette().color(QPalette::Disabled, QPalette::WindowText).red();
    const QRect gap = box->captionRect();
    const QRect ink = qvtest::inkBox(img, QRect(0, 0, w, top + 8), {box->color(), box->frameColor()});
    ASSERT_TRUE(ink.isValid());
    EXPECT_TRUE(gap.contains(ink)) << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
    EXPECT_LE(ink.left() - gap.left(), 2);
    EXPECT_GE(ink.width(), gap.width() * 4 / 5);
    EXPECT_GE(ink.height(), gap.height() / 2);
    // The darkest pixel in the gap is the grey, within 2, so no pixel is darker than the disabled
    // text.
    EXPECT_NEAR(qvtest::darkest(img, gap), grey, 2);
    // The frame and its cut corner keep the frame colour when disabled: only the caption greys.
    EXPECT_EQ(at(img, 0, 50), frame);
    EXPECT_EQ(at(img, 1, h - 2), frame);
    EXPECT_EQ(at(img, 7, top), frame);
}

TEST_F(QvGroupBox, FlatColourAdjustment)
{
    box->setFlatColor(QColor(128, 128, 128));
    // Worked values: grey 128 with the default adjustment of 30 becomes 159, an adjustment of -20
    // gives 106, and 0 leaves 128.
    EXPECT_EQ(hex(box->frameColor()), hex(QColor(159, 159, 159)));
    box->setFlatColorAdjustment(-20);
    EXPECT_EQ(hex(box->frameColor()), hex(QColor(106, 106, 106)));
    box->setFlatColorAdjustment(0);
    EXPECT_EQ(hex(box->frameColor()), hex(QColor(128, 128, 128)));
    // The painted left edge uses the adjusted colour, not just the frameColor getter.
    EXPECT_EQ(at(shot(), 0, 50), hex(QColor(128, 128, 128)));
}

// look() computes the frame and caption from a LookOption alone, with no widget, so exact rects
// can be checked whatever fonts the system has.
TEST(QvGroupBoxLook, FrameCaptionAndStyles)
{
    TQvGroupBox::LookOption o;
    o.size = QSize(200, 105);
    // A text height of 13 puts the frame top at row 5, as in frameTop(13).
    o.textHeight = 13;
    o.font = QFont(QStringLiteral("MS Sans Serif"));
    o.font.setPixelSize(11);
    o.flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    o.color = QColor(236, 233, 216);
    o.frame = QColor(200, 200, 200);
    o.text = QColor(0, 0, 128);
    o.grayText = QColor(128, 128, 128);
    o.dark = QColor(100, 100, 100);
    o.light = QColor(255, 255, 255);

    TQvGroupBox::Look look = TQvGroupBox::look(o);
    EXPECT_EQ(hex(look.background), "#ece9d8");
    // The flat frame as rects for a 200 x 105 box: the left and right edges span rows 7 to 102,
    // the top line spans x 2 to 197 on row 5, the bottom line sits on row 104, and one corner
    // pixel lies diagonally inside each corner.
    const std::vector<QRect> frame = {QRect(0, 7, 1, 96),   QRect(2, 5, 196, 1),  QRect(199, 7, 1, 96),
                                      QRect(2, 104, 196, 1), QRect(1, 6, 1, 1),    QRect(198, 6, 1, 1),
                                      QRect(198, 103, 1, 1), QRect(1, 103, 1, 1)};
    EXPECT_EQ(look.frameRects, frame);
    EXPECT_TRUE(look.caption.isEmpty()); // no caption: the frame is closed

    struct Case {
        QString title;
        bool rightToLeft;
        bool enabled;
        const char* colour;
    };
    // Two left-to-right captions of different lengths, one right-to-left caption, and one disabled
    // caption. Enabled captions take o.text; the disabled one takes o.grayText.
    const Case cases[] = {
        {QStringLiteral("表头设置"), false, true, "#000080"},
        {QStringLiteral("联机帮助文档 and more"), false, true, "#000080"},
        {QStringLiteral("操作提示："), true, true, "#000080"},
        {QStringLiteral("操作提示："), false, false, "#808080"},
    };
    for (const Case& c : cases) {
        o.title = c.title;
        o.rightToLeft = c.rightToLeft;
        o.enabled = c.enabled;
        look = TQvGroupBox::look(o);
        // The caption size is measured with the same font and flags that look() is given.
        const QSize size = QFontMetrics(o.font).boundingRect(QRect(), o.flags, c.title).size();
        // Right to left, the caption ends 8 pixels from the right edge: left = 200 - 8 - width.
        const QRect expected = c.rightToLeft ? QRect(200 - 8 - size.width(), 0, size.width(), size.height())
                                             : QRect(QPoint(8, 0), size);
        EXPECT_EQ(look.caption, expected) << c.title.toStdString();
        EXPECT_EQ(hex(look.captionColor), c.colour) << c.title.toStdString();
        // frameRects stay the same with a caption and when disabled; the caption does not split
        // these rects.
        EXPECT_EQ(look.frameRects, frame) << "disabling leaves the frame";
    }

    // The etched style: two outlines, dark and light, one pixel apart.
    o.style = TQvGroupBox::gsStandard;
    // The standard style returns no flat rects and two outlines instead. The second outline is the
    // first moved by (1, 1), and the first takes the o.dark colour (100, 100, 100).
    look = TQvGroupBox::look(o);
    EXPECT_TRUE(look.frameRects.empty());
    EXPECT_EQ(look.outlines[0], QRect(0, 5, 199, 99));
    EXPECT_EQ(look.outlines[1], QRect(1, 6, 199, 99));
    EXPECT_EQ(hex(look.outlineColors[0]), "#646464");
}

TEST_F(QvGroupBox, ClientArea)
{
    // With text height 13 a child filling the box stands at 1, 14 and is 2 narrower and 15
    // lower than the box.
    EXPECT_EQ(TQvGroupBox::clientRect(QSize(w, h), 13, TQvGroupBox::gsFlat), QRect(1, 14, w - 2, h - 15));
    // The widget's contentsRect follows the same rule with its real text height, so it holds
    // whatever font is in use.
    EXPECT_EQ(box->contentsRect(), QRect(1, textHeight + 1, w - 2, h - textHeight - 2));
    box->resize(300, 97);
    EXPECT_EQ(box->contentsRect(), QRect(1, textHeight + 1, 298, 97 - textHeight - 2));
    // A text height of 20 gives top 21 and height 80 - 22 = 58. The standard style insets by 2
    // instead, giving (2, 15) and 96 x 63.
    EXPECT_EQ(TQvGroupBox::clientRect(QSize(100, 80), 20, TQvGroupBox::gsFlat), QRect(1, 21, 98, 58));
    EXPECT_EQ(TQvGroupBox::clientRect(QSize(100, 80), 13, TQvGroupBox::gsStandard), QRect(2, 15, 96, 63));
    // A bigger caption font moves the client area down.
    QFont big = box->font();
    big.setPixelSize(22);
    box->setFont(big);
    // After a font change, the client top follows the new font height plus 1.
    EXPECT_EQ(box->contentsRect().top(), box->fontMetrics().height() + 1);
}

TEST_F(QvGroupBox, ButtonFaceIsOneColourForBoxesAndButtons)
{
    // A palette whose window and button colours differ: the box and a button on it agree on
    // what the button face is.
    QPalette pal = window.palette();
    // Window and Button are set to different colours, so a box and a button can only agree by
    // resolving the same face colour.
    pal.setColor(QPalette::Window, QColor(200, 220, 240));
    pal.setColor(QPalette::Button, QColor(250, 240, 230));
    window.setPalette(pal);
    auto* button = new TQvButton(box);
    EXPECT_EQ(hex(button->color()), hex(box->color()));
    EXPECT_EQ(hex(box->color()), hex(qv::sysColor(box->palette(), qv::clBtnFace)));
    // clBtnFace here resolves to the window colour (200, 220, 240), not the button colour.
    EXPECT_EQ(hex(qv::sysColor(box->palette(), qv::clBtnFace)), "#c8dcf0");
}

TEST_F(QvGroupBox, ColourIsTheChildrensParentColour)
{
    box->setColor(QColor(10, 20, 30));
    EXPECT_EQ(at(shot(), 50, 50), hex(QColor(10, 20, 30)));
    // The background role colour is also set in the palette, so child widgets that take the box's
    // palette see the same colour.
    EXPECT_EQ(hex(box->palette().color(box->backgroundRole())), hex(QColor(10, 20, 30)));
}

TEST_F(QvGroupBox, AcceleratorFocusesTheFirstControlInside)
{
    // The ampersand makes Alt+H the box's accelerator.
    box->setTitle(QStringLiteral("&Header"));
    auto* outside = new QLineEdit(&window);
    outside->setGeometry(0, 150, 80, 20);
    // later is created before first, so the creation order differs from the tab order set below.
    auto* later = new QLineEdit(box);
    later->setGeometry(10, 60, 80, 20);
    auto* first = new QLineEdit(box);
    first->setGeometry(10, 30, 80, 20);
    QWidget::setTabOrder(first, later);
    auto* disabled = new QLineEdit(box);
    disabled->setEnabled(false);
    // Tab order: outside, then disabled, then first, then later. The disabled edit comes first
    // among the box's children but cannot take focus, so first should get it.
    QWidget::setTabOrder(outside, disabled);
    QWidget::setTabOrder(disabled, first);
    // The window must be shown and active for setFocus and the key click to take effect.
    ASSERT_TRUE(window.showActive());
    outside->setFocus();
    // Alt+H is sent to a widget outside the box, so the accelerator must reach the box from
    // elsewhere in the window.
    QTest::keyClick(outside, Qt::Key_H, Qt::AltModifier);
    EXPECT_TRUE(first->hasFocus());
}

} // namespace
