// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "widgets/qvcolor.h"
#include "widgets/qvcustomtreeview.h"
#include "widgets/qvedit.h"
#include "widgets/qvimagelistprovider.h"
#include "widgets/qvsyscolor.h"

#include "tests/support/icons.h"
#include "tests/support/widgettest.h"

#include <QHeaderView>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using qvtest::at;
using qvtest::hex;

namespace {

// Exercises a tree view whose nodes are filled lazily: a hook runs when a marked node is first
// opened and adds its children. Folder is node data that counts its own destruction. TreeFixture
// builds a shown tree with two images and one marked "root", and its hook fills nodes from the
// `folders` map. The tests cover clicks and keys on expanders, press and select signals, update
// brackets that batch model notifications, finding, sorting and deleting nodes, in-place editing,
// expander geometry and drawn pixels, and per-node completion the first time a node is drawn.
struct Folder : TQvItemData {
    // `destroyed` may be null, in which case destruction is not counted.
    Folder(QString name, int* destroyed = nullptr)
        : name(std::move(name))
        , destroyed(destroyed)
    {
    }
    ~Folder() override
    {
        // Counting lets tests check that deleting nodes also destroys their data; after
        // deleteChildren the test expects 5.
        if (destroyed)
            ++*destroyed;
    }
    QString name;
    // Not owned; in the fixture it points at `TreeFixture::destroyed`.
    int* destroyed;
};

// A shown tree: "root" with the has-children mark, filled by the expanding hook from
// `folders`, a map from a node's caption to its sub-folders (a sub-folder with sub-folders of
// its own gets the mark, not children).
struct TreeFixture {
    // The images are added before setImages, and the hook is set before "root" is added with the
    // mark, so the first opening already reaches the hook.
    TreeFixture()
    {
        window.resize(300, 300);
        tree = new TQvCustomTreeView(&window);
        tree->setGeometry(0, 0, 300, 300);
        // Index 0 is passed as each node's plain image and index 1 as its second image; the pixel
        // test finds the green one on the selected node.
        images.addImage(qvtest::solidIcon(QColor(255, 0, 0)));   // 0 closed folder
        images.addImage(qvtest::solidIcon(QColor(0, 160, 0)));   // 1 open folder
        tree->setImages(&images);
        // A child gets the mark only when its caption is a key in `folders`: "Pay" and "Empty" do,
        // "Docs" does not.
        tree->setOnExpanding([this](TQvTreeNode* node) {
            expandedCaptions.append(node->caption());
            for (const QString& name : folders.value(node->caption())) {
                TQvTreeNode* child = tree->addChild(node, name, 0, 1);
                child->setData(std::make_unique<Folder>(name, &destroyed));
                child->setHasChildren(folders.contains(name));
            }
            // "Empty" is a key with no sub-folders, so opening it adds nothing and the mark is
            // dropped, which removes its expander.
            if (node->count() == 0)
                node->setHasChildren(false);
        });
        root = tree->addChild(nullptr, QStringLiteral("root"), 0, 1);
        root->setHasChildren(true);
    }
    bool show()
    {
        if (!window.showActive())
            return false;
        // Focus lets key clicks sent to the tree act on the selection.
        tree->setFocus();
        return QTest::qWaitForWindowExposed(&window);
    }
    // The expander of `node` in viewport coordinates.
    QRect expander(const TQvTreeNode* node) const
    {
        // The expander sits in the indentation column just left of the item: a cell one indent
        // wide, shifted left by one indent, and expanderRect centres the box in it.
        const QRect item = tree->visualRect(tree->items()->indexOf(node));
        const int indent = tree->indentation();
        return TQvCustomTreeView::expanderRect(QRect(item.left() - indent, item.top(), indent, item.height()));
    }
    QStringList captions(const TQvTreeNode* parent) const
    {
        // Direct children only, in their current order.
        QStringList names;
        for (int i = 0; i < parent->count(); ++i)
            names.append(parent->child(i)->caption());
        return names;
    }

