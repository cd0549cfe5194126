// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "shell/qvshellcombo.h"
#include "shell/qvshellcombodata.h"
#include "shell/qvshelltree.h"
#include "shell/qvshelltreedata.h"
#include "platform/mounttable.h"
#include "shell/qvdevicechangehandler.h"
#include "tests/support/shelltree.h"
#include "widgets/qvtreenode.h"

#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

using shelltest::ShellHome;

namespace {

// A tree rooted at the temporary folder, filled.
void rootAt(TQvShellTree& tree, const ShellHome& t)
{
    // Parses the temporary folder's path into an id list. Setting it as the base folder fills the
    // tree with one top-level node for that folder.
    shell::IdListPtr base = shell::ParseToIdList(t.qpath(""));
    ASSERT_TRUE(base);
    tree.BaseFolder().SetIdList(base.get()); // fills
    ASSERT_EQ(tree.topLevelCount(), 1);
}

TQvTreeNode* childNamed(TQvTreeNode* node, const QString& caption)
{
    // A null node is allowed: the loop condition checks it, so null returns null.
    for (int i = 0; node && i < node->count(); ++i)
        if (node->child(i)->caption() == caption)
            return node->child(i);
    return nullptr;
}

void selectPath(TQvShellTree& tree, const ShellHome& t, const QByteArray& rel)
{
    // Setting CurrentFolder to the parsed path selects the matching node, reading unopened levels
    // on the way.
    shell::IdListPtr list = shell::ParseToIdList(t.qpath(rel));
    ASSERT_TRUE(list) << rel.constData();
    tree.CurrentFolder().SetIdList(list.get());
}

} // namespace

TEST(ShellTree, ExpandersFollowSubFoldersAndLoopsOpenOneLevelAtATime)
{
    ShellHome t;
    t.mkdir("a");
    t.mkdir("a/inner");
    t.mkdir("leaf");
    t.mkdir(".hid");
    t.write("file.txt");
    t.link(t.path("a"), "loop"); // a link to a folder above its own level: a/loop would be endless
    // "a/up" points back at the root. The chain root → loop (= a) → up (= root) → loop … has no
    // end.
    t.link(t.path(""), "a/up");
    TQvShellTree tree;
    rootAt(tree, t);

    TQvTreeNode* root = tree.topLevelNode(0);
    // The root node is expanded right after filling.
    EXPECT_TRUE(root->expanded());
    TQvTreeNode* a = childNamed(root, "a");
    TQvTreeNode* leaf = childNamed(root, "leaf");
    TQvTreeNode* hidden = childNamed(root, ".hid");
    ASSERT_TRUE(a && leaf && hidden);
    EXPECT_TRUE(a->hasChildren());
    // a already shows an expander, because it has a subfolder, but holds no nodes until it is
    // opened.
    EXPECT_EQ(a->count(), 0); // not read until opened
    EXPECT_FALSE(leaf->hasChildren());
    EXPECT_TRUE(hidden->cut()); // shown, dimmed
    // Files are not shown by default, so file.txt has no node.
    EXPECT_EQ(childNamed(root, "file.txt"), nullptr);
    EXPECT_EQ(root->child(0)->caption(), QStringLiteral(".hid")); // sorted by the folder's order

    // The link that loops: each opening reads one level.
    TQvTreeNode* loop = childNamed(root, "loop");
    ASSERT_TRUE(loop);
    // Link nodes carry overlay index 1, as link items do in the list.
    EXPECT_EQ(loop->overlayIndex(), 1);
    QSignalSpy inserted(&tree, &TQvShellTree::nodeInserted);
    // Opening loop emits nodeInserted once per child added, and LastInserted is one of loop's
    // children.
    tree.setNodeExpanded(loop, true);
    EXPECT_EQ(inserted.count(), loop->count());
    EXPECT_EQ(tree.LastInserted()->parent(), loop);
    TQvTreeNode* up = childNamed(loop, "up");
    ASSERT_TRUE(up);
    // up points at the root, yet it is not read in advance and holds no nodes.
    EXPECT_EQ(up->count(), 0);
    tree.setNodeExpanded(up, true);
    EXPECT_NE(childNamed(up, "loop"), nullptr);
    // Opening up reads only its own level, so its loop child is again empty. The cycle is followed
    // one level per opening and never runs away.
    EXPECT_EQ(childNamed(up, "loop")->count(), 0);

    // With non-folders the files come too, without expander.
    tree.SetOptions(tree.Options() | stoIncludeNonFolders);
    // With stoIncludeNonFolders and a fresh FillTree, file.txt gets a node without an expander.
    tree.FillTree();
    TQvTreeNode* file = childNamed(tree.topLevelNode(0), "file.txt");
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->hasChildren());
    // leaf, which had no expander before, now shows one.
    EXPECT_TRUE(childNamed(tree.topLevelNode(0), "leaf")->hasChildren());
}

