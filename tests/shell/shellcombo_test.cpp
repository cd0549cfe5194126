// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "shell/qvshellcombo.h"
#include "shell/qvshellcombodata.h"
#include "platform/shellnamespace.h"
#include "tests/support/shelltree.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using shelltest::ShellHome;

namespace {

// Records a test failure if the path does not parse, yet returns the list anyway, so it may be
// null.
shell::IdListPtr parse(const QString& path)
{
    shell::IdListPtr list = shell::ParseToIdList(path);
    EXPECT_TRUE(list) << path.toStdString();
    return list;
}

// Returns the first index whose text equals caption, or -1.
int findCaption(TQvShellCombo& combo, const QString& caption)
{
    for (int i = 0; i < combo.count(); ++i)
        if (combo.itemText(i) == caption)
            return i;
    return -1;
}

// Returns the first item whose absolute list equals the CSIDL_DRIVES location, or -1; items with
// no absolute list, such as the desktop, are skipped.
int computerIndex(TQvShellCombo& combo)
{
    shell::IdListPtr drives = shell::SpecialFolderLocation(platform::CSIDL_DRIVES);
    for (int i = 0; i < combo.count(); ++i)
        if (combo.ItemData(i)->AbsoluteIdList() && shell::CompareIdLists(combo.ItemData(i)->AbsoluteIdList(), drives.get()) == 0)
            return i;
    return -1;
}

} // namespace

TEST(ShellCombo, DesktopCurrentShowsComputerExpanded)
{
    ShellHome t;
    t.mkdir("home/Desktop/Visible");
    t.mkdir("home/Desktop/.secret");
    TQvShellCombo combo;
    // Without a current folder set, the combo fills with the desktop selected.
    combo.FillCombo();

    ASSERT_GT(combo.count(), 2);
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(combo.itemIndentLevel(0), 0);
    // The desktop is item 0 at indent 0 and has a null absolute list.
    EXPECT_EQ(combo.ItemData(0)->AbsoluteIdList(), nullptr);

    const int computer = computerIndex(combo);
    ASSERT_GT(computer, 0);
    EXPECT_EQ(combo.itemIndentLevel(computer), 1);
    // Its volumes follow it, one level deeper; the root is always one of them.
    ASSERT_LT(computer + 1, combo.count());
    EXPECT_EQ(combo.itemIndentLevel(computer + 1), 2);
    bool rootSeen = false;
    // The loop stops at the first item that is not at level 2, so it inspects only Computer's
    // volumes.
    for (int i = computer + 1; i < combo.count() && combo.itemIndentLevel(i) == 2; ++i)
        rootSeen |= shell::PathName(combo.ItemData(i)->AbsoluteIdList()) == QStringLiteral("/");
    EXPECT_TRUE(rootSeen);

    // Every item but those under Computer sits at the desktop's level; hidden folders never show.
    for (int i = 1; i < combo.count(); ++i) {
        EXPECT_GE(combo.itemIndentLevel(i), 1);
        EXPECT_NE(combo.itemText(i), QStringLiteral(".secret"));
        EXPECT_FALSE(combo.itemText(i).isEmpty()) << i;
    }
    EXPECT_GE(findCaption(combo, QStringLiteral("Visible")), 0);
}