    // Tests change this map before opening nodes to give the hook new sub-folders.
    QMap<QString, QStringList> folders{
        {QStringLiteral("root"), {QStringLiteral("Pay"), QStringLiteral("Docs"), QStringLiteral("Empty")}},
        {QStringLiteral("Pay"), {QStringLiteral("2023"), QStringLiteral("2024")}},
        {QStringLiteral("Empty"), {}},
    };
    QStringList expandedCaptions;
    // Declared before `window`, so it is destroyed after it.
    int destroyed = 0;
    TQvImageListProvider images;
    qvtest::Window window;
    TQvCustomTreeView* tree = nullptr;
    TQvTreeNode* root = nullptr;
};

TEST(QvTreeView, ExpanderShowsBeforeChildrenAndTheHookFillsThemOnce)
{
    TreeFixture f;
    ASSERT_TRUE(f.show());
    TQvCustomTreeView& tree = *f.tree;
    QWidget* viewport = tree.viewport();
    // Root has the mark but no children yet; the model still reports children, so an expander is
    // drawn.
    EXPECT_EQ(f.root->count(), 0);
    EXPECT_TRUE(tree.items()->hasChildren(tree.items()->indexOf(f.root)));

    // A click on the expander opens the node: the hook adds its children first.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, f.expander(f.root).center());
    EXPECT_EQ(f.expandedCaptions, QStringList{"root"});
    EXPECT_TRUE(f.root->expanded());
    EXPECT_EQ(f.captions(f.root), (QStringList{"Pay", "Docs", "Empty"}));
    TQvTreeNode* pay = f.root->child(0);
    EXPECT_TRUE(tree.visualRect(tree.items()->indexOf(pay)).isValid());
    // Opening the node does not change the selection.
    EXPECT_EQ(tree.selectedNode(), nullptr) << "opening is no selection";

    // Closing and opening again asks no more: the children are there.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, f.expander(f.root).center());
    EXPECT_FALSE(f.root->expanded());
    QTest::mouseClick(viewport, Qt::LeftButton, {}, f.expander(f.root).center());
    EXPECT_TRUE(f.root->expanded());
    // Reopening found the children already there, so the hook is not called again.
    EXPECT_EQ(f.expandedCaptions.size(), 1);

    // The keyboard opens the same way.
    pay->setSelected(true);
    QTest::keyClick(&tree, Qt::Key_Right);
    EXPECT_EQ(f.expandedCaptions, (QStringList{"root", "Pay"}));
    EXPECT_EQ(f.captions(pay), (QStringList{"2023", "2024"}));

    // "*" opens one level only: the children of "Pay" are not read.
    f.folders[QStringLiteral("2023")] = {QStringLiteral("Jan")};
    // "2023" now has the mark, so opening it would call the hook; the checks below show that "*"
    // does not.
    pay->child(0)->setHasChildren(true);
    tree.setNodeExpanded(pay, false);
    QTest::keyClick(&tree, Qt::Key_Asterisk);
    EXPECT_TRUE(pay->expanded());
    EXPECT_EQ(pay->child(0)->count(), 0);
    // "Pay" already has children, so opening it again with "*" adds no hook call either.
    EXPECT_EQ(f.expandedCaptions, (QStringList{"root", "Pay"}));

    // A node whose folder turns out empty loses its expander; the hook ran once.
    TQvTreeNode* empty = f.root->child(2);
    EXPECT_TRUE(empty->hasChildren());
    // Opening "Empty" calls the hook, which adds nothing and clears the mark.
    tree.setNodeExpanded(empty, true);
    EXPECT_EQ(f.expandedCaptions.last(), QStringLiteral("Empty"));
    EXPECT_FALSE(empty->hasChildren());
    EXPECT_FALSE(tree.items()->hasChildren(tree.items()->indexOf(empty)));
    // "Docs" never had the mark: no expander, no hook.
    TQvTreeNode* docs = f.root->child(1);
    tree.setNodeExpanded(docs, true);
    // Three calls in all: "root", "Pay" and "Empty"; opening unmarked "Docs" adds none.
    EXPECT_EQ(f.expandedCaptions.size(), 3);

    // Pixels: the expander box of "Pay" (open: a minus), none for "Empty" and "Docs".
    QApplication::processEvents();
    const QImage image = qvtest::render(viewport, Qt::white);
    const QString box = QString::fromStdString(hex(qv::sysColor(tree.palette(), qv::clBtnShadow)));
    const QRect payBox = f.expander(pay);
    // Two pixels below the top of its left edge, the box border has the button-shadow colour.
    EXPECT_EQ(QString::fromStdString(at(image, payBox.left(), payBox.top() + 2)), box);
    const QPoint c = payBox.center();
    EXPECT_EQ(at(image, c.x(), c.y()), hex(qv::sysColor(tree.palette(), qv::clWindowText)));
    // A minus has only a horizontal bar, so near the top, the centre column shows the base colour.
    EXPECT_EQ(at(image, c.x(), payBox.top() + 2), hex(tree.palette().color(QPalette::Base))) << "open: no vertical bar";
    const QRect emptyBox = f.expander(empty);
    // No box is drawn where the expander of "Empty" would be.
    EXPECT_NE(QString::fromStdString(at(image, emptyBox.left(), emptyBox.top() + 2)), box);
}

TEST(QvTreeView, SettingTheMarkOnAShownNodeBringsItsExpander)
{
    TreeFixture f;
    ASSERT_TRUE(f.show());
    f.tree->setNodeExpanded(f.root, true);
    TQvTreeNode* docs = f.root->child(1);
    // "Docs" has no mark, so the model reports no children for it.
    EXPECT_FALSE(f.tree->items()->hasChildren(f.tree->items()->indexOf(docs)));
    f.folders[QStringLiteral("Docs")] = {QStringLiteral("Letters")};
    // Setting the mark on a node that is already shown must update the model so an expander
    // appears; processEvents lets the view repaint before the click.
    docs->setHasChildren(true);
    QApplication::processEvents();
    QTest::mouseClick(f.tree->viewport(), Qt::LeftButton, {}, f.expander(docs).center());
    EXPECT_TRUE(docs->expanded());
    EXPECT_EQ(f.captions(docs), QStringList{"Letters"});
}

TEST(QvTreeView, SelectionIsNotifiedAndAPressComesFirst)
{
    TreeFixture f;
    ASSERT_TRUE(f.show());
    TQvCustomTreeView& tree = *f.tree;
    tree.setNodeExpanded(f.root, true);
    QStringList events;
    // Records signals in order, so the test can check that a press comes before its selection.
    QObject::connect(&tree, &TQvCustomTreeView::nodePressed, [&](TQvTreeNode* n) { events.append("press " + n->caption()); });
    QObject::connect(&tree, &TQvCustomTreeView::nodeSelected, [&](TQvTreeNode* n) { events.append("select " + (n ? n->caption() : "none")); });

    TQvTreeNode* docs = f.root->child(1);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.nodeRect(docs).center());
    // A mouse click emits nodePressed first, then nodeSelected.
    EXPECT_EQ(events, (QStringList{"press Docs", "select Docs"}));
    QTest::keyClick(&tree, Qt::Key_Down);
    EXPECT_EQ(events.last(), QStringLiteral("select Empty"));
    // Down moves the selection to "Empty" and emits only nodeSelected.
    EXPECT_EQ(events.size(), 3) << "the keyboard presses nothing";
    EXPECT_EQ(tree.selectedNode(), f.root->child(2));
    // A click on an expander presses no node.
    TQvTreeNode* pay = f.root->child(0);
    // An expander click opens "Pay" without emitting a press or a selection.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, f.expander(pay).center());
    EXPECT_EQ(events.size(), 3);
    EXPECT_TRUE(pay->expanded());
    tree.setSelectedNode(nullptr);
    // Clearing the selection emits nodeSelected with null.
    EXPECT_EQ(events.last(), QStringLiteral("select none"));
}

