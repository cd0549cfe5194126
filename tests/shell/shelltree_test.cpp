// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "shell/qvshellcombo.h"
#include "shell/qvshellcombodata.h"
#include "shell/qvshelltree.h"
#include "shell/qvshelltreedata.h"
#include "tests/support/shelltree.h"
#include "widgets/qvtreenode.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>

using shelltest::ShellHome;

namespace {

// A tree rooted at the temporary folder, filled.
void rootAt(TQvShellTree& tree, const ShellHome& t)
{
    shell::IdListPtr base = shell::ParseToIdList(t.qpath(""));
    ASSERT_TRUE(base);
    tree.BaseFolder().SetIdList(base.get()); // fills
    ASSERT_EQ(tree.topLevelCount(), 1);
}

TQvTreeNode* childNamed(TQvTreeNode* node, const QString& caption)
{
    for (int i = 0; node && i < node->count(); ++i)
        if (node->child(i)->caption() == caption)
            return node->child(i);
    return nullptr;
}

void selectPath(TQvShellTree& tree, const ShellHome& t, const QByteArray& rel)
{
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
    t.link(t.path(""), "a/up");
    TQvShellTree tree;
    rootAt(tree, t);

    TQvTreeNode* root = tree.topLevelNode(0);
    EXPECT_TRUE(root->expanded());
    TQvTreeNode* a = childNamed(root, "a");
    TQvTreeNode* leaf = childNamed(root, "leaf");
    TQvTreeNode* hidden = childNamed(root, ".hid");
    ASSERT_TRUE(a && leaf && hidden);
    EXPECT_TRUE(a->hasChildren());
    EXPECT_EQ(a->count(), 0); // not read until opened
    EXPECT_FALSE(leaf->hasChildren());
    EXPECT_TRUE(hidden->cut()); // shown, dimmed
    EXPECT_EQ(childNamed(root, "file.txt"), nullptr);
    EXPECT_EQ(root->child(0)->caption(), QStringLiteral(".hid")); // sorted by the folder's order

    // The link that loops: each opening reads one level.
    TQvTreeNode* loop = childNamed(root, "loop");
    ASSERT_TRUE(loop);
    EXPECT_EQ(loop->overlayIndex(), 1);
    tree.setNodeExpanded(loop, true);
    TQvTreeNode* up = childNamed(loop, "up");
    ASSERT_TRUE(up);
    EXPECT_EQ(up->count(), 0);
    tree.setNodeExpanded(up, true);
    EXPECT_NE(childNamed(up, "loop"), nullptr);
    EXPECT_EQ(childNamed(up, "loop")->count(), 0);

    // With non-folders the files come too, without expander.
    tree.SetOptions(tree.Options() | stoIncludeNonFolders);
    tree.FillTree();
    TQvTreeNode* file = childNamed(tree.topLevelNode(0), "file.txt");
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->hasChildren());
    EXPECT_TRUE(childNamed(tree.topLevelNode(0), "leaf")->hasChildren());
}

TEST(ShellTree, SelectPathReadsUnopenedLevelsAndGoUpStopsAtTheRoot)
{
    ShellHome t;
    t.mkdir("a");
    t.mkdir("a/b");
    t.mkdir("a/b/c");
    t.mkdir("a/b2");
    TQvShellTree tree;
    rootAt(tree, t);
    QSignalSpy selected(&tree, &TQvShellTree::folderSelected);

    selectPath(tree, t, "a/b/c");
    ASSERT_TRUE(tree.selectedNode());
    EXPECT_EQ(tree.selectedNode()->caption(), QStringLiteral("c"));
    EXPECT_EQ(tree.SelectedPath(), t.qpath("a/b/c"));
    EXPECT_EQ(selected.count(), 1);
    // The levels on the way were read whole: a's other child is there.
    TQvTreeNode* a = childNamed(tree.topLevelNode(0), "a");
    EXPECT_NE(childNamed(a, "b2"), nullptr);
    EXPECT_TRUE(a->expanded());

    tree.GoUp(1);
    EXPECT_EQ(tree.CurrentFolder().PathName(), t.qpath("a/b"));
    tree.GoUp(10);
    EXPECT_EQ(tree.selectedNode(), tree.topLevelNode(0));
    EXPECT_EQ(tree.CurrentFolder().PathName(), t.qpath(""));
    const int before = selected.count();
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
    tree.SetShellListLinked(true);
    tree.show();
    tree.setFocus();
    selectPath(tree, t, "a");
    QSignalSpy selected(&tree, &TQvShellTree::folderSelected);

    QTest::keyClick(&tree, Qt::Key_Down);
    QTest::keyClick(&tree, Qt::Key_Down);
    EXPECT_EQ(tree.selectedNode()->caption(), QStringLiteral("c"));
    EXPECT_EQ(selected.count(), 0);
    EXPECT_EQ(tree.PendingJob(), 1);
    EXPECT_EQ(tree.CurrentFolder().PathName(), t.qpath("a"));
    ASSERT_TRUE(selected.wait(5000));
    EXPECT_EQ(selected.count(), 1);
    EXPECT_EQ(tree.CurrentFolder().PathName(), t.qpath("c"));

    // Without a list the keyboard moves everything at once.
    tree.SetShellListLinked(false);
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
    tree.SetShellCombo(&combo);
    QSignalSpy listFollows(&tree, &TQvShellTree::folderSelected);

    // In the combo: the tree goes there (and a linked list with it).
    int pay = -1;
    for (int i = 0; i < combo.count(); ++i)
        if (combo.itemText(i) == QStringLiteral("Pay"))
            pay = i;
    ASSERT_GT(pay, 0);
    emit combo.selEndOk(pay);
    ASSERT_TRUE(tree.selectedNode());
    EXPECT_EQ(tree.selectedNode()->caption(), QStringLiteral("Pay"));
    EXPECT_EQ(tree.SelectedPath(), t.qpath("home/Desktop/Pay"));
    EXPECT_EQ(listFollows.count(), 1);

    // In the tree: the combo shows the chain down to it.
    tree.setNodeExpanded(tree.selectedNode(), true);
    TQvTreeNode* june = childNamed(tree.selectedNode(), "June");
    ASSERT_TRUE(june);
    tree.setSelectedNode(june);
    EXPECT_EQ(combo.CurrentFolder().PathName(), t.qpath("home/Desktop/Pay/June"));
    EXPECT_EQ(combo.itemText(combo.currentIndex()), QStringLiteral("June"));
    EXPECT_EQ(listFollows.count(), 2);

    // Up in the combo: up in the tree.
    combo.GoUp(1);
    EXPECT_EQ(tree.SelectedPath(), t.qpath("home/Desktop/Pay"));
}
