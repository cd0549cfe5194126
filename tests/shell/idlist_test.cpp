// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "platform/shellnamespace.h"
#include "shell/qvcolumnwidths.h"
#include "shell/qvidlistarray.h"
#include "shell/qvpidllist.h"
#include "shell/qvshelllocator.h"
#include "shell/shellidlist.h"
#include "shell/shellidlistarray.h"
#include "tests/support/shelltree.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace shell;

namespace {

// Builds a one-level id list holding a single item, a file by default.
IdListPtr item(const char* name, ItemKind kind = ItemKind::FsFile) { return makeSingleItem(kind, name); }

// Builds a multi-level id list of folder items in the given order, outermost first.
IdListPtr path(std::initializer_list<const char*> names)
{
    IdListBuilder b;
    for (const char* n : names)
        b.append(ItemKind::FsFolder, n);
    return b.take();
}

} // namespace

TEST(IdListHelpers, SizesCopiesAndJoins)
{
    // A null list has size 0, while the empty list is 2 bytes, its terminator alone.
    EXPECT_EQ(IdListSize(nullptr), 0);
    const IdListPtr empty = makeEmptyIdList();
    EXPECT_EQ(IdListSize(empty.get()), 2);
    const IdListPtr one = item("a.xls");
    // 2 for the terminator, 3 for the item's count and kind bytes, and 5 for the name "a.xls".
    EXPECT_EQ(IdListSize(one.get()), 2 + 3 + 5);

    // Copy of null is an empty list, not null.
    const IdListPtr copyOfNull = CopyIdList(nullptr);
    ASSERT_TRUE(copyOfNull);
    EXPECT_EQ(IdListSize(copyOfNull.get()), 2);

    // Concat of an empty parent and a one-item child is the child, byte for byte.
    const IdListPtr joined = ConcatIdLists(empty.get(), one.get());
    ASSERT_EQ(IdListSize(joined.get()), IdListSize(one.get()));
    EXPECT_EQ(std::memcmp(idListBytes(joined.get()), idListBytes(one.get()), size_t(IdListSize(one.get()))), 0);
    // Gives a two-level list, folder "d" then "a.xls".
    const IdListPtr two = ConcatIdLists(path({"d"}).get(), one.get());
    EXPECT_EQ(idListItemCount(two.get()), 2);
    FreeIdList(nullptr); // ignored
    // release hands the copy's ownership to FreeIdList, so it is not freed twice.
    FreeIdList(CopyIdList(one.get()).release());
}

TEST(IdListHelpers, CompareIdListsEdges)
{
    const IdListPtr empty = makeEmptyIdList();
    const IdListPtr a = path({"a"});
    // Null compares like the empty list, so null against empty is 0, and null orders before any
    // non-empty list.
    EXPECT_EQ(CompareIdLists(nullptr, nullptr), 0);
    EXPECT_EQ(CompareIdLists(empty.get(), empty.get()), 0);
    EXPECT_EQ(CompareIdLists(nullptr, empty.get()), 0);
    EXPECT_EQ(CompareIdLists(nullptr, a.get()), -1);
    // A non-empty list compared against the empty list also gives -1.
    EXPECT_EQ(CompareIdLists(a.get(), empty.get()), -1);
}

// Count is the number of levels; Item(i) is level i as a one-item list; Ancestor(n) is the full
// list with its last n levels dropped, and null once n exceeds Count.
TEST(IdListArray, LevelsAndAncestors)
{
    const IdListPtr one = path({"x"});
    TQvIdListArray single(one.get());
    EXPECT_EQ(single.Count(), 1);
    // Dropping the only level leaves the desktop, the empty list, not null.
    const ItemIdList* desktop = single.Ancestor(1);
    ASSERT_NE(desktop, nullptr);
    EXPECT_TRUE(idListIsEmpty(desktop));
    EXPECT_EQ(single.Ancestor(2), nullptr);

    const IdListPtr three = path({"a", "b", "c"});
    TQvIdListArray levels(three.get());
    EXPECT_EQ(levels.Count(), 3);
    EXPECT_EQ(idListFirstItem(levels.Item(1)).name, "b");
    EXPECT_EQ(idListItemCount(levels.Item(2)), 1);
    // Item indexes run from 0 to Count - 1, so 3 is out of range and gives null.
    EXPECT_EQ(levels.Item(3), nullptr);
    EXPECT_EQ(idListItemCount(levels.Ancestor(0)), 3);
    EXPECT_EQ(idListItemCount(levels.Ancestor(1)), 2);
    EXPECT_EQ(idListFirstItem(idListLast(levels.Ancestor(1))).name, "b");

    // A null list gives no levels, yet Ancestor(0) is still the empty list.
    TQvIdListArray none(nullptr);
    EXPECT_EQ(none.Count(), 0);
    EXPECT_TRUE(idListIsEmpty(none.Ancestor(0)));
}

