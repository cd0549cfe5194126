// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "widgets/qvcolor.h"
#include "widgets/qvcustomimagecombobox.h"
#include "widgets/qvimagelistprovider.h"
#include "widgets/qvsyscolor.h"

#include "tests/support/icons.h"
#include "tests/support/widgettest.h"

#include <QAbstractItemView>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using qvtest::at;
using qvtest::hex;

namespace {

// Item data that appends its path to the gone list when destroyed, so tests can see when the combo
// deletes an item's data. The list must outlive every Place.
struct Place : TQvItemData {
    Place(QString path, QStringList* gone)
        : path(std::move(path))
        , gone(gone)
    {
    }
    ~Place() override { gone->append(path); }
    QString path;
    QStringList* gone;
};

// The location combo's shape: the desktop, its folders, the drives under Computer and a
// chain down to the current folder.
struct ComboFixture {
    // Seven rows at indices 0 to 6 with levels 0, 1, 1, 2, 3, 4, 1. Each row carries the red image
    // and a Place that owns its caption.
    ComboFixture()
    {
        window.resize(300, 200);
        combo = new TQvCustomImageComboBox(&window);
        combo->setGeometry(10, 10, 220, 22);
        red = images.addImage(qvtest::solidIcon(QColor(255, 0, 0)));
        green = images.addImage(qvtest::solidIcon(QColor(0, 160, 0)));
        // The combo gets a pointer to images, which is declared before window and so outlives the
        // combo that window destroys.
        combo->setImages(&images);
        const struct {
            const char* caption;
            int level;
        } rows[] = {{"Desktop", 0}, {"Home", 1}, {"Computer", 1}, {"/", 2}, {"data", 3}, {"Pay", 4}, {"Trash", 1}};
        for (const auto& row : rows)
            combo->addComboItem(QString::fromLatin1(row.caption), red, -1, row.level,
                                std::make_unique<Place>(QString::fromLatin1(row.caption), &gone));
    }
    // Returns false if the window cannot be shown or exposed. The focus is needed for the keyboard
    // tests.
    bool show()
    {
        if (!window.showActive())
            return false;
        combo->setFocus();
        return QTest::qWaitForWindowExposed(&window);
    }

    // Member order matters. Members are destroyed in reverse order, so window, and with it the
    // combo and its Places, goes before images and gone.
    QStringList gone;
    TQvImageListProvider images;
    int red = 0;
    int green = 0;
    qvtest::Window window;
    TQvCustomImageComboBox* combo = nullptr;
};

// Pure geometry: a row at y 40 that is 18 high, with a text width of 30.
TEST(QvImageComboBox, IndentGeometry)
{
    const QRect row(0, 40, 200, 18);
    struct Case {
        int level;
        int indent;
        QRect icon;
        QRect label;
    };
    // Icon 2 pixels in from the indent, caption box 2 after it, as wide as the text plus 4.
    const Case cases[] = {
        {0, 12, QRect(2, 41, 16, 16), QRect(20, 40, 34, 18)},
        {1, 12, QRect(14, 41, 16, 16), QRect(32, 40, 34, 18)},
        {4, 12, QRect(50, 41, 16, 16), QRect(68, 40, 34, 18)},
        {2, 20, QRect(42, 41, 16, 16), QRect(60, 40, 34, 18)},
        {-1, 12, QRect(2, 41, 16, 16), QRect(20, 40, 34, 18)},
        // Deep enough to run out of room: the caption is cut at the row's edge.
        {14, 12, QRect(170, 41, 16, 16), QRect(188, 40, 12, 18)},
    };
    for (const Case& c : cases) {
        const qv::ItemGeometry g = TQvCustomImageComboBox::itemGeometry(row, c.level, c.indent, 30);
        EXPECT_EQ(g.icon, c.icon) << c.level << " x " << c.indent;
        EXPECT_EQ(g.label, c.label) << c.level << " x " << c.indent;
    }
}

TEST(QvImageComboBox, DropDownDrawsItemsAtTheirIndent)
{
    ComboFixture f;
    ASSERT_TRUE(f.show());
    TQvCustomImageComboBox& combo = *f.combo;
    // The default indent is 12 pixels per level.
    EXPECT_EQ(combo.itemIndent(), 12);
    // Index 5 is the level-4 row, so the popup has a current row to highlight.
    combo.setCurrentIndex(5);
    combo.showPopup();
    QAbstractItemView* view = combo.view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->isVisible(); }, 5000));
    const QImage image = qvtest::render(view->viewport(), Qt::white);
    // Rows at levels 0, 1, 2 and 4. The icon must start exactly at the indent plus the margin: red
    // there, and not red one pixel to the left.
    for (int row : {0, 2, 3, 5}) {
        const QRect r = view->visualRect(combo.model()->index(row, 0));
        const int iconLeft = r.left() + combo.itemIndentLevel(row) * 12 + qv::IconMargin;
        SCOPED_TRACE(row);
        EXPECT_EQ(at(image, iconLeft, r.center().y()), "#ff0000");
        EXPECT_NE(at(image, iconLeft - 1, r.center().y()), "#ff0000");
    }
    // The chosen row is highlighted behind its caption.
    const QRect chosen = view->visualRect(combo.model()->index(5, 0));
    // Recomputes the chosen row's label box with its level of 4 and its caption width, so the
    // highlight can be sampled just inside its top-right corner.
    const qv::ItemGeometry g = TQvCustomImageComboBox::itemGeometry(chosen, 4, 12, combo.fontMetrics().horizontalAdvance("Pay"));
    EXPECT_EQ(at(image, g.label.right() - 1, g.label.top() + 1), hex(combo.palette().color(QPalette::Highlight)));

    // A wider indent moves them on.
    combo.setItemIndent(20);
    view->viewport()->repaint();
    const QImage wider = qvtest::render(view->viewport(), Qt::white);
    const QRect r = view->visualRect(combo.model()->index(3, 0));
    // Row 3 is at level 2, so with the new indent its icon starts 2 × 20 = 40 pixels in, plus the
    // margin.
    EXPECT_EQ(at(wider, r.left() + 40 + qv::IconMargin, r.center().y()), "#ff0000");
    combo.hidePopup();
}