TEST(ShellTree, SelectPathReadsUnopenedLevelsAndGoUpStopsAtTheRoot)
{
    ShellHome t;
    t.mkdir("a");
    t.mkdir("a/b");
    t.mkdir("a/b/c");
    t.mkdir("a/b2");
    t.mkdir("a/b2/d");
    TQvShellTree tree;
    rootAt(tree, t);
    QSignalSpy selected(&tree, &TQvShellTree::folderSelected);

    // Selecting a path three levels down reads each level whole on the way and emits
    // folderSelected once.
    selectPath(tree, t, "a/b/c");
    ASSERT_TRUE(tree.selectedNode());
    EXPECT_EQ(tree.selectedNode()->caption(), QStringLiteral("c"));
    EXPECT_EQ(tree.SelectedPath(), t.qpath("a/b/c"));
    EXPECT_EQ(selected.count(), 1);
    // The levels on the way were read whole: a's other child is there.
    TQvTreeNode* a = childNamed(tree.topLevelNode(0), "a");
    EXPECT_NE(childNamed(a, "b2"), nullptr);
    EXPECT_TRUE(a->expanded());

    // The selected last level itself stays unopened.
    EXPECT_FALSE(tree.selectedNode()->expanded());
    // A list that hides folders leaves the tree to show them: the last level opens too.
    tree.SetShellListLinked(true);
    tree.SetShellListHidesFolders(true);
    // With a linked list that hides folders, selecting b2 also opens it, so its child d is
    // present.
    selectPath(tree, t, "a/b2");
    EXPECT_TRUE(tree.selectedNode()->expanded());
    EXPECT_NE(childNamed(tree.selectedNode(), "d"), nullptr);
    tree.SetShellListLinked(false);
    selectPath(tree, t, "a/b/c");

    // GoUp(n) climbs n levels: one level leads to b, and ten levels stop at the root instead of
    // failing.
    tree.GoUp(1);
    EXPECT_EQ(tree.CurrentFolder().PathName(), t.qpath("a/b"));
    tree.GoUp(10);
    EXPECT_EQ(tree.selectedNode(), tree.topLevelNode(0));
    EXPECT_EQ(tree.CurrentFolder().PathName(), t.qpath(""));
    const int before = selected.count();
    // At the root, a further GoUp emits nothing and keeps the root selected.
    tree.GoUp(1);
    EXPECT_EQ(selected.count(), before);
    EXPECT_EQ(tree.selectedNode(), tree.topLevelNode(0));
}

TEST(ShellTree, ArrowKeysMoveTheTreeAtOnceAndTheListLater)
{
    ShellHome t;
    t.mkdir("a");
    t.mkdir("b");
    t.mkdir("c");
    TQvShellTree tree;
    rootAt(tree, t);
    // Linking a list makes keyboard selection changes wait before CurrentFolder follows them.
    tree.SetShellListLinked(true);
    tree.show();
    tree.setFocus();
    selectPath(tree, t, "a");
    QSignalSpy selected(&tree, &TQvShellTree::folderSelected);

    // Two Down presses move the selection from a to c at once. CurrentFolder stays at a, no
    // folderSelected is emitted yet, and PendingJob reads 1 while the delayed update waits.
    QTest::keyClick(&tree, Qt::Key_Down);
    QTest::keyClick(&tree, Qt::Key_Down);
    EXPECT_EQ(tree.selectedNode()->caption(), QStringLiteral("c"));
    EXPECT_EQ(selected.count(), 0);
    EXPECT_EQ(tree.PendingJob(), 1);
    EXPECT_EQ(tree.CurrentFolder().PathName(), t.qpath("a"));
    // The delayed update emits a single folderSelected for c, not one per key press.
    ASSERT_TRUE(selected.wait(5000));
    EXPECT_EQ(selected.count(), 1);
    EXPECT_EQ(tree.CurrentFolder().PathName(), t.qpath("c"));

    // Without a list the keyboard moves everything at once.
    tree.SetShellListLinked(false);
    // Unlinked, Up goes from c to b and emits folderSelected at once.
    QTest::keyClick(&tree, Qt::Key_Up);
    EXPECT_EQ(selected.count(), 2);
    EXPECT_EQ(tree.CurrentFolder().PathName(), t.qpath("b"));
}