TEST(QvTreeView, BracketsAnnounceOncePerParentAndKeepTheTreeOpen)
{
    // Not shown: only the model's signals are checked here.
    TQvCustomTreeView tree;
    TQvTreeModel* model = tree.items();
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(model, &QAbstractItemModel::rowsInserted);

    // Filling an empty tree: one reset, and what was opened and selected meanwhile holds.
    tree.beginUpdate();
    TQvTreeNode* a = tree.addChild(nullptr, QStringLiteral("a"));
    TQvTreeNode* b = tree.addChild(nullptr, QStringLiteral("b"));
    for (int i = 0; i < 100; ++i)
        tree.addChild(a, QStringLiteral("a%1").arg(i));
    // On an empty tree the bracket ends in a single reset and no row insertions, even with 102
    // nodes added.
    tree.endUpdate();
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(inserts.count(), 0);
    EXPECT_EQ(model->rowCount(model->indexOf(a)), 100);
    // Expansion and selection set after the bracket must survive the next bracket.
    tree.setNodeExpanded(a, true);
    tree.setSelectedNode(a->child(50));

    // A refresh: children for two parents and a whole new subtree, in one insertion each.
    tree.beginUpdate();
    tree.addChild(a, QStringLiteral("a100"));
    tree.addChild(a, QStringLiteral("a101"));
    tree.addChild(b, QStringLiteral("b0"));
    TQvTreeNode* c = tree.addChild(nullptr, QStringLiteral("c"));
    tree.addChild(tree.addChild(c, QStringLiteral("c0")), QStringLiteral("c00"));
    // The deletion inside the bracket is not counted among the insertions checked below.
    tree.deleteNode(a->child(3));
    tree.endUpdate();
    EXPECT_EQ(resets.count(), 1);
    // Three insertions: one for a's two new rows, one for b0, and one for top-level c with its
    // whole subtree.
    EXPECT_EQ(inserts.count(), 3);
    EXPECT_EQ(model->rowCount(model->indexOf(c->child(0))), 1) << "the subtree came in whole";
    EXPECT_TRUE(a->expanded());
    // Still "a50", although deleting a3 moved it to a lower row.
    EXPECT_EQ(tree.selectedNode()->caption(), QStringLiteral("a50"));

    // Clearing and refilling in a bracket: one reset; expansion and selection asked for in
    // between arrive after it.
    tree.beginUpdate();
    // Clearing inside the bracket turns the whole bracket into a single reset: the count goes from
    // 1 to 2.
    tree.clear();
    TQvTreeNode* d = tree.addChild(nullptr, QStringLiteral("d"));
    TQvTreeNode* d0 = tree.addChild(d, QStringLiteral("d0"));
    TQvTreeNode* e = tree.addChild(nullptr, QStringLiteral("e"));
    tree.addChild(e, QStringLiteral("e0"));
    tree.setNodeExpanded(d, true);
    tree.setNodeExpanded(e, true);
    tree.setNodeExpanded(e, false);
    tree.setSelectedNode(d0);
    // The node's own flag changes at once, while the view only receives it after the reset.
    EXPECT_TRUE(d->expanded());
    tree.endUpdate();
    EXPECT_EQ(resets.count(), 2);
    EXPECT_TRUE(d->expanded());
    // Only the last request per node counts: e was opened and closed again, so it stays closed.
    EXPECT_FALSE(e->expanded()) << "closed again before the reset ended";
    EXPECT_EQ(tree.selectedNode(), d0);
}

