// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "platform/filesystemfolder.h"
#include "platform/mounttable.h"
#include "platform/shellnamespace.h"
#include "platform/systemimagelist.h"
#include "shell/detailsprovider.h"
#include "shell/resolvelink.h"
#include "shell/shellidlist.h"
#include "tests/support/shelltree.h"
#include "tests/support/unprivileged.h"

#include <QLocale>
#include <QUrl>
#include <gtest/gtest.h>

#include <glib.h>

using namespace platform;
using namespace shell;
using shelltest::ShellHome;

namespace {

// Enumerates a folder; the names in enumeration order and the end code.
QStringList names(ShellFolder& folder, std::uint32_t flags, HResult* end = nullptr, DisplayNameKind kind = DisplayNameKind::Normal)
{
    std::unique_ptr<ShellEnum> e;
    const HResult r = folder.enumObjects(flags, e);
    // When enumObjects fails, the caller gets its code in *end and an empty list. An empty list
    // alone therefore does not tell a failure from an empty folder.
    if (failed(r)) {
        if (end)
            *end = r;
        return {};
    }
    QStringList out;
    IdListPtr item;
    HResult n;
    // next returns kSOk for each item. The first other code ends the loop and is passed out in
    // *end; at a normal end that code is kSFalse.
    while ((n = e->next(item)) == kSOk)
        out << GetItemDisplayName(&folder, item.get(), kind);
    if (end)
        *end = n;
    return out;
}

// Parses an absolute path into an id list and binds a folder to it. A parse failure is only a
// non-fatal expectation, so BindToFolder still gets whatever ParseToIdList returned.
ShellFolderPtr bindPath(const QString& path)
{
    HResult r = kEFail;
    const IdListPtr abs = ParseToIdList(path, &r);
    EXPECT_EQ(r, kSOk) << path.toStdString();
    return BindToFolder(abs.get());
}

// Parses name relative to folder and asks for the bits in mask. attributesOf narrows mask in
// place, so the value returned is the part of the asked bits that hold for the item.
std::uint32_t attributesOf(ShellFolder& folder, const QByteArray& name, std::uint32_t mask)
{
    IdListPtr rel;
    EXPECT_EQ(folder.parseDisplayName(QString::fromUtf8(name), rel), kSOk) << name.constData();
    const ItemIdList* item = rel.get();
    // ItemSpan takes an array of relative items; the address of the one pointer serves as an array
    // of length one.
    EXPECT_EQ(folder.attributesOf(ItemSpan(&item, 1), mask), kSOk);
    return mask;
}

// A folder with the cases the listing must handle.
void makeTree(const ShellHome& t)
{
    t.mkdir("tree");
    t.mkdir("tree/dir");
    t.write("tree/dir/inner.txt");
    t.write("tree/book.xlsx");
    t.write("tree/.hidden");
    t.mkdir("tree/.hiddendir");
    // Link targets are relative to the link's own folder, so "dir" points at tree/dir and
    // "book.xlsx" at tree/book.xlsx.
    t.link("dir", "tree/linkdir");
    t.link("book.xlsx", "tree/linkfile");
    // dangling points at nothing. loop points at its own folder. ping and pong point at each
    // other, a cycle that never resolves.
    t.link("gone", "tree/dangling");
    t.link(".", "tree/loop");
    t.link("ping", "tree/pong");
    t.link("pong", "tree/ping");
    // A newline inside a name checks that names are kept whole and not split at line breaks.
    t.write("tree/line\nbreak");
}

} // namespace

