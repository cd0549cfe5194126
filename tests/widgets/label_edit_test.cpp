// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "widgets/qvedit.h"
#include "widgets/qvlabel.h"

#include "tests/support/widgettest.h"

#include <gtest/gtest.h>

using qvtest::at;
using qvtest::hex;

namespace {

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
    EXPECT_EQ(label->height(), fm.height());
    EXPECT_NEAR(label->width(), fm.horizontalAdvance(QStringLiteral("处理进度：")), 1);

    // Each progress line of the run, trailing space included.
    int previous = label->width();
    for (const QString& line : {QStringLiteral("处理进度： 3 / 25 "), QStringLiteral("处理进度： 25 / 25 "),
                                QStringLiteral("处理进度： 1000 / 1000 ")}) {
        label->setCaption(line);
        EXPECT_EQ(label->pos(), QPoint(1, 72)) << line.toStdString();
        EXPECT_NEAR(label->width(), fm.horizontalAdvance(line), 1) << line.toStdString();
        EXPECT_GT(label->width(), previous) << line.toStdString();
        previous = label->width();
    }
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
    EXPECT_EQ(label.height(), QFontMetrics(kaiFont()).height());
}

TEST(QvLabel, AccelCharAndMargins)
{
    TQvLabel label;
    label.setCaption(QStringLiteral("A&&B"));
    const int marked = label.width();
    label.setShowAccelChar(false);
    EXPECT_GT(label.width(), marked); // "&&" now draws two ampersands
    label.setTextMargin(3);
    EXPECT_EQ(label.height(), label.fontMetrics().height() + 6);

    label.setCaption(QString());
    EXPECT_EQ(label.height(), label.fontMetrics().height() + 6); // an empty caption keeps a line
}

TEST(QvLabel, WordWrapKeepsTheWidth)
{
    TQvLabel label;
    label.resize(60, 10);
    label.setWordWrap(true);
    label.setCaption(QStringLiteral("one two three four five"));
    EXPECT_EQ(label.width(), 60);
    EXPECT_GT(label.height(), label.fontMetrics().height());
}

TEST(QvLabel, PaintsBackgroundAndTextColour)
{
    QWidget parent;
    QPalette pal = parent.palette();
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
    const QRect ink = qvtest::darkPixels(img, img.rect(), 140);
    ASSERT_TRUE(ink.isValid());
    // The darkest ink is navy, not black.
    bool navy = false;
    for (int y = ink.top(); y <= ink.bottom(); ++y)
        for (int x = ink.left(); x <= ink.right(); ++x)
            navy |= QColor(img.pixel(x, y)) == QColor(0, 0, 128);
    EXPECT_TRUE(navy);

    label->setTransparent(true);
    EXPECT_EQ(at(qvtest::render(label, QColor(255, 0, 255)), 0, 0), hex(QColor(255, 0, 255)));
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
    for (QPoint p : {QPoint(0, 0), QPoint(39, 0), QPoint(0, 18), QPoint(39, 18), QPoint(20, 0), QPoint(20, 18),
                     QPoint(0, 9), QPoint(39, 9)})
        EXPECT_EQ(at(img, p.x(), p.y()), line) << p.x() << "," << p.y();
    // One line only: the next pixels in are the background, not a second edge.
    for (QPoint p : {QPoint(1, 1), QPoint(38, 1), QPoint(1, 17), QPoint(38, 17), QPoint(30, 9)})
        EXPECT_EQ(at(img, p.x(), p.y()), base) << p.x() << "," << p.y();
    EXPECT_EQ(edit->contentsRect(), QRect(1, 1, 38, 17));
    EXPECT_EQ(edit->text(), QStringLiteral("1"));

    edit->setCtl3D(true);
    EXPECT_TRUE(edit->hasFrame());
    EXPECT_EQ(edit->contentsRect(), edit->rect());
}

} // namespace