TEST(ShellCombo, DeepFolderChainAndGoUp)
{
    ShellHome t;
    t.mkdir("a");
    t.mkdir("a/b");
    t.mkdir("a/b/.hidden");
    t.mkdir("a/b/.hidden/c");
    t.mkdir("a/sibling");
    TQvShellCombo combo;
    // followFolder is emitted each time the current folder moves in a way linked controls should
    // follow.
    QSignalSpy follow(&combo, &TQvShellCombo::followFolder);
    shell::IdListPtr target = parse(t.qpath("a/b/.hidden/c"));
    // Setting the current folder through CurrentFolder refills the combo and emits followFolder
    // once.
    combo.CurrentFolder().SetIdList(target.get());
    EXPECT_EQ(follow.count(), 1);

    // The chain under Computer ends in the current folder, selected, each one level deeper; the
    // hidden folder is on the way, so it is shown (only listed siblings are filtered).
    const int selected = combo.currentIndex();
    ASSERT_GT(selected, 0);
    EXPECT_EQ(combo.itemText(selected), QStringLiteral("c"));
    EXPECT_EQ(shell::CompareIdLists(combo.ItemData(selected)->AbsoluteIdList(), target.get()), 0);
    const int computer = computerIndex(combo);
    ASSERT_GT(computer, 0);
    ASSERT_LT(computer, selected);
    // Each level of the target's list adds one indent step, so the selected item's indent equals
    // the list's item count.
    EXPECT_EQ(combo.itemIndentLevel(selected), platform::idListItemCount(target.get()));
    // "sibling" is not on the chain, so it is not listed.
    EXPECT_EQ(findCaption(combo, QStringLiteral("sibling")), -1);
    EXPECT_EQ(combo.itemText(selected - 1), QStringLiteral(".hidden"));

    // Up one level: the parent of the chain, not a listed neighbour.
    combo.GoUp(1);
    // GoUp follows the chain of the current folder, not the item listed above it.
    EXPECT_EQ(combo.CurrentFolder().PathName(), t.qpath("a/b/.hidden"));
    EXPECT_EQ(combo.itemText(combo.currentIndex()), QStringLiteral(".hidden"));
    EXPECT_EQ(follow.count(), 2);
    combo.GoUp(2);
    EXPECT_EQ(combo.CurrentFolder().PathName(), t.qpath("a"));

    // Up from a volume: Computer, not the volume listed before it.
    shell::IdListPtr root = parse(QStringLiteral("/"));
    combo.CurrentFolder().SetIdList(root.get());
    // A volume sits at indent 2, below Computer.
    ASSERT_EQ(combo.itemIndentLevel(combo.currentIndex()), 2);
    combo.GoUp(1);
    EXPECT_EQ(combo.currentIndex(), computerIndex(combo));

    // Past the root: the desktop; at the desktop nothing moves.
    combo.GoUp(50);
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(combo.CurrentFolder().IdList(), nullptr);
    const int before = follow.count();
    combo.GoUp(1);
    // Going up from the desktop changes nothing, so no signal is emitted.
    EXPECT_EQ(follow.count(), before);
}

TEST(ShellCombo, ChoosingAnItemMovesTheLinkAndShowFolderDoesNotEcho)
{
    ShellHome t;
    t.mkdir("home/Desktop/Pay");
    TQvShellCombo combo;
    combo.FillCombo();
    QSignalSpy follow(&combo, &TQvShellCombo::followFolder);

    const int pay = findCaption(combo, QStringLiteral("Pay"));
    ASSERT_GT(pay, 0);
    // Choosing an item makes it current and emits followFolder once.
    emit combo.selEndOk(pay);
    ASSERT_EQ(follow.count(), 1);
    EXPECT_EQ(combo.CurrentFolder().PathName(), t.qpath("home/Desktop/Pay"));
    EXPECT_EQ(combo.itemText(combo.currentIndex()), QStringLiteral("Pay"));

    // A linked control went elsewhere: the combo shows it without sending it back.
    shell::IdListPtr other = parse(t.qpath("home"));
    // ShowFolder moves the combo and its current folder without emitting followFolder, so linked
    // controls are not sent back what they just did.
    combo.ShowFolder(other.get());
    EXPECT_EQ(follow.count(), 1);
    EXPECT_EQ(combo.CurrentFolder().PathName(), t.qpath("home"));
    EXPECT_EQ(shell::CompareIdLists(combo.ItemData(combo.currentIndex())->AbsoluteIdList(), other.get()), 0);
}

// A combo that keeps real file-system folders only, through the overridable filter.
class FileSystemOnlyCombo : public TQvShellCombo {
protected:
    // Keeps only items whose attributes include SFGAO_FILESYSTEM.
    bool AllowItem(platform::ShellFolder&, const shell::ItemIdList*, std::uint32_t attributes) override
    {
        return attributes & platform::SFGAO_FILESYSTEM;
    }
};