TEST(ShellNamespace, EnumerationFlagsAndEnd)
{
    ShellHome t;
    makeTree(t);
    const ShellFolderPtr folder = bindPath(t.qpath("tree"));
    ASSERT_TRUE(folder);
    HResult end = kEFail;
    // With hidden entries included, each of the eleven entries appears once, and the end code
    // after the last one is kSFalse.
    QStringList all = names(*folder, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN, &end);
    EXPECT_EQ(end, kSFalse);
    // The lists are sorted before comparing, so enumeration order plays no part in these checks.
    all.sort();
    EXPECT_EQ(all, QStringList({".hidden", ".hiddendir", "book.xlsx", "dangling", "dir", "line\nbreak", "linkdir",
                                "linkfile", "loop", "ping", "pong"}));
    QStringList folders = names(*folder, SHCONTF_FOLDERS | SHCONTF_INCLUDEHIDDEN);
    folders.sort();
    // Links that resolve to folders, linkdir and loop, count as folders. Dangling and cyclic links
    // count as non-folders, as the next listing shows.
    EXPECT_EQ(folders, QStringList({".hiddendir", "dir", "linkdir", "loop"}));
    // Without SHCONTF_INCLUDEHIDDEN the names that start with a dot are left out.
    QStringList files = names(*folder, SHCONTF_NONFOLDERS);
    files.sort();
    EXPECT_EQ(files, QStringList({"book.xlsx", "dangling", "line\nbreak", "linkfile", "ping", "pong"}));

    // A link loop to "." is a folder one can step into as deep as one likes, and no deeper
    // than one asks.
    const ShellFolderPtr deep = bindPath(t.qpath("tree/loop/loop/loop"));
    ASSERT_TRUE(deep);
    EXPECT_TRUE(names(*deep, SHCONTF_FOLDERS).contains(QStringLiteral("dir")));

    // An unreadable folder fails to enumerate with the system's error (checked as an
    // unprivileged user: root reads every folder).
    t.mkdir("locked");
    t.write("locked/secret");
    // The test treats an empty string from handToUnprivileged as success, and it does the same for
    // runUnprivileged below.
    ASSERT_EQ(testsupport::handToUnprivileged(t.root().constData()), "");
    // Mode 0 takes all rights away. The folder is set back to 0755 after the check.
    chmod(t.path("locked").constData(), 0);
    // The folder is bound before the switch and by the current user; only the enumeration runs
    // unprivileged.
    const ShellFolderPtr locked = bindPath(t.qpath("locked"));
    // The lambda returns an empty string when the expectation holds. Otherwise it returns a
    // description, which then shows in the failed comparison.
    EXPECT_EQ(testsupport::runUnprivileged([&]() -> std::string {
                  HResult r = kSOk;
                  const QStringList seen = names(*locked, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, &r);
                  // Both conditions have to hold: nothing is listed, and errnoFromHResult maps the
                  // code back to EACCES.
                  if (!seen.isEmpty() || errnoFromHResult(r) != EACCES)
                      return "enumerated: " + seen.join(QLatin1Char(',')).toStdString() + " code " + std::to_string(r);
                  return {};
              }),
              "");
    chmod(t.path("locked").constData(), 0755);
    // A folder deleted while shown enumerates with the system's error.
    const ShellFolderPtr doomed = bindPath(t.qpath("tree/dir"));
    t.write("tree/dir2");
    ASSERT_EQ(system(("rm -rf '" + t.path("tree/dir") + "'").constData()), 0);
    HResult r = kSOk;
    EXPECT_TRUE(names(*doomed, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, &r).isEmpty());
    // The enumeration of the vanished folder reports ENOENT through the HResult.
    EXPECT_EQ(errnoFromHResult(r), ENOENT);
}