TEST(ShellTree, RefreshFollowsFoldersDeletedAndRenamedOutside)
{
    ShellHome t;
    t.mkdir("a");
    t.mkdir("a/b");
    t.mkdir("a/b/c");
    t.mkdir("keep");
    TQvShellTree tree;
    rootAt(tree, t);
    selectPath(tree, t, "a/b/c");
    QSignalSpy selected(&tree, &TQvShellTree::folderSelected);

    // a/b is renamed to a/moved outside the tree, and a new root folder is made. A single
    // RefreshTree must reconcile both.
    ASSERT_EQ(std::rename(t.path("a/b").constData(), t.path("a/moved").constData()), 0);
    t.mkdir("new");
    tree.RefreshTree();
    TQvTreeNode* root = tree.topLevelNode(0);
    TQvTreeNode* a = childNamed(root, "a");
    ASSERT_TRUE(a);
    EXPECT_EQ(childNamed(a, "b"), nullptr);
    EXPECT_NE(childNamed(a, "moved"), nullptr);
    EXPECT_NE(childNamed(root, "new"), nullptr);
    EXPECT_NE(childNamed(root, "keep"), nullptr);
    // The selection went with the deleted node to its surviving parent.
    EXPECT_EQ(tree.selectedNode(), a);
    EXPECT_EQ(tree.CurrentFolder().PathName(), t.qpath("a"));
    // The move of the selection to a emitted exactly one folderSelected.
    EXPECT_EQ(selected.count(), 1);
    EXPECT_EQ(root->child(0)->caption(), QStringLiteral("a")); // sorted after adding
}

TEST(ShellTree, ComboAndTreeFollowEachOther)
{
    ShellHome t;
    t.mkdir("home/Desktop/Pay");
    t.mkdir("home/Desktop/Pay/June");
    TQvShellTree tree; // the desktop at the root
    tree.FillTree();
    TQvShellCombo combo;
    combo.FillCombo();
    // Links the combo to the tree. The spy counts folderSelected, the signal a linked list would
    // follow.
    tree.SetShellCombo(&combo);
    QSignalSpy listFollows(&tree, &TQvShellTree::folderSelected);

    // In the combo: the tree goes there (and a linked list with it).
    int pay = -1;
    // Picks the last entry whose text is "Pay". ASSERT_GT then requires it to be past index 0.
    for (int i = 0; i < combo.count(); ++i)
        if (combo.itemText(i) == QStringLiteral("Pay"))
            pay = i;
    ASSERT_GT(pay, 0);
    // selEndOk is emitted directly, as the combo would after a choice, and it drives the tree to
    // Pay.
    emit combo.selEndOk(pay);
    ASSERT_TRUE(tree.selectedNode());
    EXPECT_EQ(tree.selectedNode()->caption(), QStringLiteral("Pay"));
    EXPECT_EQ(tree.SelectedPath(), t.qpath("home/Desktop/Pay"));
    EXPECT_EQ(listFollows.count(), 1);

    // In the tree: the combo shows the chain down to it.
    tree.setNodeExpanded(tree.selectedNode(), true);
    TQvTreeNode* june = childNamed(tree.selectedNode(), "June");
    ASSERT_TRUE(june);
    // Selecting June in the tree updates the combo's folder and current text and emits a second
    // folderSelected.
    tree.setSelectedNode(june);
    EXPECT_EQ(combo.CurrentFolder().PathName(), t.qpath("home/Desktop/Pay/June"));
    EXPECT_EQ(combo.itemText(combo.currentIndex()), QStringLiteral("June"));
    EXPECT_EQ(listFollows.count(), 2);

    // Up in the combo: up in the tree.
    combo.GoUp(1);
    EXPECT_EQ(tree.SelectedPath(), t.qpath("home/Desktop/Pay"));
}

