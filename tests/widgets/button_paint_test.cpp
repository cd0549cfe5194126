// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "widgets/qvbitbtn.h"
#include "widgets/qvbutton.h"
#include "widgets/qvcolor.h"
#include "widgets/qvsyscolor.h"

#include "tests/support/servicescope.h"
#include "tests/support/widgettest.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>

using qvtest::at;
using qvtest::hex;

namespace {

const QColor kParent(212, 208, 200);
const QColor kFrame(0, 60, 116);
const QColor kFace(244, 244, 240);
const QColor kOutside(255, 0, 255); // shows through wherever the button paints nothing

// A button set up as on the main window, 93 x 25, on a shown window of a known colour.
class QvButtonPaint : public ::testing::Test {
protected:
    void SetUp() override
    {
        QPalette pal = window.palette();
        pal.setColor(QPalette::Window, kParent);
        window.setPalette(pal);
        button = new TQvBitBtn(&window);
        button->setGeometry(10, 10, 93, 25);
        button->setFrameColor(kFrame);
        button->setColor(kFace);
        button->setHotTrack(true);
        other = new TQvButton(&window);
        other->setGeometry(10, 60, 75, 25);
        ASSERT_TRUE(window.showActive());
        other->setFocus();
    }

    QImage shot() { return qvtest::render(button, kOutside); }

    qvtest::Window window;
    TQvBitBtn* button = nullptr;
    TQvButton* other = nullptr;
    const int w = 93;
    const int h = 25;
};

TEST_F(QvButtonPaint, OuterEdgeFrameAndPlainFace)
{
    const QImage img = shot();
    const std::string dark = hex(qv::darker(kParent, 20));
    const std::string light = hex(qv::lighter(kParent, 20));
    // Outer edge: lines stop two pixels short of each corner, corner pixels one pixel in.
    EXPECT_EQ(at(img, 0, 2), dark);
    EXPECT_EQ(at(img, 0, h - 3), dark);
    EXPECT_EQ(at(img, 2, 0), dark);
    EXPECT_EQ(at(img, w - 3, 0), dark);
    EXPECT_EQ(at(img, w - 1, 12), light);
    EXPECT_EQ(at(img, 40, h - 1), light);
    EXPECT_EQ(at(img, 1, 1), dark);
    EXPECT_EQ(at(img, w - 2, 1), dark);
    EXPECT_EQ(at(img, 1, h - 2), dark);
    EXPECT_EQ(at(img, w - 2, h - 2), light);
    // The corners outside the edge are left to the parent.
    for (QPoint p : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1),
                     QPoint(w - 2, h - 1)})
        EXPECT_EQ(at(img, p.x(), p.y()), hex(kOutside)) << p.x() << "," << p.y();
    // Frame on the rectangle inset by 1, without its corners.
    for (QPoint p :
         {QPoint(2, 1), QPoint(w - 3, 1), QPoint(1, 2), QPoint(1, h - 3), QPoint(w - 2, 12), QPoint(40, h - 2)})
        EXPECT_EQ(at(img, p.x(), p.y()), hex(kFrame)) << p.x() << "," << p.y();
    // Plain face: gradient from lighter by 30 to darker by 10, then the two last rows.
    EXPECT_EQ(at(img, 2, 2), hex(QColor(255, 255, 255)));
    EXPECT_EQ(at(img, w - 3, 2), hex(QColor(255, 255, 255)));
    EXPECT_EQ(at(img, 40, h - 5), hex(QColor(235, 235, 228)));
    EXPECT_EQ(at(img, 40, h - 4), hex(QColor(226, 226, 216)));
    EXPECT_EQ(at(img, 2, h - 3), hex(QColor(217, 217, 203)));
}