TEST(ShellNamespace, Attributes)
{
    ShellHome t;
    makeTree(t);
    t.write("tree/readonly.txt");
    // 0444 grants read-only access to everyone; the readonly attribute for this file is checked
    // later as the unprivileged user.
    chmod(t.path("tree/readonly.txt").constData(), 0444);
    const ShellFolderPtr folder = bindPath(t.qpath("tree"));
    // The attributes of every case are asked for with this one mask. A bit outside it can't come
    // back, so each case names only bits that are inside it.
    const std::uint32_t mask = kListFilterAttributes | listItemAttributes() | SFGAO_HASSUBFOLDER;
    const struct {
        const char* name;
        std::uint32_t set, clear;
    } cases[] = {
        {"dir", SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR | SFGAO_CANRENAME, SFGAO_STREAM | SFGAO_LINK | SFGAO_HIDDEN | SFGAO_HASSUBFOLDER},
        {"book.xlsx", SFGAO_STREAM | SFGAO_FILESYSTEM | SFGAO_CANCOPY | SFGAO_CANDELETE, SFGAO_FOLDER | SFGAO_LINK | SFGAO_READONLY},
        {".hidden", SFGAO_HIDDEN | SFGAO_STREAM, SFGAO_FOLDER},
        {"linkdir", SFGAO_FOLDER | SFGAO_LINK, SFGAO_STREAM},
        {"linkfile", SFGAO_STREAM | SFGAO_LINK, SFGAO_FOLDER},
        {"dangling", SFGAO_STREAM | SFGAO_LINK, SFGAO_FOLDER},
        {"ping", SFGAO_STREAM | SFGAO_LINK, SFGAO_FOLDER},
        {"loop", SFGAO_FOLDER | SFGAO_LINK | SFGAO_HASSUBFOLDER, 0},
    };
    for (const auto& c : cases) {
        const std::uint32_t a = attributesOf(*folder, c.name, mask);
        // Fails if any expected bit is missing. The full value is printed in hexadecimal.
        EXPECT_EQ(a & c.set, c.set) << c.name << std::hex << " " << a;
        // Fails if any forbidden bit is present.
        EXPECT_EQ(a & c.clear, 0u) << c.name << std::hex << " " << a;
    }
    // Rights as an unprivileged user sees them (root may write anything).
    ASSERT_EQ(testsupport::handToUnprivileged(t.root().constData()), "");
    EXPECT_EQ(testsupport::runUnprivileged([&]() -> std::string {
                  // The folder is bound again inside the child, so its rights are judged as the
                  // unprivileged user sees them.
                  const ShellFolderPtr fresh = bindPath(t.qpath("tree"));
                  const std::uint32_t ro = attributesOf(*fresh, "readonly.txt", mask);
                  const std::uint32_t rw = attributesOf(*fresh, "book.xlsx", mask);
                  // A read-only file must still be copyable, and a writable file must not be
                  // reported as read-only.
                  if (!(ro & SFGAO_READONLY) || !(ro & SFGAO_CANCOPY) || (rw & SFGAO_READONLY))
                      return "attributes " + std::to_string(ro) + " " + std::to_string(rw);
                  return {};
              }),
              "");
    // Only the asked bits come back.
    EXPECT_EQ(attributesOf(*folder, "dir", SFGAO_FOLDER), SFGAO_FOLDER);
}

TEST(ShellNamespace, DisplayNamesParseAndPathRoundTrip)
{
    ShellHome t;
    t.mkdir("工资 表");
    t.write("工资 表/二月 工资.xls");
    const QString file = t.qpath("工资 表/二月 工资.xls");
    HResult r = kEFail;
    // The HResult goes out through r; on success it is kSOk.
    const IdListPtr abs = ParseToIdList(file, &r);
    ASSERT_EQ(r, kSOk);
    // PathName gives back exactly the string that was parsed.
    EXPECT_EQ(PathName(abs.get()), file);
    // The absolute display name is only the last component, not the full path.
    EXPECT_EQ(GetAbsoluteDisplayName(abs.get()), QStringLiteral("二月 工资.xls"));
    // Computer / volume / names: the first level is Computer.
    EXPECT_EQ(idListFirstItem(abs.get()).name, ShellNamespace::computerKey());

    // A prefix of all items but the last is the parent folder's absolute id list. idListLast
    // points at the file's own relative item inside abs.
    const IdListPtr parent = idListPrefix(abs.get(), idListItemCount(abs.get()) - 1);
    const ShellFolderPtr folder = BindToFolder(parent.get());
    const ItemIdList* rel = idListLast(abs.get());
    EXPECT_EQ(GetItemDisplayName(folder.get(), rel, DisplayNameKind::Normal), QStringLiteral("二月 工资.xls"));
    EXPECT_EQ(GetItemDisplayName(folder.get(), rel, DisplayNameKind::InFolder), QStringLiteral("二月 工资.xls"));
    // ForParsing gives the full path. The other three kinds give the bare name.
    EXPECT_EQ(GetItemDisplayName(folder.get(), rel, DisplayNameKind::ForParsing), file);
    EXPECT_EQ(GetItemDisplayName(folder.get(), rel, DisplayNameKind::ForEditing), QStringLiteral("二月 工资.xls"));

    // Other spellings of the same place.
    for (const QString& spelling : {QStringLiteral("file://") + QString::fromUtf8(QUrl::toPercentEncoding(file, "/")),
                                    t.qpath("工资 表/./../工资 表/二月 工资.xls")}) {
        const IdListPtr again = ParseToIdList(spelling, &r);
        ASSERT_EQ(r, kSOk) << spelling.toStdString();
        EXPECT_EQ(CompareIdLists(again.get(), abs.get()), 0);
    }
    // A missing path gives the system's error.
    EXPECT_EQ(ParseToIdList(t.qpath("工资 表/三月.xls"), &r), nullptr);
    // For a missing path ParseToIdList returns null, and errnoFromHResult recovers the system's
    // ENOENT.
    EXPECT_EQ(errnoFromHResult(r), ENOENT);
    EXPECT_EQ(ParseToIdList(t.qpath("工资 表/二月 工资.xls/x"), &r), nullptr);
    // A path component below a regular file gives ENOTDIR.
    EXPECT_EQ(errnoFromHResult(r), ENOTDIR);
    // A path longer than the system takes is refused, not cut.
    EXPECT_EQ(ParseToIdList(QStringLiteral("/") + QString(5000, QLatin1Char('a')), &r), nullptr);
    // The single 5000-character component is refused with ENAMETOOLONG.
    EXPECT_EQ(errnoFromHResult(r), ENAMETOOLONG);
}

