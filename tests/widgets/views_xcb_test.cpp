// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers

// The list, tree and image combo on a real X server (the test command runs ctest under
// xvfb-run): shown as windows, driven by input through the window system, and read back from
// the screen. Without a display every test here is skipped. With QELVO_SCREENSHOT_DIR set,
// the screenshots are written there for a person to look at.
#include "platform/application.h"
#include "widgets/qvcustomimagecombobox.h"
#include "widgets/qvcustomlistview.h"
#include "widgets/qvcustomtreeview.h"
#include "widgets/qvimagelistprovider.h"
#include "widgets/qvitemlook.h"
#include "widgets/qvsyscolor.h"

#include "tests/support/widgettest.h"

#include <QAbstractItemView>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>

using qvtest::at;
using qvtest::hex;

namespace {

// A file-like icon in two colours, drawn at both view sizes.
QIcon fileIcon(const QColor& body, const QColor& corner)
{
    // Each size draws a body strip from x = size/8, 3/4 of the size wide, and a corner square a
    // quarter of the size at x = 5/8. At 16 px the body covers x 2 to 13 and the corner covers x
    // 10 to 13, y 0 to 3. Both pixmaps go into one icon, so each view takes the size it draws at.
    QIcon icon;
    for (int size : {16, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.fillRect(size / 8, 0, size * 3 / 4, size, body);
        p.fillRect(size * 5 / 8, 0, size / 4, size / 4, corner);
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// A blue square with a one-pixel white rim in the bottom-left three-eighths of the icon. At 16 px
// the white covers x 0 to 5 and y 10 to 15, and the blue covers x 1 to 4 and y 11 to 14.
QIcon arrowOverlay()
{
    QIcon icon;
    for (int size : {16, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.fillRect(0, size * 5 / 8, size * 3 / 8, size * 3 / 8, Qt::white);
        p.fillRect(1, size * 5 / 8 + 1, size * 3 / 8 - 2, size * 3 / 8 - 2, QColor(0, 0, 200));
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// Every test shares this image list and palette: image 0 and image 1, overlay 0, and a fixed
// highlight colour whose hex form "#316ac5" the checks compare pixels against.
class OnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        // main selects the offscreen platform when DISPLAY is empty, so without an X server every
        // test stops here.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server";
        // The order of these calls gives the indices the tests pass: 0 has the body colour (230,
        // 190, 60), which is "#e6be3c", and 1 is the green one.
        m_images.addImage(fileIcon(QColor(230, 190, 60), QColor(160, 120, 20)));  // folder-ish
        m_images.addImage(fileIcon(QColor(40, 140, 60), QColor(255, 255, 255))); // workbook
        m_images.addOverlay(arrowOverlay());
        QPalette pal = QGuiApplication::palette();
        // The highlight is pinned so the pixel checks do not depend on the desktop theme.
        pal.setColor(QPalette::Highlight, QColor(49, 106, 197));
        pal.setColor(QPalette::HighlightedText, Qt::white);
        pal.setColor(QPalette::Base, Qt::white);
        m_palette = pal;
    }

    // The window as the X server shows it, once `ready` finds what was drawn there (the server
    // may still be drawing what the program flushed).
    QImage grab(QWidget* window, const QString& name, const std::function<bool(const QImage&)>& ready)
    {
        QImage image;
        // qWaitFor grabs again and again for up to 5000 ms. On a timeout, image keeps the last
        // grab, and the EXPECT (not an ASSERT) lets the caller go on checking it.
        const bool shown = QTest::qWaitFor(
            [&] {
                image = window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
                return !image.isNull() && ready(image);
            },
            5000);
        EXPECT_TRUE(shown) << name.toStdString();
        // The screenshot is saved whether or not `ready` ever held, so a failed wait still leaves
        // a picture to look at.
        const QString dir = qEnvironmentVariable("QELVO_SCREENSHOT_DIR");
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            image.save(QDir(dir).filePath(name + QStringLiteral(".png")));
        }
        return image;
    }

    TQvImageListProvider m_images;
    QPalette m_palette;
};

TEST_F(OnScreen, ListInItsFourViews)
{
    qvtest::Window window;
    window.resize(520, 320);
    window.setPalette(m_palette);
    auto* list = new TQvCustomListView(&window);
    list->setGeometry(8, 8, 504, 304);
    list->setImages(&m_images);
    list->setMultiSelect(true);
    list->setHideSelection(false);
    list->setColumns({{QStringLiteral("Name"), 200, Qt::AlignLeft},
                      {QStringLiteral("Size"), 60, Qt::AlignRight},
                      {QStringLiteral("Type"), 100, Qt::AlignLeft},
                      {QStringLiteral("Modified"), 120, Qt::AlignLeft}});
    list->setSortMark(0, Qt::AscendingOrder);
    // The 152 rows are added between beginUpdate and endUpdate. Rows 0 to 11 are folders with
    // image 0, and rows 12 to 151 are workbooks with image 1.
    list->beginUpdate();
    for (int i = 0; i < 12; ++i) {
        TQvListItem* item = list->addItem(QStringLiteral("Department %1").arg(i + 1), 0);
        item->setSubItems({QString(), QStringLiteral("File folder"), QStringLiteral("2024-03-%1 09:30").arg(i + 10)});
    }
    for (int i = 0; i < 140; ++i) {
        // i = 1 gives "Salary 2021-001.xlsx": the year cycles through 2020 + i % 5, and i is
        // padded to three digits.
        TQvListItem* item = list->addItem(QStringLiteral("Salary %1-%2.xlsx").arg(2020 + i % 5).arg(i, 3, 10, QLatin1Char('0')), 1);
        item->setSubItems({QStringLiteral("%1KB").arg(12 + i * 3), QStringLiteral("Workbook"), QStringLiteral("2024-04-02 17:%1").arg(i % 60, 2, 10, QLatin1Char('0'))});
    }
    list->endUpdate();
    // Row 2 is drawn cut and row 3 carries overlay 0, so these states show in the screenshots.
    list->item(2)->setCut(true);
    list->item(3)->setOverlayIndex(0);
    ASSERT_TRUE(window.showActive());
    list->setFocus();

    // The user picks with the mouse, through the window system.
    list->setViewStyle(TQvCustomListView::vsReport);
    QAbstractItemView* view = list->itemView();
    // Maps a list row to its model index through items()->indexOf, then to the centre of its cell
    // in viewport coordinates.
    const auto centreOf = [&](int row) { return view->visualRect(list->items()->indexOf(list->item(row))).center(); };
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centreOf(4));
    // The Ctrl-click adds row 13 (the second workbook) to row 4 instead of replacing it, so two
    // rows are selected.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, centreOf(13));
    ASSERT_EQ(list->selCount(), 2);

    // The array is indexed by the style value, so the code relies on vsIcon to vsReport having the
    // values 0 to 3 in this order.
    const char* names[] = {"list-icon", "list-smallicon", "list-list", "list-report"};
    for (auto style : {TQvCustomListView::vsIcon, TQvCustomListView::vsSmallIcon, TQvCustomListView::vsList, TQvCustomListView::vsReport}) {
        list->setViewStyle(style);
        SCOPED_TRACE(names[style]);
        // The list's top-left corner in window coordinates; the screenshots are of the whole
        // window.
        const QPoint origin = list->mapTo(&window, QPoint(0, 0));
        const QString frame = QString::fromStdString(hex(qv::flatFrameColor(list->palette())));
        // The selected caption shows the highlight (the view has the focus); the icon beside
        // it does not take it.
        const QRect r = list->itemRect(list->item(4)).translated(origin);
        ASSERT_TRUE(r.isValid());
        EXPECT_TRUE(view->hasFocus() || list->itemView()->hasFocus());
        auto highlit = [&](const QImage& shot) {
            int blue = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    blue += QColor(shot.pixel(x, y)) == QColor(49, 106, 197);
            return blue;
        };
        const QImage image = grab(&window, QString::fromLatin1(names[style]), [&](const QImage& shot) {
            // Ready when the pixel 100 px down the list's left edge has the frame colour and more
            // than 40 pixels of the item show the highlight. Both the frame and the selection must
            // have reached the screen.
            return QString::fromStdString(at(shot, origin.x(), origin.y() + 100)) == frame && highlit(shot) > 40;
        });
        // The icon cell that smallItemGeometry places in the item rectangle must not be filled
        // with the highlight.
        const qv::ItemGeometry g = qv::smallItemGeometry(r, 0);
        EXPECT_NE(at(image, g.icon.center().x(), g.icon.center().y()), "#316ac5");
        // Changing the view style keeps both selected rows.
        EXPECT_EQ(list->selCount(), 2);
    }

    // Rename through the keyboard on the real display.
    list->item(13)->setFocused(true);
    QTest::keyClick(view, Qt::Key_F2);
    ASSERT_TRUE(list->isEditing());
    // The keys go to whichever widget took the focus when editing started, which is the in-place
    // editor.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Salary 2024-final.xlsx"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Return ends the editing, and the wait allows it to finish after the key event.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->isEditing(); }, 5000));
    EXPECT_EQ(list->item(13)->caption(), QStringLiteral("Salary 2024-final.xlsx"));
}

TEST_F(OnScreen, TreeOpensAndSelects)
{
    qvtest::Window window;
    window.resize(260, 300);
    window.setPalette(m_palette);
    auto* tree = new TQvCustomTreeView(&window);
    tree->setGeometry(8, 8, 244, 284);
    tree->setImages(&m_images);
    tree->setHideSelection(false);
    // Children are made only when a node is first expanded. Each gets the first word of the
    // parent's caption plus 1 to 4, so "Desktop 2" gives "Desktop 1" to "Desktop 4". Children of
    // nodes below level 2 can be opened in turn.
    tree->setOnExpanding([tree](TQvTreeNode* node) {
        for (int i = 0; i < 4; ++i) {
            TQvTreeNode* child = tree->addChild(node, QStringLiteral("%1 %2").arg(node->caption().section(' ', 0, 0)).arg(i + 1), 0, 1);
            child->setHasChildren(node->level() < 2);
        }
    });
    TQvTreeNode* root = tree->addChild(nullptr, QStringLiteral("Desktop"), 0, 1);
    // The root shows an expander before it has any children.
    root->setHasChildren(true);
    ASSERT_TRUE(window.showActive());
    tree->setFocus();
    // Expanding the root runs the callback, which creates root->child(1), the node named "Desktop
    // 2".
    tree->setNodeExpanded(root, true);
    TQvTreeNode* second = root->child(1);
    second->setCut(true);
    root->child(2)->setOverlayIndex(0);
    // Open "Desktop 2" with a click on its expander, pick its third child with the mouse.
    const QRect item = tree->visualRect(tree->items()->indexOf(second));
    // The expander is drawn in the indentation-wide cell just left of the item rectangle, so the
    // click goes to the centre of expanderRect within that cell.
    const QRect cell(item.left() - tree->indentation(), item.top(), tree->indentation(), item.height());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, TQvCustomTreeView::expanderRect(cell).center());
    ASSERT_TRUE(second->expanded());
    ASSERT_EQ(second->count(), 4);
    // The spy starts after the expansion, so only the mouse pick is counted.
    QSignalSpy selected(tree, &TQvCustomTreeView::nodeSelected);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->nodeRect(second->child(2)).center());
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(tree->selectedNode(), second->child(2));
    // Down moves from the third child to the fourth and last.
    QTest::keyClick(tree, Qt::Key_Down);
    EXPECT_EQ(tree->selectedNode(), second->child(3));

    // nodeRect is in viewport coordinates, so the viewport's origin in the window is used here,
    // not the tree's.
    const QPoint origin = tree->viewport()->mapTo(&window, QPoint(0, 0));
    const QRect label = tree->nodeRect(second->child(3)).translated(origin);
    const QImage image = grab(&window, QStringLiteral("tree"),
                              [&](const QImage& shot) { return at(shot, label.right() - 2, label.top() + 2) == "#316ac5"; });
    // The pixel on the tree's left edge, 150 px down, must be the flat frame colour.
    EXPECT_EQ(at(image, tree->mapTo(&window, QPoint(0, 150)).x(), tree->mapTo(&window, QPoint(0, 150)).y()),
              hex(qv::flatFrameColor(tree->palette())));
}

TEST_F(OnScreen, ComboDropsItsIndentedListAndTakesAPick)
{
    qvtest::Window window;
    window.resize(300, 320);
    window.setPalette(m_palette);
    auto* combo = new TQvCustomImageComboBox(&window);
    combo->setGeometry(10, 10, 240, 22);
    combo->setImages(&m_images);
    combo->setDropDownCount(16);
    const struct {
        const char* caption;
        int level;
    } rows[] = {{"Desktop", 0}, {"Home", 1}, {"Documents", 1}, {"Computer", 1}, {"/", 2},
                {"data", 3},    {"payroll", 4}, {"2024", 5},   {"Network", 1}, {"Trash", 1}};
    for (const auto& row : rows)
        combo->addComboItem(QString::fromLatin1(row.caption), 0, row.level == 1 && row.caption[0] == 'N' ? 0 : -1, row.level);
    // Row 7 is "2024", the deepest row, at level 5.
    combo->setCurrentIndex(7);
    ASSERT_TRUE(window.showActive());
    combo->setFocus();
    // The point is 9 px from the right edge and halfway down. The closed-state check reads 6 px
    // above it, which must be the button face colour.
    const QPoint button = combo->mapTo(&window, QPoint(combo->width() - 9, combo->height() / 2));
    grab(&window, QStringLiteral("combo-closed"), [&](const QImage& shot) {
        return at(shot, button.x(), button.y() - 6) == hex(qv::sysColor(combo->palette(), qv::clBtnFace));
    });

    QSignalSpy confirmed(combo, &TQvCustomImageComboBox::selEndOk);
    QTest::mouseClick(combo, Qt::LeftButton, {}, QPoint(combo->width() - 8, combo->height() / 2));
    QAbstractItemView* view = combo->view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->isVisible(); }, 5000));
    // The grab waits until the drop-down's own window exists and is exposed, since a visible
    // widget may not yet be on screen.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->window()->windowHandle() && view->window()->windowHandle()->isExposed(); }, 5000));
    // The drop-down is a window of its own below the combo.
    EXPECT_GE(view->window()->y(), combo->mapToGlobal(QPoint(0, combo->height())).y() - 1);
    // Each item's icon at its indent: the icon's body colour just right of the indent.
    const QPoint inPopup = view->viewport()->mapTo(view->window(), QPoint(0, 0));
    // The point is 8 px into the 16 px icon after the row's indent (level times itemIndent plus
    // IconMargin). The body of the file icon spans x 2 to 13 at that size.
    auto iconPoint = [&](int row) {
        const QRect r = view->visualRect(combo->model()->index(row, 0)).translated(inPopup);
        return QPoint(r.left() + combo->itemIndentLevel(row) * combo->itemIndent() + qv::IconMargin + 8, r.top() + r.height() / 2);
    };
    grab(view->window(), QStringLiteral("combo-dropped"), [&](const QImage& shot) {
        // For rows 0, 4 and 7 (levels 0, 2 and 5), the body colour must appear at the indent, and
        // the pixel just left of the indent must not have it. This proves the icon moved with its
        // level.
        for (int row : {0, 4, 7})
            if (at(shot, iconPoint(row).x(), iconPoint(row).y()) != "#e6be3c"
                || at(shot, iconPoint(row).x() - 8 - qv::IconMargin - 1, iconPoint(row).y()) == "#e6be3c")
                return false;
        return true;
    });
    // The user goes two items up and confirms.
    QTest::keyClick(view, Qt::Key_Up);
    QTest::keyClick(view, Qt::Key_Up);
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return confirmed.count() == 1; }, 5000)) << "waited for confirmed.count()";
    // selEndOk carries the picked index as its first argument.
    EXPECT_EQ(confirmed.at(0).at(0).toInt(), 5);
    EXPECT_EQ(combo->currentIndex(), 5);
}

} // namespace

int main(int argc, char** argv)
{
    // Without DISPLAY the offscreen platform lets the application start, and SetUp then skips each
    // test.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Test mode points the standard locations at test folders, away from the user's own.
    QStandardPaths::setTestModeEnabled(true);
    // InitGoogleTest removes the flags it knows from argc and argv before the application sees
    // them.
    testing::InitGoogleTest(&argc, argv);
    platform::Application app(argc, argv);
    return RUN_ALL_TESTS();
}