TEST_F(QvButtonPaint, HotRingWhilePointerIsOver)
{
    qvtest::enter(button);
    QImage img = shot();
    const QColor top(251, 230, 195);
    const QColor bottom(240, 155, 20);
    for (int y : {2, 3})
        EXPECT_EQ(at(img, 50, y), hex(qv::gradientRow(top, bottom, y - 2, h - 4))) << y;
    EXPECT_EQ(at(img, 2, 2), hex(top));
    EXPECT_EQ(at(img, w - 3, h - 3), hex(bottom));
    EXPECT_EQ(at(img, 50, h - 4), hex(qv::gradientRow(top, bottom, h - 6, h - 4)));
    // Sides of the ring, two pixels wide; inside it the plain face goes on.
    EXPECT_EQ(at(img, 3, 12), hex(qv::gradientRow(top, bottom, 10, h - 4)));
    EXPECT_EQ(at(img, w - 4, 12), hex(qv::gradientRow(top, bottom, 10, h - 4)));
    EXPECT_EQ(at(img, 4, 12), hex(qv::gradientRow(QColor(255, 255, 255), QColor(235, 235, 228), 10, h - 6)));
    EXPECT_EQ(at(img, 1, 12), hex(kFrame));

    qvtest::leave(button);
    img = shot();
    EXPECT_EQ(at(img, 2, 2), hex(QColor(255, 255, 255)));
    EXPECT_EQ(at(img, w - 3, h - 3), hex(QColor(217, 217, 203)));
    EXPECT_EQ(at(img, 1, 12), hex(kFrame));
}

TEST_F(QvButtonPaint, PressedFaceIsFlatAndDarker)
{
    qvtest::enter(button);
    qvtest::mouse(button, QEvent::MouseButtonPress, QPoint(60, 12));
    ASSERT_TRUE(button->isDrawnPressed());
    const QImage img = shot();
    for (QPoint p : {QPoint(2, 2), QPoint(60, 12), QPoint(w - 3, h - 3), QPoint(2, h - 3)})
        EXPECT_EQ(at(img, p.x(), p.y()), hex(QColor(235, 235, 228))) << p.x() << "," << p.y();
    EXPECT_EQ(at(img, 1, 12), hex(kFrame));
    qvtest::mouse(button, QEvent::MouseButtonRelease, QPoint(-20, -20));
}

TEST_F(QvButtonPaint, DisabledLook)
{
    button->setText(QStringLiteral("输出工资条"));
    button->setEnabled(false);
    QImage img = shot();
    // No outer edge; frame darker by 80 without corners; flat face.
    EXPECT_EQ(at(img, 0, 12), hex(kOutside));
    EXPECT_EQ(at(img, 40, 0), hex(kOutside));
    EXPECT_EQ(at(img, 1, 1), hex(kOutside));
    EXPECT_EQ(at(img, 1, 12), hex(QColor(172, 172, 142)));
    EXPECT_EQ(at(img, 40, 1), hex(QColor(172, 172, 142)));
    EXPECT_EQ(at(img, 2, 2), hex(kFace));
    EXPECT_EQ(at(img, 2, h - 3), hex(kFace));
    // Grey caption, drawn where the caption's box says: centred in the text rectangle, as wide
    // as the text, its darkest pixels the grey text colour and none darker.
    const int grey = button->palette().color(QPalette::Disabled, QPalette::WindowText).red();
    const QRect box = TQvButton::look(button->lookOption()).caption.box;
    ASSERT_EQ(box.left(), 5);
    ASSERT_EQ(box.width(), w - 10);
    const QRect ink = qvtest::inkBox(img, QRect(2, 2, w - 4, h - 4), {kFace});
    ASSERT_TRUE(ink.isValid());
    EXPECT_TRUE(box.contains(ink)) << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
    EXPECT_NEAR(ink.width(), button->fontMetrics().horizontalAdvance(button->text()), 3);
    EXPECT_NEAR((ink.left() + ink.right() + 1) / 2.0, (box.left() + box.right() + 1) / 2.0, 1.5);
    EXPECT_NEAR((ink.top() + ink.bottom() + 1) / 2.0, (box.top() + box.bottom() + 1) / 2.0, 2.0);
    EXPECT_NEAR(qvtest::darkest(img, ink), grey, 2);
    button->setEnabled(true);
    EXPECT_LT(qvtest::darkest(shot(), QRect(27, 5, w - 32, h - 10)), 100);

    // A button left at the system face colour takes its disabled frame from the shadow colour.
    button->resetColor();
    button->setEnabled(false);
    img = shot();
    EXPECT_EQ(at(img, 1, 12), hex(qv::lighter(button->palette().color(QPalette::Active, QPalette::Dark), 30)));
}