TEST(QvImageComboBox, OnlyTheUsersChoiceIsConfirmed)
{
    ComboFixture f;
    ASSERT_TRUE(f.show());
    TQvCustomImageComboBox& combo = *f.combo;
    // selEndOk carries the chosen index as its first argument.
    QSignalSpy confirmed(&combo, &TQvCustomImageComboBox::selEndOk);
    // Setting the index from code confirms nothing.
    combo.setCurrentIndex(2);
    EXPECT_EQ(confirmed.count(), 0);

    // Keyboard in the closed combo.
    QTest::keyClick(&combo, Qt::Key_Down);
    ASSERT_EQ(confirmed.count(), 1);
    EXPECT_EQ(confirmed.at(0).at(0).toInt(), 3);

    // A pick in the drop-down, even of the current item.
    combo.showPopup();
    QAbstractItemView* view = combo.view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->isVisible(); }, 5000));
    const QRect row = view->visualRect(combo.model()->index(5, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row.center());
    // The click reaches the popup through the event loop, so the test waits for the second signal.
    ASSERT_TRUE(QTest::qWaitFor([&] { return confirmed.count() == 2; }, 5000)) << "waited for confirmed.count()";
    EXPECT_EQ(confirmed.at(1).at(0).toInt(), 5);
    EXPECT_EQ(combo.currentIndex(), 5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->isVisible(); }, 5000));

    // The wheel does nothing to a combo without the focus.
    combo.clearFocus();
    f.window.setFocus();
    // One notch down (delta -120) sent directly to the combo after its focus has moved away.
    // Neither the index nor the signal count may change.
    QWheelEvent wheel(QPointF(20, 10), combo.mapToGlobal(QPointF(20, 10)), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&combo, &wheel);
    EXPECT_EQ(combo.currentIndex(), 5);
    EXPECT_EQ(confirmed.count(), 2);
}