TEST(QvTreeView, FindDeleteAndSortChildren)
{
    TreeFixture f;
    ASSERT_TRUE(f.show());
    TQvCustomTreeView& tree = *f.tree;
    tree.setNodeExpanded(f.root, true);
    TQvTreeNode* pay = f.root->child(0);
    tree.setNodeExpanded(pay, true);
    const TQvItemData* docsData = f.root->child(1)->data();
    // Finds a direct child by its data pointer; "Pay" does not hold "Docs", and null data matches
    // nothing.
    EXPECT_EQ(tree.findChildNode(f.root, docsData), f.root->child(1));
    EXPECT_EQ(tree.findChildNode(pay, docsData), nullptr);
    EXPECT_EQ(tree.findChildNode(f.root, nullptr), nullptr);

    // Sorting keeps the selection and what is open.
    tree.setSelectedNode(pay->child(1));
    // With a null comparator children are ordered by caption: Pay, Docs, Empty becomes Docs,
    // Empty, Pay.
    tree.sortChildren(f.root, nullptr);
    EXPECT_EQ(f.captions(f.root), (QStringList{"Docs", "Empty", "Pay"}));
    EXPECT_EQ(tree.selectedNode()->caption(), QStringLiteral("2024"));
    EXPECT_TRUE(pay->expanded());
    // A negative result puts x first: for x "2024" and y "2023", "2023".compare("2024") is
    // negative, so the order is descending.
    tree.sortChildren(pay, [](const TQvTreeNode* x, const TQvTreeNode* y) { return y->caption().compare(x->caption()); });
    EXPECT_EQ(f.captions(pay), (QStringList{"2024", "2023"}));

    // Deleting children: the hook sees each node, children before their parent, data intact.
    QStringList deleted;
    QObject::connect(&tree, &TQvCustomTreeView::nodeDeleting, [&](TQvTreeNode* node) {
        // The data must still be attached when the signal fires, so the hook can read it.
        ASSERT_NE(node->data(), nullptr);
        deleted.append(static_cast<Folder*>(node->data())->name);
    });
    f.destroyed = 0;
    tree.deleteChildren(f.root);
    // Siblings go in their sorted order, and "Pay"'s children, "2024" then "2023", come before
    // "Pay" itself.
    EXPECT_EQ(deleted, (QStringList{"Docs", "Empty", "2024", "2023", "Pay"}));
    EXPECT_EQ(f.destroyed, 5);
    // The selected "2024" was deleted, so the selection becomes null.
    EXPECT_EQ(tree.selectedNode(), nullptr);
    // The mark stays, so opening the node asks the owner again.
    EXPECT_TRUE(f.root->hasChildren());
    tree.setNodeExpanded(f.root, false);
    // The mark survived, so opening "root" again calls the hook and refills its three children.
    tree.setNodeExpanded(f.root, true);
    EXPECT_EQ(f.root->count(), 3);
    EXPECT_EQ(f.expandedCaptions, (QStringList{"root", "Pay", "root"}));
}