// H of the focus ring: the highlight colour, darkened when too close to the button face.
QColor ringHighlight(const TQvButton* button)
{
    const QColor high = button->highlightColor();
    return qv::tooClose(high, button->palette().color(QPalette::Button)) ? qv::darker(high, 30) : high;
}

TEST_F(QvButtonPaint, FocusRingAndDottedBorder)
{
    button->setFocus();
    ASSERT_TRUE(button->hasFocus());
    QImage img = shot();
    const QColor light = qv::lighter(kFace, 30);
    const QColor high = ringHighlight(button);
    EXPECT_EQ(at(img, 2, 2), hex(qv::blend(high, light, 60)));
    EXPECT_EQ(at(img, 50, h - 3), hex(qv::blend(high, light, 160)));
    // Dots on the rectangle inset by 3: every second pixel of each side, from the second on.
    const QRect border = TQvButton::focusBorderRect(button->size(), true);
    EXPECT_EQ(border, QRect(3, 3, w - 6, h - 6));
    EXPECT_EQ(at(img, 4, 3), hex(Qt::black));
    EXPECT_EQ(at(img, 6, 3), hex(Qt::black));
    EXPECT_NE(at(img, 3, 3), hex(Qt::black));
    EXPECT_NE(at(img, 5, 3), hex(Qt::black));
    EXPECT_EQ(at(img, 3, 4), hex(Qt::black));
    EXPECT_NE(at(img, 3, 5), hex(Qt::black));
    EXPECT_EQ(at(img, 4, h - 4), hex(Qt::black));
    EXPECT_EQ(at(img, w - 4, 4), hex(Qt::black));

    // Without hot tracking the border moves one pixel further in.
    button->setHotTrack(false);
    img = shot();
    EXPECT_EQ(at(img, 5, 4), hex(Qt::black));
    EXPECT_NE(at(img, 4, 3), hex(Qt::black));

    ASSERT_TRUE(button->showFocusRect());
    button->setShowFocusRect(false);
    img = shot();
    EXPECT_NE(at(img, 5, 4), hex(Qt::black));
    EXPECT_NE(at(img, 4, 5), hex(Qt::black));
    button->setShowFocusRect(true);
    EXPECT_EQ(at(shot(), 5, 4), hex(Qt::black));
}

TEST_F(QvButtonPaint, DefaultButtonShowsTheFocusRingWhileTheFocusIsElsewhere)
{
    auto* edit = new QLineEdit(&window);
    edit->show();
    edit->setFocus();
    const std::string plainTop = at(shot(), 2, 2);
    button->setDefault(true);
    ASSERT_TRUE(button->isActive());
    const QColor light = qv::lighter(kFace, 30);
    QImage img = shot();
    EXPECT_NE(at(img, 2, 2), plainTop);
    EXPECT_EQ(at(img, 2, 2), hex(qv::blend(ringHighlight(button), light, 60)));
    EXPECT_NE(at(img, 4, 3), hex(Qt::black)); // active, not focused: no dots
    // Another button taking the focus takes the active look with it.
    other->setFocus();
    EXPECT_FALSE(button->isActive());
    EXPECT_EQ(at(shot(), 2, 2), plainTop);
}

TEST_F(QvButtonPaint, LowColourDisplayDrawsFlatFaceWithoutRings)
{
    const ServiceScope low{qv::setColorDepthOverride, 8};
    QImage img = shot();
    EXPECT_EQ(at(img, 2, 2), hex(kFace));
    EXPECT_EQ(at(img, 40, h - 5), hex(kFace));
    EXPECT_EQ(at(img, 40, h - 3), hex(QColor(217, 217, 203)));

    qvtest::enter(button);
    img = shot();
    EXPECT_EQ(at(img, 2, 2), hex(kFace));
    EXPECT_EQ(at(img, 50, h - 3), hex(QColor(217, 217, 203)));

    qvtest::leave(button);
    button->setFocus();
    img = shot();
    EXPECT_EQ(at(img, 2, 12), hex(kFace));
    EXPECT_EQ(at(img, 4, 3), hex(Qt::black)); // the dotted border stays

    const ServiceScope high{qv::setColorDepthOverride, 24};
    EXPECT_NE(at(shot(), 2, 12), hex(kFace));
}