// The filter drops the trash and Computer from the listed folders, keeps "Pay", and still leaves
// the desktop at index 0.
TEST(ShellCombo, AllowItemFiltersListedFoldersButNotTheDesktop)
{
    ShellHome t;
    t.mkdir("home/Desktop/Pay");
    FileSystemOnlyCombo combo;
    combo.FillCombo();
    shell::IdListPtr trash;
    ASSERT_EQ(platform::ShellNamespace::parseDisplayName(QStringLiteral("trash:///"), trash), platform::kSOk);
    for (int i = 1; i < combo.count(); ++i)
        EXPECT_NE(shell::CompareIdLists(combo.ItemData(i)->AbsoluteIdList(), trash.get()), 0) << i;
    EXPECT_EQ(computerIndex(combo), -1);
    EXPECT_GE(findCaption(combo, QStringLiteral("Pay")), 1);
    EXPECT_EQ(combo.currentIndex(), 0);
}

TEST(ShellCombo, AutoDropDownCount)
{
    struct Case {
        int screenBottom, comboBottom, itemHeight, expected;
    } cases[] = {
        {768, 100, 16, 41}, // (768 - 100 - 1) / 16 = 41.6
        {768, 751, 16, 1},  // exactly one row left
        {768, 760, 16, 1},  // less than a row: still one
        {1080, 0, 18, 59},
        {768, 100, 0, 1},
    };
    // The count is (screenBottom - comboBottom - 1) / itemHeight, never below 1; for 1080, 0 and
    // 18 that is 1079 / 18, 59 rows, and a zero item height gives 1.
    for (const Case& c : cases)
        EXPECT_EQ(TQvShellCombo::AutoDropDownCountFor(c.screenBottom, c.comboBottom, c.itemHeight), c.expected)
            << c.screenBottom << ' ' << c.comboBottom << ' ' << c.itemHeight;
}

// A combo whose namespace fails while listing the desktop's folders once armed.
class FailingCombo : public TQvShellCombo {
public:
    bool fail = false;

protected:
    bool AllowItem(platform::ShellFolder&, const shell::ItemIdList* relative, std::uint32_t) override
    {
        // Once armed, throws on the next one-level item after "Pay" has been added, so the refill
        // fails partway through.
        if (fail && platform::idListItemCount(relative) == 1 && itemText(count() - 1) == QStringLiteral("Pay"))
            throw platform::ShellError(platform::hresultFromErrno(EIO));
        return true;
    }
};

TEST(ShellCombo, AFailureWhileFillingAfterAChoiceIsReportedAndKeepsWhatWasAdded)
{
    ShellHome t;
    t.mkdir("home/Desktop/Pay");
    t.mkdir("home/Desktop/Zed");
    FailingCombo combo;
    combo.FillCombo();
    const int pay = findCaption(combo, QStringLiteral("Pay"));
    ASSERT_GT(pay, 0);
    ASSERT_GE(findCaption(combo, QStringLiteral("Zed")), 0);

    combo.fail = true;
    shelltest::MessageBoxAnswers boxes;
    // The refill started by the choice throws; the combo catches it and shows resultText of the
    // error in a box.
    emit combo.selEndOk(pay); // reported here, not thrown through the toolkit
    ASSERT_EQ(boxes.requests.size(), 1u);
    EXPECT_EQ(boxes.requests[0].text, platform::resultText(platform::hresultFromErrno(EIO)));
    EXPECT_EQ(combo.itemText(combo.count() - 1), QStringLiteral("Pay")); // the items before the failure stay
    // The item after "Pay" was never added, and the current index still points at a valid item.
    EXPECT_EQ(findCaption(combo, QStringLiteral("Zed")), -1);
    EXPECT_GE(combo.currentIndex(), 0);
}

namespace {

// A folder that hands everything to a real one, except that its comparison can start another
// sort, as a namespace extension calling back into the combo would.
class ReentrantFolder : public platform::ShellFolder {
public:
    // Takes ownership of the real folder that receives every call.
    explicit ReentrantFolder(shell::ShellFolderPtr real) : m_real(std::move(real)) {}
    bool reenter = false;