namespace {

// The mount table replaced by the test's own for the life of the object. Each change waits
// until the device-change relay has delivered it, so no relayed change lands in a later step.
class FakeMounts {
public:
    // The relay callback is registered before the source is installed, so the refresh's own
    // notification is counted. RevalidateMyComputer then runs with the fake table in place.
    explicit FakeMounts(std::vector<platform::MountInfo> table) : m_table(std::move(table))
    {
        TQvDeviceChangeHandler::instance().Register(&FakeMounts::relayed, this);
        platform::MountTable::instance().setSource([this] { return m_table; });
        refresh();
        RevalidateMyComputer();
    }
    // The empty source is set and waited for before unregistering, so the last relayed change is
    // still counted and cannot reach a later test.
    ~FakeMounts()
    {
        platform::MountTable::instance().setSource({});
        refresh();
        TQvDeviceChangeHandler::instance().Unregister(&FakeMounts::relayed, this);
    }
    void set(std::vector<platform::MountInfo> table)
    {
        m_table = std::move(table);
        refresh();
    }

private:
    // The callback only counts relays; the two integer arguments are ignored.
    static void relayed(void* owner, std::intptr_t, std::intptr_t) { ++static_cast<FakeMounts*>(owner)->m_relayed; }
    void refresh()
    {
        // Waits up to 3 s for the count to pass its value from before the refresh. EXPECT reports
        // a timeout without stopping the test.
        const int before = m_relayed;
        platform::MountTable::instance().refresh();
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_relayed > before; }, 3000));
    }

    std::vector<platform::MountInfo> m_table;
    int m_relayed = 0;
};

// Only the path and name are set; the other MountInfo fields keep their defaults.
platform::MountInfo mountAt(const QByteArray& path, const QString& name)
{
    platform::MountInfo m;
    m.mountPath = path;
    m.name = name;
    return m;
}

// The public using-declaration makes acceptEdit callable from the test, so renames can run without
// an open editor.
class EditableTree : public TQvShellTree {
public:
    using TQvShellTree::acceptEdit;
};

} // namespace

TEST(ShellTree, FolderMadeOutsideAppearsAfterTheWatchDelay)
{
    ShellHome t;
    t.mkdir("a");
    // The temporary folder is presented as a mount named "Data".
    FakeMounts mounts({mountAt(t.path(""), QStringLiteral("Data"))});
    TQvShellTree tree;
    rootAt(tree, t);
    // Filling the tree installs exactly one watch.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree.WatchCount() == 1; }, 3000));

    t.mkdir("a/fresh");
    TQvTreeNode* a = childNamed(tree.topLevelNode(0), "a");
    ASSERT_TRUE(a);
    // a had no subfolder when it was read, so it still has no expander even though fresh now
    // exists on disk.
    EXPECT_FALSE(a->hasChildren()); // read as empty before
    // The watcher's report shows up as PendingJob 2 before the delayed refresh adds fresh under a.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree.PendingJob() == 2; }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return childNamed(a, "fresh") != nullptr; }, 5000));

    // Without the option nothing is watched.
    tree.SetOptions(tree.Options() & ~stoDynamicRefresh);
    // StartWatching re-reads the options, and with dynamic refresh off the watch count drops to 0.
    tree.StartWatching();
    EXPECT_TRUE(QTest::qWaitFor([&] { return tree.WatchCount() == 0; }, 3000));
}