TEST(IdListHelpers, StrRetForms)
{
    StrRet wide;
    wide.wide = QStringLiteral("工资表.xls");
    EXPECT_EQ(StrRetToString(wide, nullptr), QStringLiteral("工资表.xls"));

    const IdListPtr one = item("book.xls");
    StrRet offset;
    offset.type = StrRet::Type::Offset;
    // An offset StrRet reads the name from the item's own bytes; 3 skips the item's count and kind
    // bytes, landing on "book.xls".
    offset.offset = 3; // after the count and kind bytes
    EXPECT_EQ(StrRetToString(offset, one.get()), QStringLiteral("book.xls"));
    // An offset past the end of the list yields an empty string rather than reading beyond it.
    offset.offset = 500;
    EXPECT_EQ(StrRetToString(offset, one.get()), QString());

    // The 8-bit buffer keeps whole characters when the text is too long for it.
    StrRet ansi;
    // Each U+5DE5 takes 3 bytes in UTF-8, so 200 of them need 600 bytes; with 259 bytes of room,
    // 86 whole characters (258 bytes) fit and the partial one is dropped, so no replacement
    // character appears.
    setStrRetAnsi(ansi, QString(200, QChar(0x5DE5)));
    const QString back = StrRetToString(ansi, nullptr);
    EXPECT_EQ(back.size(), 259 / 3);
    EXPECT_FALSE(back.contains(QChar(0xFFFD)));
}

namespace {

// A folder whose first name request fails, to see the second chance with the 8-bit buffer.
class PickyFolder : public ShellFolder {
public:
    // Counts displayNameOf calls, to show how many attempts GetItemDisplayName makes.
    int calls = 0;
    bool failAlways = false;
    const ItemIdList* idList() const override { return nullptr; }
    HResult parseDisplayName(const QString&, IdListPtr&) override { return kENotImpl; }
    HResult enumObjects(std::uint32_t, std::unique_ptr<ShellEnum>&) override { return kENotImpl; }
    HResult bindToObject(const ItemIdList*, ShellFolderPtr&) override { return kENotImpl; }
    HResult compareIds(int, const ItemIdList*, const ItemIdList*) override { return kENotImpl; }
    HResult attributesOf(ItemSpan, std::uint32_t&) override { return kENotImpl; }
    // Fails unless the caller asks for the 8-bit form; GetItemDisplayName first asks in another
    // form, gets a failure, and retries with the Ansi type, which is why calls reaches 2.
    HResult displayNameOf(const ItemIdList*, std::uint32_t, StrRet& name) override
    {
        ++calls;
        if (failAlways || name.type != StrRet::Type::Ansi)
            return kEFail;
        setStrRetAnsi(name, QStringLiteral("second"));
        return kSOk;
    }
    HResult setNameOf(QWidget*, const ItemIdList*, const QString&, std::uint32_t, IdListPtr*) override { return kENotImpl; }
    HResult contextMenuOf(QWidget*, ItemSpan, std::shared_ptr<ShellContextMenu>&) override { return kENotImpl; }
    HResult dropTargetOf(QWidget*, ItemSpan, std::shared_ptr<ShellDropTarget>&) override { return kENotImpl; }
    HResult createDropTarget(QWidget*, std::shared_ptr<ShellDropTarget>&) override { return kENotImpl; }
    QByteArray nativePathOf(const ItemIdList*) const override { return {}; }
    QByteArray nativePath() const override { return {}; }
};

} // namespace