TEST(ShellNamespace, NamesThatAreNotUtf8KeepTheirBytes)
{
    ShellHome t;
    t.mkdir("odd");
    const QByteArray bad("caf\xe9.txt"); // Latin-1 bytes
    t.write("odd/" + bad);
    const ShellFolderPtr folder = bindPath(t.qpath("odd"));
    std::unique_ptr<ShellEnum> e;
    ASSERT_EQ(folder->enumObjects(SHCONTF_NONFOLDERS, e), kSOk);
    IdListPtr item;
    ASSERT_EQ(e->next(item), kSOk);
    // The byte that is not valid UTF-8 shows as U+FFFD in the display name, while the item itself
    // keeps the raw bytes.
    EXPECT_EQ(GetItemDisplayName(folder.get(), item.get(), DisplayNameKind::Normal), QStringLiteral("caf\uFFFD.txt"));
    // ConcatIdLists joins the folder's absolute id list and the relative item into one absolute id
    // list.
    const IdListPtr abs = ConcatIdLists(folder->idList(), item.get());
    // NativePathName gives raw bytes and is compared with t.path's QByteArray, so the Latin-1 byte
    // must survive unchanged.
    EXPECT_EQ(NativePathName(abs.get()), t.path("odd/" + bad));

    // Renamed by its real bytes; a taken name is refused, never replaced.
    t.write("odd/taken.txt", "keep");
    IdListPtr renamed;
    // taken.txt already exists, so the rename fails with EEXIST. The check at the end of the test
    // shows its content is untouched.
    EXPECT_EQ(errnoFromHResult(folder->setNameOf(nullptr, item.get(), QStringLiteral("taken.txt"), 0x20, &renamed)), EEXIST);
    // A new name that contains a slash is refused with a negative HResult.
    EXPECT_EQ(folder->setNameOf(nullptr, item.get(), QStringLiteral("/bad"), 0x20, &renamed) < 0, true);
    // On success, renamed receives the relative item under its new name, which the display name
    // below is read from.
    ASSERT_EQ(folder->setNameOf(nullptr, item.get(), QStringLiteral("café.txt"), 0x20, &renamed), kSOk);
    EXPECT_TRUE(t.exists("odd/café.txt"));
    EXPECT_FALSE(t.exists("odd/" + bad));
    EXPECT_EQ(GetItemDisplayName(folder.get(), renamed.get(), DisplayNameKind::InFolder), QStringLiteral("café.txt"));
    QFile kept(t.qpath("odd/taken.txt"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "keep");
}

TEST(ShellNamespace, CompareOrderAsAChineseUserExpects)
{
    ShellHome t;
    t.mkdir("order");
    for (const char* n : {"文件10.xls", "文件2.xls", "文件1.xls", "阿姨.xls", "波浪.xls", "Zeta.xls", "alpha.xls"})
        t.write(QByteArray("order/") + n);
    t.mkdir("order/子目录");
    // At 5000 bytes big.dat is given a known size, and the size sort expects it to come last.
    t.write("order/big.dat", QByteArray(5000, 'x'));
    // A copy of the current default locale, put back at the end of the test.
    const QLocale saved;
    // The Chinese locale is made the default before the folder is bound and compared.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    const ShellFolderPtr folder = bindPath(t.qpath("order"));
    std::vector<IdListPtr> items;
    std::unique_ptr<ShellEnum> e;
    ASSERT_EQ(folder->enumObjects(SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, e), kSOk);
    IdListPtr item;
    while (e->next(item) == kSOk)
        items.push_back(std::move(item));
    // Sorts items in place by one column using compareIds. compareResultValue takes the signed
    // result out of the HResult, and a negative value puts a before b.
    auto sorted = [&](int column) {
        std::sort(items.begin(), items.end(), [&](const IdListPtr& a, const IdListPtr& b) {
            const HResult r = folder->compareIds(column, a.get(), b.get());
            EXPECT_TRUE(succeeded(r));
            return compareResultValue(r) < 0;
        });
        QStringList out;
        for (const IdListPtr& i : items)
            out << GetItemDisplayName(folder.get(), i.get(), DisplayNameKind::Normal);
        return out;
    };
    // Folders first; Chinese names in pinyin order (a-yi, bo-lang, wen-jian); numbers in
    // numeric order; Latin names without regard to case.
    const QStringList byName = sorted(0);
    // The one folder comes first by name, ahead of every file.
    EXPECT_EQ(byName.first(), QStringLiteral("子目录"));
    // Checks that each name comes before the next in the by-name order. A name that is missing has
    // index -1 and breaks the order.
    auto inOrder = [&](const QStringList& sequence) {
        for (int i = 1; i < sequence.size(); ++i)
            EXPECT_LT(byName.indexOf(sequence[i - 1]), byName.indexOf(sequence[i])) << byName.join(QLatin1Char(' ')).toStdString();
    };
    inOrder({"阿姨.xls", "波浪.xls", "文件1.xls", "文件2.xls", "文件10.xls"});
    inOrder({"alpha.xls", "big.dat", "Zeta.xls"});
    // Column 1 is size.
    EXPECT_EQ(sorted(1).last(), QStringLiteral("big.dat")); // size: the biggest last
    // The folder also comes first when sorting by size.
    EXPECT_EQ(sorted(1).first(), QStringLiteral("子目录"));
    // An item compared with itself gives 0.
    const HResult same = folder->compareIds(0, items[0].get(), items[0].get());
    EXPECT_EQ(compareResultValue(same), 0);
    QLocale::setDefault(saved);
}

TEST(ShellNamespace, DesktopRootAndSpecialFolders)
{
    ShellHome t;
    t.write("home/Desktop/note.txt");
    t.mkdir("home/Desktop/Work");
    const ShellFolderPtr desktop = ShellNamespace::desktopFolder();
    // The desktop lists six fixed entries first: Home, Documents, Recent, Computer, Network and
    // Trash. They are followed by the desktop folder's own contents in the order that folder
    // enumerates them. mid(0, 6) drops the last two names of the literal list.
    EXPECT_EQ(names(*desktop, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS),
              QStringList({"Home", "Documents", "Recent", "Computer", "Network", "Trash", "Work", "note.txt"})
                  .mid(0, 6) + names(*bindPath(t.qpath("home/Desktop")), SHCONTF_FOLDERS | SHCONTF_NONFOLDERS));
    // A null folder and a null item stand for the desktop itself, and PathName(nullptr) is the
    // desktop folder's path.
    EXPECT_EQ(GetItemDisplayName(nullptr, nullptr, DisplayNameKind::InFolder), QStringLiteral("Desktop"));
    EXPECT_EQ(PathName(nullptr), t.qpath("home/Desktop"));

    // An empty path means the special folder has no path in the file system.
    struct Case {
        int csidl;
        const char* name;
        QString path;
    } cases[] = {{CSIDL_DESKTOP, "Desktop", t.qpath("home/Desktop")},
                 {CSIDL_PERSONAL, "Documents", t.qpath("home/Documents")},
                 {CSIDL_RECENT, "Recent", QString()},
                 {CSIDL_DRIVES, "Computer", QString()},
                 {CSIDL_NETWORK, "Network", QString()}};
    for (const Case& c : cases) {
        // Each location must show its name, have its path, map back to the same CSIDL and bind to
        // a folder.
        const IdListPtr loc = SpecialFolderLocation(c.csidl);
        ASSERT_TRUE(loc) << c.csidl;
        EXPECT_EQ(GetAbsoluteDisplayName(loc.get()), QString::fromUtf8(c.name));
        EXPECT_EQ(PathName(loc.get()), c.path);
        EXPECT_EQ(SpecialFolderOf(loc.get()), c.csidl);
        EXPECT_TRUE(BindToFolder(loc.get())) << c.csidl;
    }
    HResult r = kSOk;
    // While the folder is missing, the call returns null and gives a code through r.
    EXPECT_EQ(SpecialFolderLocation(CSIDL_SENDTO, &r), nullptr); // no Send-To folder yet
    t.mkdir("home/SendTo");
    // Once the folder exists, the same call finds it.
    const IdListPtr sendTo = SpecialFolderLocation(CSIDL_SENDTO);
    ASSERT_TRUE(sendTo);
    EXPECT_EQ(PathName(sendTo.get()), t.qpath("home/SendTo"));
    // None of these other ids gives a location.
    for (int other : {1, 2, 16, 20, 35, 49, 50})
        EXPECT_EQ(SpecialFolderLocation(other, &r), nullptr) << other;
    const IdListPtr elsewhere = ParseToIdList(t.qpath("home"));
    // A plain folder that is not special maps to CSIDL_NONE.
    EXPECT_EQ(SpecialFolderOf(elsewhere.get()), CSIDL_NONE);

    // Home on the desktop is the same folder by another road: its children have its paths.
    const IdListPtr home = makeSingleItem(ItemKind::DesktopEntry, ShellNamespace::homeKey());
    // The one-item list names the desktop's Home entry directly, without a path.
    const ShellFolderPtr homeFolder = BindToFolder(home.get());
    IdListPtr docsRel;
    ASSERT_EQ(homeFolder->parseDisplayName(QStringLiteral("Documents"), docsRel), kSOk);
    // The child found through Home has the same path as home/Documents reached by its path.
    EXPECT_EQ(PathName(ConcatIdLists(home.get(), docsRel.get()).get()), t.qpath("home/Documents"));
}

TEST(ShellNamespace, ComputerRecentAndTrash)
{
    ShellHome t;
    t.mkdir("vol");
    t.mkdir("vol/data");
    t.write("vol/data/a.xls");
    // Two made-up mounts, the root and a removable volume over the test folder, take the place of
    // the system's mounts through setSource.
    MountInfo root, vol;
    root.mountPath = "/";
    root.name = QStringLiteral("File System");
    vol.mountPath = t.path("vol");
    vol.name = QStringLiteral("Backup");
    vol.removable = true;
    MountTable::instance().setSource([&] { return std::vector<MountInfo>{root, vol}; });
    const ShellFolderPtr computer = BindToFolder(SpecialFolderLocation(CSIDL_DRIVES).get());
    // Computer lists the volumes by name, in the order the source returned them.
    EXPECT_EQ(names(*computer, SHCONTF_FOLDERS), QStringList({"File System", "Backup"}));
    // A path on a volume parses through that volume.
    const IdListPtr a = ParseToIdList(t.qpath("vol/data/a.xls"));
    ASSERT_TRUE(a);
    // Four items: Computer, the Backup volume, data and a.xls. The deepest mount that holds the
    // path is the one that shows.
    EXPECT_EQ(idListItemCount(a.get()), 4);
    // idListNext skips the Computer item, and a prefix of one keeps only the volume item.
    EXPECT_EQ(GetItemDisplayName(computer.get(), idListPrefix(idListNext(a.get()), 1).get(), DisplayNameKind::Normal),
              QStringLiteral("Backup"));
    EXPECT_EQ(PathName(a.get()), t.qpath("vol/data/a.xls"));
    std::uint32_t m = SFGAO_REMOVABLE | SFGAO_FOLDER;
    const IdListPtr volItem = idListPrefix(idListNext(a.get()), 1);
    const ItemIdList* vi = volItem.get();
    ASSERT_EQ(computer->attributesOf(ItemSpan(&vi, 1), m), kSOk);
    // The removable flag of the mount shows as SFGAO_REMOVABLE, together with SFGAO_FOLDER.
    EXPECT_EQ(m, SFGAO_REMOVABLE | SFGAO_FOLDER);
    // Clears the made-up source set above.
    MountTable::instance().setSource({});

    // Recent documents: the ones that still exist, newest first.
    GBookmarkFile* bookmarks = g_bookmark_file_new();
    for (const char* n : {"vol/data/a.xls", "vol/gone.xls"}) {
        const QByteArray uri = "file://" + QUrl::toPercentEncoding(QString::fromUtf8(t.path(n)), "/");
        // g_bookmark_file_add_application registers the URI for an application name and command
        // line, adding the item when it is not there yet.
        g_bookmark_file_add_application(bookmarks, uri.constData(), "qelvo", "qelvo %u");
    }
    // The file is written where the namespace reads recent items,
    // ShellNamespace::locations().recentFile.
    ASSERT_TRUE(g_bookmark_file_to_file(bookmarks, ShellNamespace::locations().recentFile.constData(), nullptr));
    g_bookmark_file_free(bookmarks);
    const ShellFolderPtr recent = BindToFolder(SpecialFolderLocation(CSIDL_RECENT).get());
    // Only the entry whose file still exists is listed.
    EXPECT_EQ(names(*recent, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS), QStringList({"a.xls"}));
    // With ForParsing the recent item shows its full target path.
    EXPECT_EQ(names(*recent, SHCONTF_NONFOLDERS, nullptr, DisplayNameKind::ForParsing),
              QStringList({t.qpath("vol/data/a.xls")}));

    // The Trash has no path of its own; its items have theirs.
    const IdListPtr trash = makeSingleItem(ItemKind::DesktopEntry, ShellNamespace::trashKey());
    // The Trash entry has an empty path, yet it still binds to a folder.
    EXPECT_EQ(PathName(trash.get()), QString());
    EXPECT_TRUE(BindToFolder(trash.get()));
}

TEST(ShellNamespace, LinksAreFollowed)
{
    ShellHome t;
    makeTree(t);
    TQvShellLinkData link;
    // kResolveWantIdList asks for targetIdList as well as the target path.
    ASSERT_TRUE(ResolveLink(t.path("tree/linkdir"), link, kResolveWantIdList));
    EXPECT_EQ(link.targetPath, t.qpath("tree/dir"));
    // The target is a folder, which shows in targetAttributes.
    EXPECT_TRUE(link.targetAttributes & kFileAttributeDirectory);
    ASSERT_TRUE(link.targetIdList);
    EXPECT_EQ(PathName(link.targetIdList.get()), t.qpath("tree/dir"));

    // A dangling link still resolves, but its target does not exist and there is no id list.
    ASSERT_TRUE(ResolveLink(t.path("tree/dangling"), link, kResolveWantIdList));
    EXPECT_FALSE(link.targetExists);
    EXPECT_FALSE(link.targetIdList);
    EXPECT_FALSE(ResolveLink(t.path("tree/ping"), link)); // a loop has no target
    EXPECT_FALSE(ResolveLink(t.path("tree/book.xlsx"), link)); // no shortcut at all

    // A .desktop link: its target folder, and one whose target is gone.
    t.write("tree/Pay.desktop", "[Desktop Entry]\nType=Link\nName=Pay\nURL=file://" + t.path("tree/dir") + "\n");
    ASSERT_TRUE(ResolveLink(t.qpath("tree/Pay.desktop"), link, kResolveWantIdList));
    EXPECT_EQ(link.targetPath, t.qpath("tree/dir"));
    // The description comes from the Name key.
    EXPECT_EQ(link.description, QStringLiteral("Pay"));
    EXPECT_TRUE(link.targetIdList);
    t.write("tree/Old.desktop", "[Desktop Entry]\nType=Link\nName=Old\nURL=file:///nonexistent/qelvo\n");
    // A link whose target is gone still resolves, with targetExists false.
    ASSERT_TRUE(ResolveLink(t.qpath("tree/Old.desktop"), link, kResolveWantIdList));
    EXPECT_FALSE(link.targetExists);
    t.write("tree/App.desktop", "[Desktop Entry]\nType=Application\nExec=true\nName=App\n");
    // Type=Application is not a link, so it does not resolve.
    EXPECT_FALSE(ResolveLink(t.qpath("tree/App.desktop"), link));
    t.write("tree/Bad.desktop", "\x01\x02 not a key file [");
    // Bytes that do not parse as a key file do not resolve.
    EXPECT_FALSE(ResolveLink(t.qpath("tree/Bad.desktop"), link));
}

TEST(ShellNamespace, DetailsAndIcons)
{
    ShellHome t;
    makeTree(t);
    const ShellFolderPtr folder = bindPath(t.qpath("tree"));
    const auto details = GetDetailsProvider(folder);
    ASSERT_TRUE(details);
    // Four columns shown by default; the hidden fifth stops the listing.
    EXPECT_EQ(DetailsColumnCount(*details), 4);
    ShellDetail d;
    // A null item asks for the column header. Column 1 is Size, and it is right-aligned.
    ASSERT_EQ(details->getDetailsOf(nullptr, 1, d), kSOk);
    EXPECT_EQ(d.str.wide, QStringLiteral("Size"));
    EXPECT_EQ(d.fmt, ShellDetail::Right);
    IdListPtr rel;
    ASSERT_EQ(folder->parseDisplayName(QStringLiteral("book.xlsx"), rel), kSOk);
    ASSERT_EQ(details->getDetailsOf(rel.get(), 1, d), kSOk);
    // For an item, column 1 gives the file size as text with a unit.
    EXPECT_EQ(d.str.wide, QStringLiteral("1 KB"));
    ASSERT_EQ(details->getDetailsOf(rel.get(), 2, d), kSOk);
    // Column 2 also gives text for the file.
    EXPECT_FALSE(d.str.wide.isEmpty());

    // One icon list: same name, same index; folders and workbooks differ; open folders too.
    const IdListPtr dir = ParseToIdList(t.qpath("tree/dir"));
    const IdListPtr book = ParseToIdList(t.qpath("tree/book.xlsx"));
    // The small and normal sizes share one index for the same item. An open folder and a workbook
    // each get a different index.
    const int closed = SystemIconIndex(dir.get(), IconSize::Small, false);
    EXPECT_EQ(SystemIconIndex(dir.get(), IconSize::Normal, false), closed);
    EXPECT_NE(SystemIconIndex(dir.get(), IconSize::Small, true), closed);
    EXPECT_NE(SystemIconIndex(book.get(), IconSize::Small, false), closed);
    // The null id list is the desktop, and its icon is named "user-desktop".
    EXPECT_EQ(SystemImageList::instance().nameAt(SystemIconIndex(nullptr, IconSize::Small, false)),
              QStringLiteral("user-desktop"));
    // The index found above has a small pixmap in the list.
    EXPECT_FALSE(SystemImageList::instance().pixmap(closed, SystemImageList::Small).isNull());
}

TEST(MountTable, SystemTableShowsTheRootFirst)
{
    const auto& mounts = MountTable::instance().mounts();
    ASSERT_FALSE(mounts.empty());
    // The system's table lists the root mount first.
    EXPECT_EQ(mounts.front().mountPath, "/");
    for (const MountInfo& m : mounts) {
        // Mounts under /proc and /sys are left out of the table.
        EXPECT_FALSE(m.mountPath.startsWith("/proc")) << m.mountPath.constData();
        EXPECT_FALSE(m.mountPath.startsWith("/sys")) << m.mountPath.constData();
    }
    // volumeOf finds the mount that holds a given path, here one for /usr/bin.
    EXPECT_EQ(MountTable::instance().volumeOf("/usr/bin").mountPath.isEmpty(), false);
}