TEST(ShellTree, VolumeGoneWhileSelectedSelectsComputer)
{
    ShellHome t;
    t.mkdir("vol");
    t.mkdir("vol/docs");
    // A fake mount table with the system root and the vol folder mounted as "Payroll".
    const platform::MountInfo root = mountAt("/", QStringLiteral("File System"));
    const platform::MountInfo vol = mountAt(t.path("vol"), QStringLiteral("Payroll"));
    FakeMounts mounts({root, vol});
    TQvShellTree tree;
    tree.SetOptions(tree.Options() & ~stoDynamicRefresh);
    tree.FillTree();
    selectPath(tree, t, "vol/docs");
    ASSERT_TRUE(tree.selectedNode());
    ASSERT_EQ(tree.selectedNode()->caption(), QStringLiteral("docs"));
    ASSERT_EQ(tree.selectedNode()->parent()->caption(), QStringLiteral("Payroll"));
    // The node two levels above docs is kept, so it can be compared once Payroll is gone.
    TQvTreeNode* computer = tree.selectedNode()->parent()->parent();

    // Removing the Payroll mount moves the selection to that kept node, drops Payroll from it, and
    // sets CurrentFolder to the CSIDL_DRIVES location.
    mounts.set({root});
    EXPECT_TRUE(QTest::qWaitFor([&] { return tree.selectedNode() == computer; }, 3000));
    EXPECT_EQ(childNamed(computer, "Payroll"), nullptr);
    shell::IdListPtr drives = shell::SpecialFolderLocation(platform::CSIDL_DRIVES);
    EXPECT_EQ(shell::CompareIdLists(tree.CurrentFolder().IdList(), drives.get()), 0);
}

TEST(ShellTree, RenameInPlaceAndNewFolder)
{
    ShellHome t;
    t.mkdir("a");
    t.mkdir("a/b");
    t.mkdir("a/b/c");
    EditableTree tree;
    tree.SetOptions(tree.Options() & ~stoDynamicRefresh);
    rootAt(tree, t);
    selectPath(tree, t, "a/b/c");
    TQvTreeNode* c = tree.selectedNode();
    TQvTreeNode* b = c->parent();
    tree.setSelectedNode(b);
    QSignalSpy selected(&tree, &TQvShellTree::folderSelected);

    // text is passed by reference and trimmed in place. On success the folder is renamed on disk,
    // and the caption, current folder and paths of nodes below follow.
    QString text = QStringLiteral("  bee ");
    ASSERT_TRUE(tree.acceptEdit(b, text));
    EXPECT_EQ(text, QStringLiteral("bee"));
    EXPECT_EQ(b->caption(), QStringLiteral("bee"));
    EXPECT_TRUE(t.exists("a/bee/c"));
    EXPECT_EQ(tree.CurrentFolder().PathName(), t.qpath("a/bee"));
    EXPECT_EQ(selected.count(), 1);
    EXPECT_EQ(tree.NodeData(c)->Path(), t.qpath("a/bee/c")); // the subtree follows the new name

    // A name the system refuses leaves the node as it was.
    t.mkdir("a/taken");
    text = QStringLiteral("taken");
    shelltest::MessageBoxAnswers boxes;
    // a/taken already exists, so the rename fails. boxes answers the error box, and the node keeps
    // "bee".
    EXPECT_FALSE(tree.acceptEdit(b, text));
    EXPECT_EQ(b->caption(), QStringLiteral("bee"));
    EXPECT_TRUE(t.exists("a/bee"));

    // A new folder in the selected one, its name being edited.
    tree.show();
    // The new folder is made inside the selected b, b is opened, and the new node's caption is put
    // into editing.
    ASSERT_TRUE(tree.CreateNewFolder());
    EXPECT_TRUE(t.exists("a/bee/New Folder"));
    ASSERT_TRUE(tree.isEditing());
    EXPECT_EQ(tree.editingNode()->caption(), QStringLiteral("New Folder"));
    EXPECT_EQ(tree.editingNode()->parent(), b);
    EXPECT_TRUE(b->expanded());
}

namespace {

// Chooses the command with the given caption from the node menu instead of showing it.
class MenuTree : public TQvShellTree {
public:
    using TQvShellTree::ShowNodeMenu;
    QString choose;
    QStringList seen;
    std::function<void()> duringMenu;

protected:
    // Records each action's text with '&' removed and returns the data id of the action matching
    // choose, or 0 when none matches. duringMenu runs while the menu still counts as open.
    int ExecMenu(QMenu& menu, const QPoint&) override
    {
        int id = 0;
        for (QAction* action : menu.actions()) {
            QString text = action->text();
            text.remove(QLatin1Char('&'));
            seen << text;
            if (text == choose)
                id = action->data().toInt();
        }
        if (duringMenu)
            duringMenu();
        return id;
    }
};

} // namespace