TEST(IdListHelpers, DisplayNameSecondChance)
{
    PickyFolder folder;
    const IdListPtr one = item("x");
    EXPECT_EQ(GetItemDisplayName(&folder, one.get(), DisplayNameKind::Normal), QStringLiteral("second"));
    EXPECT_EQ(folder.calls, 2);
    folder.failAlways = true;
    // When the retry fails as well, the name is an empty string.
    EXPECT_EQ(GetItemDisplayName(&folder, one.get(), DisplayNameKind::Normal), QString());
}

TEST(IdListHelpers, AttributeSetsAndFolderTest)
{
    EXPECT_EQ(listItemAttributes(), 0x700F0037u | SFGAO_STREAM);
    EXPECT_EQ(treeNodeAttributes(), 0xF20B0000u | SFGAO_STREAM);
    EXPECT_TRUE(ShellVersion().atLeast60());
    // IsFolder treats a folder that is also a stream as a folder only when filesCanBeFolders is
    // set; a bare stream is never a folder and a bare folder always is.
    struct Case {
        std::uint32_t attrs;
        bool filesCanBeFolders;
        bool folder;
    } cases[] = {
        {SFGAO_STREAM, true, false},
        {SFGAO_FOLDER, false, true},
        {SFGAO_FOLDER | SFGAO_STREAM, false, false}, // an archive shown as a folder is a file
        {SFGAO_FOLDER | SFGAO_STREAM, true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsFolder(c.attrs, c.filesCanBeFolders), c.folder) << std::hex << c.attrs;
}

// ---------------------------------------------------------------------------------------------

TEST(ShellLocator, ChangeRules)
{
    // The change callback fires only when the held location really changes; the empty list and
    // null both stand for the desktop, so moving between them fires nothing.
    shelltest::ShellHome home;
    TQvShellLocator loc;
    int fired = 0;
    loc.SetOnChange([&] { ++fired; });
    const IdListPtr empty = makeEmptyIdList();
    const IdListPtr docs = SpecialFolderLocation(CSIDL_PERSONAL);
    ASSERT_TRUE(docs);

    loc.SetIdList(nullptr); // from empty to null: nothing
    loc.SetIdList(empty.get());
    EXPECT_EQ(fired, 0);
    loc.SetIdList(docs.get());
    EXPECT_EQ(fired, 1);
    loc.SetIdList(docs.get()); // the list it holds: nothing
    EXPECT_EQ(fired, 1);
    loc.SetSpecialFolder(CSIDL_PERSONAL);
    // Pointing at the same place by special-folder number still fires, because the mode changes to
    // 1.
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(loc.Mode(), 1);
    EXPECT_EQ(CompareIdLists(loc.IdList(), docs.get()), 0);
    loc.SetSpecialFolder(CSIDL_PERSONAL); // same number: nothing
    EXPECT_EQ(fired, 2);
    // Moving back to the same place by id list fires too, since the mode returns to 0.
    loc.SetIdList(docs.get()); // from special mode to the same place by id list: fires
    EXPECT_EQ(fired, 3);
    EXPECT_EQ(loc.Mode(), 0);
    EXPECT_EQ(loc.SpecialFolder(), 50);
    // PathName resolves the held list to a file-system path under the test home.
    EXPECT_EQ(loc.PathName(), home.qpath("home/Documents"));

    // A path that does not parse falls back to the desktop, which is a change from Documents and
    // so fires.
    loc.SetPathName(home.qpath("no such folder")); // does not parse: the desktop
    EXPECT_EQ(fired, 4);
    EXPECT_EQ(loc.IdList(), nullptr);

    // Assign: equal does nothing, different copies and fires, nothing clears and fires.
    TQvShellLocator other;
    other.SetSpecialFolder(CSIDL_DRIVES);
    // Assign copies the other locator's mode and special folder and fires; a second Assign from an
    // equal locator fires nothing.
    loc.Assign(&other);
    EXPECT_EQ(fired, 5);
    loc.Assign(&other);
    EXPECT_EQ(fired, 5);
    EXPECT_EQ(loc.SpecialFolder(), CSIDL_DRIVES);
    // Assigning null resets to the desktop in list mode and fires.
    loc.Assign(nullptr);
    EXPECT_EQ(fired, 6);
    EXPECT_EQ(loc.Mode(), 0);
}

TEST(ShellLocator, PidlStreamRoundTrip)
{
    shelltest::ShellHome home;
    TQvShellLocator loc;
    // A default locator holds the desktop in list mode, so it has nothing to write.
    EXPECT_FALSE(loc.StoresPidl()); // the desktop by list: nothing to write

    const IdListPtr docs = ParseToIdList(home.qpath("home/Documents"));
    ASSERT_TRUE(docs);
    loc.SetIdList(docs.get());
    ASSERT_TRUE(loc.StoresPidl());
    const QByteArray bytes = loc.WritePidl();
    EXPECT_EQ(bytes[0], 0);
    // List mode writes a mode byte of 0, a 4-byte length, then the list's bytes, giving 1 + 4 +
    // IdListSize.
    EXPECT_EQ(bytes.size(), 1 + 4 + IdListSize(docs.get()));
    TQvShellLocator back;
    ASSERT_TRUE(back.ReadPidl(bytes));
    EXPECT_EQ(back.Mode(), 0);
    EXPECT_EQ(CompareIdLists(back.IdList(), docs.get()), 0);

    loc.SetSpecialFolder(CSIDL_DRIVES);
    // Special mode writes mode byte 1 followed by the one-byte folder number.
    EXPECT_EQ(loc.WritePidl(), QByteArray("\x01\x11", 2));
    ASSERT_TRUE(back.ReadPidl(loc.WritePidl()));
    EXPECT_EQ(back.SpecialFolder(), CSIDL_DRIVES);

    // Mode 0 with length 0 reads as the desktop in special-folder mode.
    ASSERT_TRUE(back.ReadPidl(QByteArray("\x00\x00\x00\x00\x00", 5)));
    EXPECT_EQ(back.Mode(), 1);
    EXPECT_EQ(back.SpecialFolder(), 0);

    // Damaged bytes are refused and leave the desktop, never a list read past its end.
    const QByteArray damaged[] = {QByteArray("\x00\x09\x00\x00\x00\x05\x00", 7), QByteArray("\x00\x04\x00\x00\x00\x07\x00\x00\x00", 9),
                                  QByteArray("\x07", 1), QByteArray()};
    // Each record is short of its declared length, inconsistent inside, of an unknown mode or
    // empty; every refusal leaves the desktop in special-folder mode.
    for (const QByteArray& d : damaged) {
        EXPECT_FALSE(back.ReadPidl(d)) << d.toHex().constData();
        EXPECT_EQ(back.Mode(), 1);
        EXPECT_EQ(back.SpecialFolder(), 0);
    }
}

// ---------------------------------------------------------------------------------------------

TEST(PidlList, DuplicatePolicies)
{
    const IdListPtr a = item("a"), b = item("b"), a2 = item("a");
    TQvPidlList list;
    list.SetSorted(true);
    // A new list refuses duplicates by throwing.
    EXPECT_EQ(list.Duplicates(), TQvDuplicates::dupError);
    EXPECT_EQ(list.Add(b.get()), 0);
    // Sorted insertion returns the position taken, so "a" goes in at 0, ahead of "b".
    EXPECT_EQ(list.Add(a.get()), 0);
    try {
        list.Add(a2.get());
        FAIL() << "no error on a duplicate";
    } catch (const EQvPidlListError& e) {
        EXPECT_STREQ(e.what(), "TQvPidlList: Duplicate PIDL");
    }
    list.SetDuplicates(TQvDuplicates::dupIgnore);
    // With dupIgnore the duplicate is not added, and Add returns the position of the equal entry
    // already held.
    EXPECT_EQ(list.Add(a2.get()), 0);
    EXPECT_EQ(list.Count(), 2);
    list.SetDuplicates(TQvDuplicates::dupAccept);
    list.Add(a2.get());
    EXPECT_EQ(list.Count(), 3);
    // With dupAccept both "a" entries sit before "b", which moves to index 2.
    EXPECT_EQ(list.Find(b.get()), 2);
    list.Delete(2);
    EXPECT_EQ(list.Find(b.get()), -1);
}

TEST(PidlList, OrdersAndOwns)
{
    // Byte order: bytes up to the shorter length, then the shorter first. The count bytes come
    // first, so a longer name sorts after all shorter ones.
    TQvPidlList list;
    // Owning lists free the id lists they hold, so the IdListPtr overload of Add can hand
    // ownership over.
    list.SetOwnsIdLists(true);
    list.SetDuplicates(TQvDuplicates::dupIgnore);
    for (const char* n : {"bb", "b", "a", "c"})
        list.Add(item(n), nullptr);
    // Turning sorting on after adding sorts the entries already held.
    list.SetSorted(true);
    QStringList order;
    for (int i = 0; i < list.Count(); ++i)
        order << QString::fromUtf8(idListFirstItem(list.IdList(i)).name);
    EXPECT_EQ(order, QStringList({"a", "b", "c", "bb"}));
    // The rejected duplicate is freed by the list; the returned 1 is the position of the "b"
    // already held.
    EXPECT_EQ(list.Add(item("b"), nullptr), 1); // ignored: the list frees it
    EXPECT_EQ(list.Count(), 4);

    // With a folder the folder's own order counts: folders first, numbers in numeric order.
    shelltest::ShellHome home;
    TQvPidlList byFolder;
    // With a folder set, ordering goes through the folder's own comparison instead of raw bytes.
    byFolder.SetFolder(BindToFolder(ParseToIdList(home.qpath("home")).get()));
    byFolder.SetOwnsIdLists(true);
    byFolder.SetSorted(true);
    byFolder.Add(item("file10"));
    byFolder.Add(item("file9"));
    byFolder.Add(item("zdir", ItemKind::FsFolder));
    EXPECT_EQ(idListFirstItem(byFolder.IdList(0)).name, "zdir");
    EXPECT_EQ(idListFirstItem(byFolder.IdList(1)).name, "file9");
    // Find also uses the folder's comparison, so a fresh but equal list is found at index 2.
    EXPECT_EQ(byFolder.Find(item("file10").get()), 2);

    TQvPidlList notOwning;
    // A list that does not own its entries refuses a transfer of ownership with logic_error.
    EXPECT_THROW(notOwning.Add(item("x")), std::logic_error);
}

// ---------------------------------------------------------------------------------------------

TEST(IdListArrayRecord, RoundTripAndDamage)
{
    const IdListPtr parent = path({"home", "pay"});
    const IdListPtr a = item("a.xls"), b = item("工资.xlsx");
    // Encodes the parent list followed by every item list into one record that DecodeIdListArray
    // splits back apart.
    const QByteArray bytes = EncodeIdListArray(parent.get(), {a.get(), b.get()});
    DecodedIdListArray back;
    ASSERT_TRUE(DecodeIdListArray(bytes, back));
    EXPECT_EQ(IdListSize(back.parent.get()), IdListSize(parent.get()));
    ASSERT_EQ(back.items.size(), 2u);
    EXPECT_EQ(idListFirstItem(back.items[1].get()).name, QByteArray("工资.xlsx"));
    // The desktop as parent, and no items.
    ASSERT_TRUE(DecodeIdListArray(EncodeIdListArray(nullptr, {}), back));
    EXPECT_TRUE(idListIsEmpty(back.parent.get()));
    EXPECT_TRUE(back.items.empty());
    // Cut short anywhere, or with a count it cannot hold: nothing.
    for (int cut = 0; cut < bytes.size(); cut += 3)
        EXPECT_FALSE(DecodeIdListArray(bytes.left(cut), back)) << cut;
    QByteArray huge = bytes;
    // Byte 3 sits inside the count field, so 0x7F there asks for more items than the record holds,
    // and decoding refuses.
    huge[3] = char(0x7F);
    EXPECT_FALSE(DecodeIdListArray(huge, back));
}

TEST(ColumnWidths, ByteForm)
{
    TQvColumnWidths record;
    record.widths = {200, 60, 100, 120};
    const QByteArray bytes = record.toBytes();
    // Four widths give a 20-byte record.
    EXPECT_EQ(bytes.size(), 20);
    TQvColumnWidths back;
    back.fromBytes(bytes);
    EXPECT_EQ(back.widths, record.widths);
    // A truncated record leaves the widths empty rather than partly filled.
    back.fromBytes(bytes.left(10));
    EXPECT_TRUE(back.isEmpty());
}