TEST(QvTreeView, InPlaceEditAcceptsOrRefuses)
{
    TreeFixture f;
    ASSERT_TRUE(f.show());
    TQvCustomTreeView& tree = *f.tree;
    tree.setNodeExpanded(f.root, true);
    // Editing is refused for "root" and allowed for the other nodes.
    tree.setOnEditing([&](TQvTreeNode* node) { return node != f.root; });
    // The hook may rewrite the text through the reference; returning false keeps the old caption.
    tree.setOnEdited([](TQvTreeNode*, QString& text) {
        text = text.trimmed();
        return !text.isEmpty();
    });
    EXPECT_FALSE(tree.editNode(f.root));
    TQvTreeNode* docs = f.root->child(1);
    ASSERT_TRUE(docs->editCaption());
    auto* editor = tree.findChild<TQvEdit*>();
    ASSERT_NE(editor, nullptr);
    // The in-place editor is flat, not 3D.
    EXPECT_FALSE(editor->ctl3D());
    QTest::keyClicks(editor, QStringLiteral(" Letters "));
    QTest::keyClick(editor, Qt::Key_Return);
    // The edit does not end inside the key click, so the test waits for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tree.isEditing(); }, 5000));
    EXPECT_EQ(docs->caption(), QStringLiteral("Letters"));

    ASSERT_TRUE(tree.editNode(docs));
    // Only spaces: after trimming the text is empty, the hook refuses it, and "Letters" stays.
    QTest::keyClicks(tree.findChild<TQvEdit*>(), QStringLiteral("   "));
    QTest::keyClick(tree.findChild<TQvEdit*>(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tree.isEditing(); }, 5000));
    EXPECT_EQ(docs->caption(), QStringLiteral("Letters"));

    QSignalSpy cancelled(&tree, &TQvCustomTreeView::editCancelled);
    ASSERT_TRUE(tree.editNode(docs));
    QTest::keyClick(tree.findChild<TQvEdit*>(), Qt::Key_Escape);
    // Escape ends the edit at once and emits editCancelled once.
    EXPECT_FALSE(tree.isEditing());
    EXPECT_EQ(cancelled.count(), 1);
}