    const shell::ItemIdList* idList() const override { return m_real->idList(); }
    platform::HResult parseDisplayName(const QString& n, shell::IdListPtr& r) override { return m_real->parseDisplayName(n, r); }
    platform::HResult enumObjects(std::uint32_t f, std::unique_ptr<platform::ShellEnum>& r) override { return m_real->enumObjects(f, r); }
    platform::HResult bindToObject(const shell::ItemIdList* i, shell::ShellFolderPtr& r) override { return m_real->bindToObject(i, r); }
    // When armed, clears the flag first, so only one nested attempt is made, then starts a second
    // SortPidls from inside the running sort's comparison.
    platform::HResult compareIds(int param, const shell::ItemIdList* a, const shell::ItemIdList* b) override
    {
        if (reenter) {
            reenter = false;
            std::vector<shell::IdListPtr> inner;
            TQvShellCombo::SortPidls(*this, inner);
        }
        return m_real->compareIds(param, a, b);
    }
    platform::HResult attributesOf(platform::ItemSpan i, std::uint32_t& m) override { return m_real->attributesOf(i, m); }
    platform::HResult displayNameOf(const shell::ItemIdList* i, std::uint32_t f, platform::StrRet& n) override { return m_real->displayNameOf(i, f, n); }
    platform::HResult setNameOf(QWidget* o, const shell::ItemIdList* i, const QString& n, std::uint32_t f, shell::IdListPtr* r) override { return m_real->setNameOf(o, i, n, f, r); }
    platform::HResult contextMenuOf(QWidget* o, platform::ItemSpan i, std::shared_ptr<platform::ShellContextMenu>& r) override { return m_real->contextMenuOf(o, i, r); }
    platform::HResult dropTargetOf(QWidget* o, platform::ItemSpan i, std::shared_ptr<platform::ShellDropTarget>& r) override { return m_real->dropTargetOf(o, i, r); }
    platform::HResult createDropTarget(QWidget* o, std::shared_ptr<platform::ShellDropTarget>& r) override { return m_real->createDropTarget(o, r); }
    QByteArray nativePathOf(const shell::ItemIdList* i) const override { return m_real->nativePathOf(i); }
    QByteArray nativePath() const override { return m_real->nativePath(); }

private:
    // The folder every call is forwarded to.
    shell::ShellFolderPtr m_real;
};

} // namespace

TEST(ShellCombo, SortPidlsOrdersByTheFolderAndRefusesToNest)
{
    ShellHome t;
    for (const char* name : {"b", "C", "a"})
        t.mkdir(name);
    shell::IdListPtr dir = parse(t.qpath(""));
    ReentrantFolder folder(shell::BindToFolder(dir.get()));
    std::vector<shell::IdListPtr> items;
    for (const char* name : {"b", "C", "a"}) {
        shell::IdListPtr item;
        ASSERT_EQ(folder.parseDisplayName(QString::fromLatin1(name), item), platform::kSOk);
        items.push_back(std::move(item));
    }
    // SortPidls orders the items with the folder's compareIds; here the real folder gives "a",
    // "b", "C".
    TQvShellCombo::SortPidls(folder, items);
    QStringList names;
    for (const shell::IdListPtr& item : items)
        names << shell::GetItemDisplayName(&folder, item.get(), shell::DisplayNameKind::InFolder);
    EXPECT_EQ(names, QStringList({"a", "b", "C"}));

    folder.reenter = true;
    try {
        // The nested call from compareIds throws logic_error; the exception passes out of the
        // outer sort.
        TQvShellCombo::SortPidls(folder, items);
        FAIL() << "a nested sort ran";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Recursive call to SortPidls");
    }
    // The guard is released after the failure: the next sort runs.
    TQvShellCombo::SortPidls(folder, items);
    // The guard was released after the exception, so this sort runs and the three items remain.
    EXPECT_EQ(items.size(), 3u);
}