TEST(ShellTree, NodeMenuRunsTheChosenVerb)
{
    ShellHome t;
    t.mkdir("a");
    t.mkdir("a/b");
    MenuTree tree;
    tree.SetOptions(tree.Options() & ~stoDynamicRefresh);
    rootAt(tree, t);
    selectPath(tree, t, "a/b");
    TQvTreeNode* b = tree.selectedNode();
    TQvTreeNode* a = b->parent();

    tree.choose = QStringLiteral("Rename");
    tree.show();
    // Choosing Rename starts editing b. The recorded captions show that Delete was offered too.
    ASSERT_TRUE(tree.ShowNodeMenu(b, QPoint()));
    EXPECT_TRUE(tree.seen.contains(QStringLiteral("Delete")));
    ASSERT_TRUE(tree.isEditing());
    EXPECT_EQ(tree.editingNode(), b);
    tree.endEdit(true);

    // A refresh asked for while the menu is open waits for it.
    tree.choose = QStringLiteral("Delete");
    // Runs inside the menu: "late" is created and a refresh requested, but the tree must not show
    // it yet.
    tree.duringMenu = [&] {
        t.mkdir("late");
        tree.RefreshTree();
        EXPECT_EQ(childNamed(tree.topLevelNode(0), "late"), nullptr);
    };
    // Answers Yes to the delete confirmation.
    shelltest::MessageBoxAnswers boxes({QMessageBox::Yes});
    ASSERT_TRUE(tree.ShowNodeMenu(b, QPoint()));
    EXPECT_FALSE(t.exists("a/b"));
    // After the delete, a has no children and the selection moved up to a. The refresh requested
    // during the menu then ran, adding "late".
    EXPECT_EQ(a->count(), 0);
    EXPECT_EQ(tree.selectedNode(), a);
    EXPECT_NE(childNamed(tree.topLevelNode(0), "late"), nullptr);

    // The desktop root has no menu.
    MenuTree desktop;
    desktop.SetOptions(desktop.Options() & ~stoDynamicRefresh);
    desktop.FillTree();
    // ShowNodeMenu returns false for the desktop root.
    EXPECT_FALSE(desktop.ShowNodeMenu(desktop.topLevelNode(0), QPoint()));
}

namespace {

// Sends a drag of `mime` to the tree's viewport at `pos`, as the toolkit does.
bool dragTo(TQvShellTree& tree, QMimeData& mime, const QPoint& pos, QEvent::Type type)
{
    // DragEnter and DragMove carry no modifier, while Drop carries Control, which the drop test
    // reads as copy. Each branch returns whether the tree accepted the event.
    if (type == QEvent::DragEnter) {
        QDragEnterEvent e(pos, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tree.viewport(), &e);
        return e.isAccepted();
    }
    if (type == QEvent::DragMove) {
        QDragMoveEvent e(pos, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tree.viewport(), &e);
        return e.isAccepted();
    }
    // QDropEvent takes a QPointF position, unlike the enter and move events above.
    QDropEvent e(QPointF(pos), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::ControlModifier);
    QCoreApplication::sendEvent(tree.viewport(), &e);
    return e.isAccepted();
}

} // namespace