TEST_F(QvButtonPaint, HotRingWithoutHotTrackingToo)
{
    // The face rule puts the hot ring on any button under the pointer; hot tracking only
    // decides the transparent corners.
    button->setHotTrack(false);
    qvtest::enter(button);
    const QImage img = shot();
    EXPECT_EQ(at(img, 2, 2), hex(QColor(251, 230, 195)));
    EXPECT_EQ(at(img, w - 3, h - 3), hex(QColor(240, 155, 20)));
    qvtest::leave(button);
    EXPECT_EQ(at(shot(), 2, 2), hex(QColor(255, 255, 255)));
}

TEST_F(QvButtonPaint, GroupedDownButtonShowsThePlainFace)
{
    button->setGroupIndex(1);
    button->setDown(true);
    ASSERT_TRUE(button->isDown());
    const QImage img = shot();
    EXPECT_EQ(at(img, 2, 2), hex(QColor(255, 255, 255)));
    EXPECT_EQ(at(img, 3, 2), hex(QColor(255, 255, 255)));
    EXPECT_EQ(at(img, 40, h - 3), hex(QColor(217, 217, 203)));
    EXPECT_TRUE(TQvButton::look(button->lookOption()).plainFace);
}

TEST_F(QvButtonPaint, DisabledFrameOfTheSystemFaceSetExplicitly)
{
    // A colour set to the button face's value counts as the button face.
    button->setColor(qv::sysColor(button->palette(), qv::clBtnFace));
    button->setEnabled(false);
    const QColor expected = qv::lighter(qv::sysColor(button->palette(), qv::clBtnShadow), 30);
    EXPECT_EQ(at(shot(), 1, 12), hex(expected));
}

TEST_F(QvButtonPaint, OpaqueButtonFillsItsCorners)
{
    button->setHotTrack(false);
    EXPECT_FALSE(button->transparent());
    const QImage img = shot();
    EXPECT_EQ(at(img, 0, 0), hex(kFace));
    EXPECT_EQ(at(img, w - 1, h - 1), hex(kFace));
    EXPECT_EQ(at(img, 0, 2), hex(qv::darker(kParent, 20)));
}

TEST_F(QvButtonPaint, CaptionCentredBesideTheGlyph)
{
    QImage glyph(32, 16, QImage::Format_RGB32);
    glyph.fill(QColor(236, 233, 216));
    button->setGlyph(glyph);
    button->setText(QStringLiteral("输出工资条"));
    button->setShowFocusRect(false); // keep the dots out of the ink measured below
    QImage img = shot();
    const QRect text = qvtest::darkPixels(img, QRect(2, 2, w - 4, h - 4), 120);
    ASSERT_TRUE(text.isValid());
    EXPECT_GE(text.left(), 27);
    EXPECT_LE(text.right(), w - 6);
    EXPECT_NEAR((text.left() + text.right() + 1) / 2.0, (27 + w - 5) / 2.0, 1.0);
    EXPECT_NEAR((text.top() + text.bottom() + 1) / 2.0, h / 2.0, 2.0);

    // A hot-tracking button keeps its caption still when pressed; another moves it by 1, 1.
    qvtest::mouse(button, QEvent::MouseButtonPress, QPoint(50, 12));
    EXPECT_EQ(qvtest::darkPixels(shot(), QRect(2, 2, w - 4, h - 4), 120), text);
    button->setHotTrack(false);
    EXPECT_EQ(qvtest::darkPixels(shot(), QRect(2, 2, w - 4, h - 4), 120), text.translated(1, 1));
    qvtest::mouse(button, QEvent::MouseButtonRelease, QPoint(-20, -20));
}

TEST_F(QvButtonPaint, CaptionWrapsAtWords)
{
    auto* tall = new TQvButton(&window);
    tall->setGeometry(150, 10, 60, 70);
    tall->setText(QStringLiteral("one two three four"));
    tall->show();
    const QRect text = qvtest::darkPixels(qvtest::render(tall, kOutside), QRect(5, 5, 50, 60), 120);
    ASSERT_TRUE(text.isValid());
    EXPECT_GT(text.height(), tall->fontMetrics().height());
    EXPECT_GE(text.left(), 5);
    EXPECT_LE(text.right(), 54);
}