TEST(QvImageComboBox, IncompleteItemsAreFetchedWhenFirstNeeded)
{
    ComboFixture f;
    TQvCustomImageComboBox& combo = *f.combo;
    QList<int> fetched;
    // The hook records each index it is asked for and completes the item by setting both its
    // caption and its image.
    combo.setOnFetchItem([&](int index) {
        fetched.append(index);
        combo.setItemCaption(index, QStringLiteral("folder %1").arg(index));
        combo.setItemImage(index, f.green);
    });
    // The fixture holds 7 rows, so these two get indices 7 and 8. The first has no caption and no
    // image; the second has a caption but no image.
    const int lazy = combo.addComboItem(QString(), -1, -1, 2);
    const int noImage = combo.addComboItem(QStringLiteral("named"), -1, -1, 2);
    // Adding items does not ask the hook.
    EXPECT_TRUE(fetched.isEmpty());
    // Reading the text of the incomplete item asks the hook for it at that moment.
    EXPECT_EQ(combo.itemText(lazy), QStringLiteral("folder 7"));
    EXPECT_EQ(fetched, QList<int>{lazy});
    combo.setCurrentIndex(noImage);
    ASSERT_TRUE(f.show());
    // Showing the window paints the current item, index 8, which asks for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fetched == (QList<int>{lazy, noImage}); }, 5000)) << "waited for fetched";
    combo.repaint();
    // Repainting and reading again must not ask a second time.
    combo.itemText(lazy);
    EXPECT_EQ(fetched.size(), 2) << "once per item";
    // The hook's caption replaces the one the item was added with.
    EXPECT_EQ(combo.itemCaption(noImage), QStringLiteral("folder 8")) << "the hook may set both";
    EXPECT_EQ(combo.itemImage(noImage), f.green);
    // Complete items never ask.
    combo.showPopup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return combo.view()->isVisible(); }, 5000));
    combo.view()->viewport()->repaint();
    // The popup paints the fixture's rows, which all have a caption and an image, so the count
    // stays at 2.
    EXPECT_EQ(fetched.size(), 2);
    combo.hidePopup();
}

TEST(QvImageComboBox, ItemsOwnTheirDataAndTellBeforeItGoes)
{
    ComboFixture f;
    TQvCustomImageComboBox& combo = *f.combo;
    EXPECT_EQ(static_cast<Place*>(combo.itemObject(4))->path, QStringLiteral("data"));
    // An index out of range gives nullptr rather than failing.
    EXPECT_EQ(combo.itemObject(99), nullptr);
    QStringList seen;
    // itemDeleting fires while the item's data still exists: its object is non-null and its Place
    // has not yet recorded itself as gone.
    QObject::connect(&combo, &TQvCustomImageComboBox::itemDeleting, [&](int index) {
        ASSERT_NE(combo.itemObject(index), nullptr);
        seen.append(combo.itemCaption(index));
        EXPECT_FALSE(f.gone.contains(combo.itemCaption(index)));
    });
    combo.removeItem(1);
    EXPECT_EQ(seen, QStringList{"Home"});
    EXPECT_EQ(f.gone, QStringList{"Home"});
    combo.beginUpdate();
    // clear deletes the 6 remaining items, making 7 signals and 7 destroyed Places in all. The
    // Desktop row added afterwards has no object, so it adds to neither count.
    combo.clear();
    combo.addComboItem(QStringLiteral("Desktop"), 0);
    combo.endUpdate();
    EXPECT_EQ(seen.size(), 7);
    EXPECT_EQ(f.gone.size(), 7);
    EXPECT_EQ(combo.count(), 1);
}

TEST(QvImageComboBox, DropDownCountLimitsTheList)
{
    ComboFixture f;
    TQvCustomImageComboBox& combo = *f.combo;
    // 30 extra rows on top of the fixture's 7, well over the limit.
    for (int i = 0; i < 30; ++i)
        combo.addComboItem(QStringLiteral("extra %1").arg(i), 0, -1, 1);
    combo.setDropDownCount(5);
    EXPECT_EQ(combo.dropDownCount(), 5);
    ASSERT_TRUE(f.show());
    combo.showPopup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return combo.view()->isVisible(); }, 5000));
    // Rows in the popup are as high as itemHeight gives for the font height.
    const int rowHeight = combo.view()->visualRect(combo.model()->index(0, 0)).height();
    EXPECT_EQ(rowHeight, TQvCustomImageComboBox::itemHeight(combo.fontMetrics().height()));
    // The visible list holds about 5 rows, within 2 pixels either way for the frame.
    EXPECT_LE(combo.view()->viewport()->height(), 5 * rowHeight + 2);
    EXPECT_GE(combo.view()->viewport()->height(), 5 * rowHeight - 2);
    combo.hidePopup();
}