TEST(ShellTree, DragHoverOpensANodeAndADropCopiesIntoIt)
{
    ShellHome t;
    t.mkdir("target");
    t.mkdir("target/inner");
    t.mkdir("other");
    t.write("other/pay.xlsx", "data");
    TQvShellTree tree;
    tree.SetOptions(tree.Options() & ~stoDynamicRefresh);
    rootAt(tree, t);
    tree.resize(300, 300);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    TQvTreeNode* target = childNamed(tree.topLevelNode(0), "target");
    ASSERT_TRUE(target);
    // target's contents have not been read yet, so the hover-open below can be observed.
    ASSERT_EQ(target->count(), 0);
    const QPoint over = tree.nodeRect(target).center();

    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(t.qpath("other/pay.xlsx"))});
    ASSERT_TRUE(dragTo(tree, mime, over, QEvent::DragEnter));
    EXPECT_TRUE(dragTo(tree, mime, over, QEvent::DragMove));
    // dropTarget follows the node under the drag position.
    EXPECT_EQ(tree.dropTarget(), target);
    // Resting over the node opens it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return target->count() == 1; }, 3000));
    // Over empty space nothing is taken.
    EXPECT_FALSE(dragTo(tree, mime, QPoint(tree.viewport()->width() - 4, tree.viewport()->height() - 4), QEvent::DragMove));
    EXPECT_EQ(tree.dropTarget(), nullptr);

    EXPECT_TRUE(dragTo(tree, mime, over, QEvent::DragMove));
    EXPECT_TRUE(dragTo(tree, mime, over, QEvent::Drop));
    EXPECT_TRUE(t.exists("target/pay.xlsx"));
    EXPECT_TRUE(t.exists("other/pay.xlsx")); // Ctrl copies
}

TEST(ShellTree, EdgeScrollStep)
{
    // With a 200×100 size the rows show the bands. x ≤ 25 gives -1 and 26 gives 0. 173 gives 0 and
    // 174 gives +1. y ≤ 19 gives -1 and 20 gives 0. y = 80 gives +1. The corner (0,99) scrolls on
    // both axes.
    const QSize size(200, 100);
    struct Case {
        QPoint pos, step;
    } cases[] = {
        {{100, 50}, {0, 0}},
        {{25, 50}, {-1, 0}},
        {{26, 50}, {0, 0}},
        {{173, 50}, {0, 0}},
        {{174, 50}, {1, 0}},
        {{100, 19}, {0, -1}},
        {{100, 20}, {0, 0}},
        {{100, 80}, {0, 1}},
        {{0, 99}, {-1, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TQvShellTree::EdgeScrollStep(size, c.pos), c.step) << c.pos.x() << ',' << c.pos.y();
}

TEST(ShellTree, ComboLinksATreeOrAListNeverBoth)
{
    ShellHome t;
    t.mkdir("a");
    t.mkdir("b");
    TQvShellCombo combo;
    TQvShellTree first;
    first.SetOptions(first.Options() & ~stoDynamicRefresh);
    rootAt(first, t);
    TQvShellTree second;
    second.SetOptions(second.Options() & ~stoDynamicRefresh);
    rootAt(second, t);

    // While a list is linked, SetShellTree is refused. Once a tree is linked,
    // SetShellListLinked(true) is refused in turn.
    combo.SetShellListLinked(true);
    combo.SetShellTree(&first); // refused while a list is linked
    EXPECT_EQ(combo.ShellTree(), nullptr);
    combo.SetShellListLinked(false);
    combo.SetShellTree(&first);
    EXPECT_EQ(combo.ShellTree(), &first);
    combo.SetShellListLinked(true); // refused while a tree is linked
    EXPECT_FALSE(combo.ShellListLinked());

    // Relinking: the old tree no longer moves the combo, the new one does.
    combo.SetShellTree(&second);
    first.setSelectedNode(childNamed(first.topLevelNode(0), "a"));
    EXPECT_NE(combo.CurrentFolder().PathName(), t.qpath("a"));
    second.setSelectedNode(childNamed(second.topLevelNode(0), "b"));
    EXPECT_EQ(combo.CurrentFolder().PathName(), t.qpath("b"));

    // Loading hands the combo's folder to the tree.
    shell::IdListPtr a = shell::ParseToIdList(t.qpath("a"));
    combo.ShowFolder(a.get());
    combo.Loaded();
    EXPECT_EQ(second.SelectedPath(), t.qpath("a"));

    // A tree without a combo fills itself after loading and hands its folder to the list.
    TQvShellTree lone;
    lone.SetOptions(lone.Options() & ~stoDynamicRefresh);
    QSignalSpy listFollows(&lone, &TQvShellTree::folderSelected);
    lone.Loaded();
    // Loaded on a tree without a base folder or combo fills it with one top-level node and emits
    // folderSelected at least once.
    EXPECT_EQ(lone.topLevelCount(), 1);
    EXPECT_GE(listFollows.count(), 1);
}