// A two-cell glyph whose cells differ: red marks in cell 0, blue in cell 1, green in cell 2.
QImage markedGlyph(int cells)
{
    QImage glyph(16 * cells, 16, QImage::Format_RGB32);
    glyph.fill(QColor(236, 233, 216));
    const QColor marks[] = {Qt::red, Qt::blue, Qt::green, Qt::yellow};
    for (int i = 0; i < cells; ++i) {
        glyph.setPixelColor(16 * i, 0, marks[i]);
        glyph.setPixelColor(16 * i + 15, 14, marks[i]);
    }
    return glyph;
}

TEST_F(QvButtonPaint, GlyphAtSevenFiveWithTransparentBackground)
{
    button->setGlyph(markedGlyph(2));
    QImage img = shot();
    EXPECT_EQ(at(img, 7, 5), hex(Qt::red));
    EXPECT_EQ(at(img, 22, 19), hex(Qt::red));
    // The key colour leaves the face as painted.
    EXPECT_EQ(at(img, 8, 5), hex(qv::gradientRow(QColor(255, 255, 255), QColor(235, 235, 228), 3, h - 6)));
    EXPECT_EQ(at(img, 7, 20), at(img, 30, 20));

    button->setEnabled(false);
    img = shot();
    EXPECT_EQ(at(img, 7, 5), hex(Qt::blue));
    EXPECT_EQ(at(img, 8, 5), hex(kFace));
}

TEST_F(QvButtonPaint, GlyphCellByStateAndPressOffset)
{
    button->setGlyph(markedGlyph(3));
    ASSERT_EQ(button->numGlyphs(), 3);
    qvtest::mouse(button, QEvent::MouseButtonPress, QPoint(50, 12));
    EXPECT_EQ(button->currentCell(), 2);
    EXPECT_EQ(at(shot(), 7, 5), hex(Qt::green));
    button->setHotTrack(false);
    EXPECT_EQ(at(shot(), 8, 6), hex(Qt::green));
    qvtest::mouse(button, QEvent::MouseButtonRelease, QPoint(-20, -20));
    EXPECT_EQ(button->currentCell(), 0);
    EXPECT_EQ(at(shot(), 7, 5), hex(Qt::red));

    // With two cells a pressed button keeps the normal one.
    button->setGlyph(markedGlyph(2));
    qvtest::mouse(button, QEvent::MouseButtonPress, QPoint(50, 12));
    EXPECT_EQ(button->currentCell(), 0);
    qvtest::mouse(button, QEvent::MouseButtonRelease, QPoint(-20, -20));
}

TEST(QvBitBtn, NumGlyphsFollowsTheBitmap)
{
    struct Case {
        QSize size;
        int before;
        int after;
    };
    const Case cases[] = {
        {{16, 16}, 2, 1}, {{32, 16}, 1, 2}, {{48, 16}, 1, 3}, {{64, 16}, 1, 4},
        {{80, 16}, 2, 1}, // five cells: too many, one
        {{30, 16}, 3, 3}, // not a whole multiple: left as it was
        {{0, 0}, 2, 2},   // empty bitmap: left as it was
    };
    for (const Case& c : cases) {
        TQvBitBtn button;
        button.setNumGlyphs(c.before);
        QImage glyph(c.size, QImage::Format_RGB32);
        glyph.fill(Qt::white);
        button.setGlyph(glyph);
        EXPECT_EQ(button.numGlyphs(), c.after) << c.size.width() << "x" << c.size.height();
    }
}