TEST(QvTreeView, ExpanderGeometry)
{
    // A 19×18 cell gives a 9×9 box at offset (5,4); moving the cell to (38,36) moves the box by
    // the same amount.
    EXPECT_EQ(TQvCustomTreeView::expanderRect(QRect(0, 0, 19, 18)), QRect(5, 4, 9, 9));
    EXPECT_EQ(TQvCustomTreeView::expanderRect(QRect(38, 36, 19, 18)), QRect(43, 40, 9, 9));
    // One pixel wider and one shorter still gives the same box.
    EXPECT_EQ(TQvCustomTreeView::expanderRect(QRect(0, 0, 20, 17)), QRect(5, 4, 9, 9));
}

TEST(QvTreeView, DimmedSelectedAndFramePixels)
{
    TreeFixture f;
    TQvCustomTreeView& tree = *f.tree;
    QPalette pal = tree.palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Highlight, QColor(0, 0, 128));
    // Fixed base and highlight colours make the expected pixel values exact.
    tree.setPalette(pal);
    ASSERT_TRUE(f.show());
    tree.setNodeExpanded(f.root, true);
    TQvTreeNode* docs = f.root->child(1);
    TQvTreeNode* empty = f.root->child(2);
    empty->setCut(true);
    docs->setSelected(true);
    QApplication::processEvents();
    const QImage image = qvtest::render(&tree, Qt::white);
    // The whole widget, frame included, is rendered, so viewport cells are shifted by the
    // viewport's position.
    const QPoint offset = tree.viewport()->pos();
    auto geometry = [&](TQvTreeNode* node) {
        const QRect cell = tree.visualRect(tree.items()->indexOf(node)).translated(offset);
        return qv::smallItemGeometry(cell, tree.fontMetrics().horizontalAdvance(node->caption()));
    };
    // Selected: its selected image (green) and the highlight behind the caption.
    const qv::ItemGeometry selected = geometry(docs);
    EXPECT_EQ(at(image, selected.icon.center().x(), selected.icon.center().y()), "#00a000");
    // Just inside the caption's top-right corner lies the highlight colour.
    EXPECT_EQ(at(image, selected.label.right() - 1, selected.label.top() + 1), "#000080");
    // Cut: the closed image ghosted half way to white.
    const qv::ItemGeometry cut = geometry(empty);
    const QColor ghost(image.pixel(cut.icon.center()));
    // A weight of 128 blends red halfway to white; the tolerance of 1 absorbs rounding.
    const QColor expected = qv::blend(QColor(255, 0, 0), Qt::white, 128);
    EXPECT_NEAR(ghost.green(), expected.green(), 1);
    EXPECT_NEAR(ghost.red(), expected.red(), 1);
    // Not selected, not cut: the plain image.
    const qv::ItemGeometry plain = geometry(f.root->child(0));
    EXPECT_EQ(at(image, plain.icon.center().x(), plain.icon.center().y()), "#ff0000");
    // The flat frame.
    EXPECT_EQ(at(image, 0, 100), hex(qv::flatFrameColor(tree.palette())));
    EXPECT_EQ(at(image, 150, 299), hex(qv::flatFrameColor(tree.palette())));
}

TEST(QvTreeView, NodesAreCompletedWhenFirstDrawn)
{
    TreeFixture f;
    QStringList fetched;
    // Set before showing, so the first paint already calls it.
    f.tree->setOnFetchNode([&](TQvTreeNode* node) {
        fetched.append(node->caption());
        node->setOverlayIndex(0);
    });
    ASSERT_TRUE(f.show());
    // At first only "root" is visible, so it alone is fetched.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fetched == QStringList{"root"}; }, 5000)) << "waited for fetched";
    f.tree->setNodeExpanded(f.root, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fetched.size() == 4; }, 5000)) << "waited for fetched.size()";
    f.tree->viewport()->repaint();
    // Repainting fetches nothing more: each node was completed once, when first drawn.
    EXPECT_EQ(fetched.size(), 4);
    // The overlay index set by the hook is kept on the node.
    EXPECT_EQ(f.root->child(0)->overlayIndex(), 0);
}

} // namespace