TEST(QvImageComboBox, ClosedLook)
{
    QPalette pal;
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Window, QColor(212, 208, 200));
    pal.setColor(QPalette::Highlight, QColor(0, 0, 128));
    using C = TQvCustomImageComboBox;
    // From the cases below, the three flags are focused, enabled and dropped down, after the size
    // and a text width of 30.
    const C::Look plain = C::look({QSize(120, 22), 30, false, true, false}, pal);
    // Worked for 120 x 22: the button is 17 wide, ending inside a 1-pixel border, so it starts at
    // 120 - 1 - 17 = 102. The field spans x 1 to 100, both are 20 high, and column 101 separates
    // them.
    EXPECT_EQ(plain.button, QRect(102, 1, 17, 20));
    EXPECT_EQ(plain.field, QRect(1, 1, 100, 20));
    // The icon is at (4, 3), centred in the 20-pixel field. The label starts at 4 + 16 + 2 = 22,
    // is 30 + 4 = 34 wide and fills the field's height.
    EXPECT_EQ(plain.item.icon, QRect(4, 3, 16, 16));
    EXPECT_EQ(plain.item.label, QRect(22, 1, 34, 20));
    // The 7 × 4 arrow is centred in the button: 102 + (17 - 7) / 2 = 107 and 1 + (20 - 4) / 2 = 9.
    EXPECT_EQ(plain.arrow.boundingRect(), QRect(107, 9, 7, 4));
    // Without focus the label gets no highlight colour; an invalid colour means none.
    EXPECT_FALSE(plain.labelColor.isValid());
    EXPECT_EQ(hex(plain.fieldColor), "#ffffff");
    EXPECT_EQ(hex(plain.buttonColor), "#d4d0c8");

    const C::Look focused = C::look({QSize(120, 22), 30, true, true, false}, pal);
    EXPECT_EQ(hex(focused.labelColor), "#000080");
    EXPECT_TRUE(focused.focusMark);
    // While dropped down the label is not highlighted, and the button is drawn 10 darker than the
    // window colour.
    const C::Look dropped = C::look({QSize(120, 22), 30, true, true, true}, pal);
    EXPECT_FALSE(dropped.labelColor.isValid());
    EXPECT_EQ(hex(dropped.buttonColor), hex(qv::darker(QColor(212, 208, 200), 10)));
    // Disabled, the field takes the window colour instead of Base.
    const C::Look disabled = C::look({QSize(120, 22), 30, true, false, false}, pal);
    EXPECT_EQ(hex(disabled.fieldColor), "#d4d0c8");
    EXPECT_FALSE(disabled.labelColor.isValid());
    // A text width of -1 leaves the icon rect empty.
    const C::Look empty = C::look({QSize(120, 22), -1, true, true, false}, pal);
    EXPECT_TRUE(empty.item.icon.isEmpty());
}

TEST(QvImageComboBox, ClosedPixels)
{
    ComboFixture f;
    TQvCustomImageComboBox& combo = *f.combo;
    QPalette pal = combo.palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Window, QColor(212, 208, 200));
    pal.setColor(QPalette::Highlight, QColor(0, 0, 128));
    combo.setPalette(pal);
    combo.setCurrentIndex(5);
    ASSERT_TRUE(f.show());
    // The expected rects come from look() with the widget's own size and caption width, so the
    // pixel checks follow the real font.
    const TQvCustomImageComboBox::Look l = TQvCustomImageComboBox::look(
        {combo.size(), combo.fontMetrics().horizontalAdvance("Pay"), true, true, false}, combo.palette());
    const QImage image = qvtest::render(&combo, Qt::white);
    EXPECT_EQ(at(image, 0, 5), hex(qv::flatFrameColor(combo.palette())));
    EXPECT_EQ(at(image, l.button.center().x(), l.button.top() + 2), "#d4d0c8");
    EXPECT_EQ(at(image, l.arrow.boundingRect().center().x(), l.arrow.boundingRect().top()), hex(qv::sysColor(combo.palette(), qv::clBtnText)));
    // No indent in the closed combo; the focused caption highlighted.
    EXPECT_EQ(at(image, l.item.icon.center().x(), l.item.icon.center().y()), "#ff0000");
    EXPECT_EQ(at(image, l.item.label.right() - 1, l.item.label.top() + 1), "#000080");
    EXPECT_EQ(at(image, l.field.right() - 2, l.field.center().y()), "#ffffff");
}

} // namespace