TEST(QvBitBtn, PlacementOfGlyphAndCaption)
{
    using B = TQvBitBtn;
    struct Case {
        B::TButtonLayout layout;
        int margin;
        QSize caption;
        QPoint glyph;
        QRect text;
    };
    const QSize button(93, 25);
    const QSize cell(16, 16);
    const Case cases[] = {
        {B::blGlyphLeft, 2, {}, {7, 5}, QRect(QPoint(27, 5), QPoint(87, 19))},
        {B::blGlyphRight, 2, {}, {93 - 5 - 2 - 16, 5}, QRect(QPoint(5, 5), QPoint(65, 19))},
        {B::blGlyphLeft, 0, {}, {5, 5}, QRect(QPoint(25, 5), QPoint(87, 19))},
        // Margin -1: glyph, 4 pixels, 30-pixel caption as one block in the middle of 5..87.
        {B::blGlyphLeft, -1, {30, 13}, {5 + (83 - 50) / 2, 5}, QRect(5 + 16 / 1 + (83 - 50) / 2 + 4, 5, 30, 15)},
        {B::blGlyphRight, -1, {30, 13}, {5 + (83 - 50) / 2 + 34, 5}, QRect(5 + (83 - 50) / 2, 5, 30, 15)},
    };
    for (const Case& c : cases) {
        const B::Placement p = B::place(button, cell, c.layout, c.margin, 4, c.caption);
        EXPECT_EQ(p.glyph, c.glyph) << c.layout << " " << c.margin;
        EXPECT_EQ(p.text, c.text) << c.layout << " " << c.margin;
    }
    // Top and bottom layouts on a tall button.
    const B::Placement top = B::place(QSize(60, 60), cell, B::blGlyphTop, 2, 4, {});
    EXPECT_EQ(top.glyph, QPoint(5 + (60 - 10 - 16 + 1) / 2, 7));
    EXPECT_EQ(top.text, QRect(QPoint(5, 27), QPoint(54, 54)));
    const B::Placement bottom = B::place(QSize(60, 60), cell, B::blGlyphBottom, 2, 4, {});
    EXPECT_EQ(bottom.glyph, QPoint(5 + (60 - 10 - 16 + 1) / 2, 60 - 5 - 2 - 16));
    EXPECT_EQ(bottom.text, QRect(QPoint(5, 5), QPoint(54, 32)));
    // No glyph: the whole rectangle inset by 5.
    EXPECT_EQ(B::place(button, QSize(), B::blGlyphLeft, 2, 4, {}).text, QRect(5, 5, 83, 15));
    // The centring rounds towards zero: (24 - 10 - 16 + 1) / 2 is 0, (23 - 10 - 16 + 1) / 2 is -1.
    EXPECT_EQ(B::place(QSize(75, 24), cell, B::blGlyphLeft, 2, 4, {}).glyph, QPoint(7, 5));
    EXPECT_EQ(B::place(QSize(75, 23), cell, B::blGlyphLeft, 2, 4, {}).glyph, QPoint(7, 4));
}

TEST(QvBitBtn, MarginBelowMinusOneIsRefused)
{
    TQvBitBtn button;
    EXPECT_EQ(button.margin(), 2);
    button.setMargin(-1);
    EXPECT_EQ(button.margin(), -1);
    button.setMargin(-2);
    EXPECT_EQ(button.margin(), -1);
}

TEST(QvBitBtn, ShippedGlyphs)
{
    for (const char* name : {"browse", "output", "close"}) {
        const QImage glyph(QStringLiteral(":/glyphs/%1.png").arg(QLatin1String(name)));
        ASSERT_FALSE(glyph.isNull()) << name;
        EXPECT_EQ(glyph.size(), QSize(32, 16)) << name;
        EXPECT_EQ(at(glyph, 0, 15), hex(QColor(236, 233, 216))) << name;
        TQvBitBtn button;
        button.setGlyph(glyph);
        EXPECT_EQ(button.numGlyphs(), 2) << name;
        // The second cell is the grey disabled drawing: the same shape, no colour.
        int drawn = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const QColor normal = glyph.pixelColor(x, y);
                const QColor disabled = glyph.pixelColor(16 + x, y);
                const bool background = normal == QColor(236, 233, 216);
                EXPECT_EQ(disabled == QColor(236, 233, 216), background) << name << " " << x << "," << y;
                if (!background) {
                    ++drawn;
                    EXPECT_TRUE(disabled.red() == disabled.green() && disabled.green() == disabled.blue())
                        << name << " " << x << "," << y;
                }
            }
        EXPECT_GT(drawn, 40) << name;
    }
}

} // namespace
