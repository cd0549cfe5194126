// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "widgets/qvedit.h"
#include "widgets/qvlabel.h"

#include "tests/support/widgettest.h"

#include <gtest/gtest.h>

using qvtest::at;
using qvtest::hex;

namespace {

// Tests compare against metrics of this same font, so they hold whichever face the system
// substitutes for it.
QFont kaiFont()
{
    QFont font(QStringLiteral("楷体_GB2312"));
    font.setPixelSize(16);
    return font;
}

TEST(QvLabel, ProgressLineSizesItself)
{
    QWidget parent;
    auto* label = new TQvLabel(&parent);
    label->move(1, 72);
    label->setFont(kaiFont());
    label->setCaption(QStringLiteral("处理进度："));
    const QFontMetrics fm(label->font());
    EXPECT_EQ(label->pos(), QPoint(1, 72));
    // Autosize makes the height one font line and the width the caption's advance, within 1 pixel.
    EXPECT_EQ(label->height(), fm.height());
    EXPECT_NEAR(label->width(), fm.horizontalAdvance(QStringLiteral("处理进度：")), 1);

    // Each progress line of the run, trailing space included.
    int previous = label->width();
    // Longer progress lines must widen the label each time while its position stays fixed.
    for (const QString& line : {QStringLiteral("处理进度： 3 / 25 "), QStringLiteral("处理进度： 25 / 25 "),
                                QStringLiteral("处理进度： 1000 / 1000 ")}) {
        label->setCaption(line);
        EXPECT_EQ(label->pos(), QPoint(1, 72)) << line.toStdString();
        EXPECT_NEAR(label->width(), fm.horizontalAdvance(line), 1) << line.toStdString();
        EXPECT_GT(label->width(), previous) << line.toStdString();
        previous = label->width();
    }
    // A trailing space counts toward the width.
    label->setCaption(QStringLiteral("处理进度： 3 / 25"));
    const int withoutSpace = label->width();
    label->setCaption(QStringLiteral("处理进度： 3 / 25 "));
    EXPECT_GT(label->width(), withoutSpace);
    // A shorter text shrinks it again.
    label->setCaption(QStringLiteral("处理进度："));
    EXPECT_NEAR(label->width(), fm.horizontalAdvance(QStringLiteral("处理进度：")), 1);
}

TEST(QvLabel, FixedSizeKeepsItsSize)
{
    TQvLabel label;
    // Autosize is off before the geometry is set, so neither a long caption nor a new font may
    // resize it.
    label.setAutoSize(false);
    label.setGeometry(2, 24, 58, 13);
    label.setCaption(QStringLiteral("Excel 路径 and a much longer caption"));
    EXPECT_EQ(label.geometry(), QRect(2, 24, 58, 13));
    label.setFont(kaiFont());
    EXPECT_EQ(label.geometry(), QRect(2, 24, 58, 13));
}

TEST(QvLabel, RightAlignedKeepsItsRightEdge)
{
    TQvLabel label;
    // Right alignment makes autosize grow the label to the left, so the right edge stays where it
    // was and x drops below 100.
    label.setAlignment(Qt::AlignRight);
    label.setCaption(QStringLiteral("ab"));
    label.move(100, 10);
    const int right = label.geometry().right();
    label.setCaption(QStringLiteral("a much longer caption"));
    EXPECT_EQ(label.geometry().right(), right);
    EXPECT_LT(label.x(), 100);
}

TEST(QvLabel, FontChangeRefits)
{
    TQvLabel label;
    label.setCaption(QStringLiteral("表头从："));
    const QSize small = label.size();
    label.setFont(kaiFont());
    EXPECT_GT(label.width(), small.width());
    // The height follows the new font's line height.
    EXPECT_EQ(label.height(), QFontMetrics(kaiFont()).height());
}

TEST(QvLabel, AccelCharAndMargins)
{
    TQvLabel label;
    // With the accelerator character shown, "&&" draws a single ampersand.
    label.setCaption(QStringLiteral("A&&B"));
    const int marked = label.width();
    label.setShowAccelChar(false);
    EXPECT_GT(label.width(), marked); // "&&" now draws two ampersands
    // A margin of 3 adds 3 above and 3 below: the height becomes the font height + 6.
    label.setTextMargin(3);
    EXPECT_EQ(label.height(), label.fontMetrics().height() + 6);

    label.setCaption(QString());
    EXPECT_EQ(label.height(), label.fontMetrics().height() + 6); // an empty caption keeps a line
}

TEST(QvLabel, WordWrapKeepsTheWidth)
{
    TQvLabel label;
    label.resize(60, 10);
    // With word wrap the width stays at 60 and the caption breaks onto more lines, so the height
    // grows past one line.
    label.setWordWrap(true);
    label.setCaption(QStringLiteral("one two three four five"));
    EXPECT_EQ(label.width(), 60);
    EXPECT_GT(label.height(), label.fontMetrics().height());
}

TEST(QvLabel, PaintsBackgroundAndTextColour)
{
    QWidget parent;
    QPalette pal = parent.palette();
    // The label paints its parent's window colour as its background.
    pal.setColor(QPalette::Window, QColor(240, 240, 200));
    parent.setPalette(pal);
    auto* label = new TQvLabel(&parent);
    QPalette text = label->palette();
    text.setColor(QPalette::WindowText, QColor(0, 0, 128));
    label->setPalette(text);
    label->setFont(kaiFont());
    label->setCaption(QStringLiteral("处理进度："));
    const QImage img = qvtest::render(label, QColor(255, 0, 255));
    EXPECT_EQ(at(img, 0, 0), hex(QColor(240, 240, 200)));
    // The caption stands in its box: from the left edge, across the measured width.
    const QRect box = TQvLabel::look(label->lookOption()).textBox;
    EXPECT_EQ(box.topLeft(), QPoint(0, 0));
    const QRect drawn = qvtest::inkBox(img, img.rect(), {QColor(240, 240, 200)});
    ASSERT_TRUE(drawn.isValid());
    EXPECT_TRUE(box.contains(drawn)) << drawn.x() << "," << drawn.y() << " " << drawn.width() << "x" << drawn.height();
    EXPECT_LE(drawn.left() - box.left(), 2);
    EXPECT_GE(drawn.width(), box.width() * 4 / 5); // the full-width colon ends in blank
    EXPECT_GE(drawn.height(), box.height() / 2);
    // Pixels darker than 140 mark the glyphs' ink.
    const QRect ink = qvtest::darkPixels(img, img.rect(), 140);
    ASSERT_TRUE(ink.isValid());
    // The darkest ink is navy, not black.
    bool navy = false;
    // Antialiasing leaves many glyph pixels lighter, so the test only needs one pixel in exactly
    // the palette's WindowText colour.
    for (int y = ink.top(); y <= ink.bottom(); ++y)
        for (int x = ink.left(); x <= ink.right(); ++x)
            navy |= QColor(img.pixel(x, y)) == QColor(0, 0, 128);
    EXPECT_TRUE(navy);

    // A transparent label paints no background, so the magenta backdrop shows at (0, 0).
    label->setTransparent(true);
    EXPECT_EQ(at(qvtest::render(label, QColor(255, 0, 255)), 0, 0), hex(QColor(255, 0, 255)));
}

TEST(QvLabelLook, AreaTextBoxAndColours)
{
    TQvLabel::LookOption o;
    o.size = QSize(120, 30);
    o.caption = QStringLiteral("处理进度：");
    o.font = kaiFont();
    o.flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs;
    o.background = QColor(240, 240, 200);
    o.text = QColor(0, 0, 128);
    o.grayText = QColor(128, 128, 128);
    const QFontMetrics fm(o.font);
    // Measures the caption in a large rect, so the expected box is not clipped.
    const QSize text = fm.boundingRect(QRect(0, 0, 1000, 1000), o.flags, o.caption).size();
    struct Case {
        const char* what;
        Qt::Alignment alignment;
        int margin;
        QRect box;
    };
    // Worked for a width of 120: left alignment gives x 0, centred gives (120 - w) / 2, right
    // gives 120 - w, and a margin of 3 moves the box to (3, 3) and shrinks the area by 6 each way.
    const Case cases[] = {
        {"left", Qt::AlignLeft, 0, QRect(QPoint(0, 0), text)},
        {"centred", Qt::AlignHCenter, 0, QRect(QPoint((120 - text.width()) / 2, 0), text)},
        {"right", Qt::AlignRight, 0, QRect(QPoint(120 - text.width(), 0), text)},
        {"margin", Qt::AlignLeft, 3, QRect(QPoint(3, 3), text)},
    };
    for (const Case& c : cases) {
        o.flags = int(c.alignment) | Qt::AlignTop | Qt::TextExpandTabs;
        o.textMargin = c.margin;
        const TQvLabel::Look look = TQvLabel::look(o);
        EXPECT_EQ(look.area, QRect(c.margin, c.margin, 120 - 2 * c.margin, 30 - 2 * c.margin)) << c.what;
        // Centring may round the half pixel either way.
        EXPECT_LE((look.textBox.topLeft() - c.box.topLeft()).manhattanLength(), 1) << c.what;
        EXPECT_EQ(look.textBox.size(), c.box.size()) << c.what;
        EXPECT_EQ(hex(*look.background), "#f0f0c8") << c.what;
        EXPECT_EQ(hex(look.textColor), "#000080") << c.what;
    }
    // A fixed label too small for its caption clips the box to itself.
    o.size = QSize(40, 10);
    o.textMargin = 0;
    EXPECT_EQ(TQvLabel::look(o).textBox, QRect(0, 0, 40, 10));
    o.transparent = true;
    o.enabled = false;
    const TQvLabel::Look look = TQvLabel::look(o);
    // Transparent gives no background at all, and disabled switches the text to grayText.
    EXPECT_FALSE(look.background.has_value());
    EXPECT_EQ(hex(look.textColor), "#808080");
    o.caption.clear();
    // An empty caption gives an empty text box.
    EXPECT_TRUE(TQvLabel::look(o).textBox.isEmpty());
}

TEST(QvEditLook, FlatOrStyled)
{
    TQvEdit::LookOption o;
    o.size = QSize(40, 19);
    o.base = QColor(255, 255, 255);
    o.border = QColor(0, 0, 0);
    // By default the look has no border or background, so the style draws the edit.
    EXPECT_TRUE(TQvEdit::look(o).border.isEmpty()); // the style draws a 3-D edit
    EXPECT_FALSE(TQvEdit::look(o).background.has_value());
    // With ctl3D off, the edit gets a one-pixel border over the whole rect in the border colour,
    // on a Base background.
    o.ctl3D = false;
    const TQvEdit::Look look = TQvEdit::look(o);
    EXPECT_EQ(look.border, QRect(0, 0, 40, 19));
    EXPECT_EQ(hex(look.borderColor), "#000000");
    EXPECT_EQ(hex(*look.background), "#ffffff");
}

TEST(QvEdit, FlatBorderWithoutCtl3D)
{
    QWidget parent;
    auto* edit = new TQvEdit(&parent);
    edit->setCtl3D(false);
    edit->setGeometry(0, 0, 40, 19);
    edit->setText(QStringLiteral("1"));
    const QImage img = qvtest::render(edit, QColor(255, 0, 255));
    const std::string line = hex(edit->borderColor());
    const std::string base = hex(edit->palette().color(QPalette::Base));
    // The four corners, the middles of the edges and both sides sit on the border line.
    for (QPoint p : {QPoint(0, 0), QPoint(39, 0), QPoint(0, 18), QPoint(39, 18), QPoint(20, 0), QPoint(20, 18),
                     QPoint(0, 9), QPoint(39, 9)})
        EXPECT_EQ(at(img, p.x(), p.y()), line) << p.x() << "," << p.y();
    // One line only: the next pixels in are the background, not a second edge.
    for (QPoint p : {QPoint(1, 1), QPoint(38, 1), QPoint(1, 17), QPoint(38, 17), QPoint(30, 9)})
        EXPECT_EQ(at(img, p.x(), p.y()), base) << p.x() << "," << p.y();
    // The flat border takes one pixel each side, so the contents start at (1, 1) and are 38 × 17.
    EXPECT_EQ(edit->contentsRect(), QRect(1, 1, 38, 17));
    EXPECT_EQ(edit->text(), QStringLiteral("1"));

    // Turning ctl3D back on restores the frame, and the contents fill the whole rect again.
    edit->setCtl3D(true);
    EXPECT_TRUE(edit->hasFrame());
    EXPECT_EQ(edit->contentsRect(), edit->rect());
}

} // namespace
