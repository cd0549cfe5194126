// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "tests/support/servicescope.h"
#include "platform/desktoplauncher.h"
#include "platform/fileclipboard.h"
#include "platform/filecontextmenu.h"
#include "platform/filedroptarget.h"
#include "platform/propertiesservice.h"
#include "platform/propertieswindow.h"
#include "platform/shellnamespace.h"
#include "shell/shellidlist.h"
#include "shell/shellverbs.h"
#include "tests/support/shelltree.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <gtest/gtest.h>

using namespace platform;
using namespace shell;
using shelltest::MessageBoxAnswers;
using shelltest::ShellHome;

namespace {

// Reads the whole file, or gives the marker "<missing>" when it cannot be opened, so a missing
// file fails the comparison with its own text instead of looking like an empty file.
QByteArray readAll(const QByteArray& path)
{
    QFile f(QFile::decodeName(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The folder of a path and the relative id lists of some of its items.
struct Items {
    // Bound from the absolute id list of the directory given to the constructor; every name is
    // parsed relative to it.
    ShellFolderPtr folder;
    // Keeps the relative id lists alive; `items` points at them, so any span taken from this
    // object is valid only while the object lives and holds its lists.
    std::vector<IdListPtr> owned;
    // Each pointer is taken from `rel` before `rel` is moved into `owned`, in the same order as
    // the names.
    std::vector<const ItemIdList*> items;
    // Uses EXPECT rather than ASSERT so one bad name still leaves the other items usable; a failed
    // parse pushes whatever `rel` holds.
    Items(const QString& dir, std::initializer_list<const char*> names)
    {
        folder = BindToFolder(ParseToIdList(dir).get());
        EXPECT_TRUE(folder) << dir.toStdString();
        for (const char* n : names) {
            IdListPtr rel;
            EXPECT_EQ(folder->parseDisplayName(QString::fromUtf8(n), rel), kSOk) << n;
            items.push_back(rel.get());
            owned.push_back(std::move(rel));
        }
    }
    ItemSpan span() const { return ItemSpan(items.data(), items.size()); }
};

// Runs a verb by its name on the items of `on`, through their folder; the test reads the HResult
// to see whether the verb ran, ran partly, or was refused.
HResult verb(const Items& on, const char* name) { return InvokeVerbByName(*on.folder, on.span(), name); }

} // namespace

TEST(FileVerbs, MenuOffersTheVerbsByName)
{
    ShellHome t;
    t.mkdir("d");
    t.write("d/a.xls");
    Items file(t.qpath("d"), {"a.xls"});
    std::shared_ptr<ShellContextMenu> menu;
    // A null first argument: the menu is asked for with no owner window.
    ASSERT_EQ(file.folder->contextMenuOf(nullptr, file.span(), menu), kSOk);
    QMenu scratch;
    // Command ids are handed out from 1000 up to 0x7FFF, and CMF_CANRENAME asks for the rename
    // entry, which is then expected in the list below.
    ASSERT_TRUE(succeeded(menu->queryContextMenu(scratch, 1000, 0x7FFF, CMF_EXPLORE | CMF_CANRENAME)));
    QStringList verbs;
    for (QAction* a : scratch.actions()) {
        if (a->isSeparator())
            continue;
        QString v;
        // getCommandString takes the offset from the first id, not the id, so 1000 is subtracted:
        // the open action carries 1000 and is offset 0.
        ASSERT_EQ(menu->getCommandString(a->data().toInt() - 1000, GCS_VERBA, v), kSOk);
        verbs << v;
    }
    EXPECT_EQ(verbs, QStringList({"open", "cut", "copy", "delete", "rename", "properties"}));
    EXPECT_EQ(scratch.defaultAction()->data().toInt(), 1000);
    // Rename must carry id 1018, offset 18, as the third action from the end of the menu, counting
    // separators.
    EXPECT_EQ(scratch.actions().at(scratch.actions().size() - 3)->data().toInt(), 1018); // rename: the id the controls edit on
    // The name is matched without regard to case: "DELETE" finds the delete verb at its fixed
    // offset.
    EXPECT_EQ(FindVerbOffset(*menu, "DELETE"), int(kVerbDelete));
    EXPECT_EQ(FindVerbOffset(*menu, "rename"), -1); // only in a menu built to rename
    EXPECT_EQ(FindVerbOffset(*menu, "paste"), -1);  // a file takes no paste

    // A verb the menu lacks runs nothing.
    EXPECT_EQ(verb(file, "print"), kEInvalidArg);

    // Open goes to the desktop's default application, properties to their window.
    QList<QByteArray> opened;
    {
        // For this block, the handler records the path in place of the real launcher and reports a
        // successful launch; ServiceScope puts the previous handler back when the block ends.
        const ServiceScope launcher{DesktopLauncher::setHandler, [&](const QByteArray& p) {
                                        opened << p;
                                        return true;
                                    }};
        EXPECT_EQ(verb(file, "open"), kSOk);
    }
    // One launch, with the item's full path as bytes.
    EXPECT_EQ(opened, QList<QByteArray>({t.path("d/a.xls")}));
    QByteArray shown;
    {
        // Same swap for the properties window; the handler only records the path it was asked to
        // show.
        const ServiceScope properties{PropertiesService::setHandler, [&](QWidget*, const QByteArray& p) { shown = p; }};
        EXPECT_EQ(verb(file, "properties"), kSOk);
    }
    EXPECT_EQ(shown, t.path("d/a.xls"));
}

TEST(FileVerbs, CopyAndPasteThroughTheDesktopClipboard)
{
    ShellHome t;
    t.mkdir("src");
    t.mkdir("dst");
    t.write("src/工资.xls", "pay");
    t.mkdir("src/sub");
    t.write("src/sub/deep.txt", "deep");
    Items src(t.qpath("src"), {"工资.xls", "sub"});
    ASSERT_EQ(verb(src, "copy"), kSOk);

    // What other file managers read.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    // The GNOME format is one line naming the operation ("copy") followed by one file URI per
    // line.
    const QByteArray gnome = data->data(QStringLiteral("x-special/gnome-copied-files"));
    EXPECT_TRUE(gnome.startsWith("copy\nfile://"));
    // The Chinese name must appear in its percent-escaped URI form, not as raw bytes.
    EXPECT_TRUE(gnome.contains("%E5%B7%A5%E8%B5%84.xls"));
    // Two items copied give two CRLF-terminated lines in the URI list.
    EXPECT_EQ(data->data(QStringLiteral("text/uri-list")).count("\r\n"), 2);

    // Pasting onto the folder item "dst", seen from its parent, puts the clipboard's files inside
    // it.
    Items dst(t.qpath(""), {"dst"});
    {
        // Records every box raised while it lives; with no conflict at the destination, none may
        // be asked.
        MessageBoxAnswers boxes;
        ASSERT_EQ(verb(dst, "paste"), kSOk);
        EXPECT_TRUE(boxes.requests.empty());
    }
    EXPECT_EQ(readAll(t.path("dst/工资.xls")), "pay");
    EXPECT_EQ(readAll(t.path("dst/sub/deep.txt")), "deep");
    // Copying leaves the source in place.
    EXPECT_EQ(readAll(t.path("src/工资.xls")), "pay");

    // Pasting again asks before replacing: No keeps the file.
    t.write("dst/工资.xls", "mine");
    Items one(t.qpath("src"), {"工资.xls"});
    ASSERT_EQ(verb(one, "copy"), kSOk);
    // The queued answer No goes to the one replace prompt; because the file was kept, the paste
    // reports kSFalse rather than kSOk.
    MessageBoxAnswers boxes({QMessageBox::No});
    EXPECT_EQ(verb(dst, "paste"), kSFalse);
    ASSERT_EQ(boxes.requests.size(), 1u);
    // The prompt names the destination file by its full path.
    EXPECT_EQ(boxes.requests[0].text, QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(t.qpath("dst/工资.xls")));
    EXPECT_EQ(readAll(t.path("dst/工资.xls")), "mine");
}

TEST(FileVerbs, PasteReplacesOnlyWhenTheUserSaysSo)
{
    ShellHome t;
    t.mkdir("src");
    t.mkdir("dst");
    t.write("src/a.txt", "new");
    t.write("dst/a.txt", "old");
    Items a(t.qpath("src"), {"a.txt"});
    Items dst(t.qpath(""), {"dst"});
    ASSERT_EQ(verb(a, "copy"), kSOk);
    {
        // Cancel works like No here: kSFalse, and the old content stays.
        MessageBoxAnswers boxes({QMessageBox::Cancel});
        EXPECT_EQ(verb(dst, "paste"), kSFalse);
        EXPECT_EQ(readAll(t.path("dst/a.txt")), "old");
    }
    {
        // Yes overwrites the file and the paste reports kSOk.
        MessageBoxAnswers boxes({QMessageBox::Yes});
        EXPECT_EQ(verb(dst, "paste"), kSOk);
        EXPECT_EQ(readAll(t.path("dst/a.txt")), "new");
    }
    // Copying into its own folder makes a copy beside it, never writing over itself.
    Items here(t.qpath(""), {"src"});
    MessageBoxAnswers none;
    // The clipboard still holds src/a.txt, so pasting into src meets the file itself; instead of
    // asking, it writes "a (copy).txt" next to it, with the suffix placed before the extension.
    EXPECT_EQ(verb(here, "paste"), kSOk);
    EXPECT_EQ(readAll(t.path("src/a (copy).txt")), "new");
    EXPECT_EQ(readAll(t.path("src/a.txt")), "new");
    EXPECT_TRUE(none.requests.empty());
}

TEST(FileVerbs, CutAndPasteMoves)
{
    ShellHome t;
    t.mkdir("src");
    t.mkdir("dst");
    t.write("src/m.txt", "move me");
    Items m(t.qpath("src"), {"m.txt"});
    ASSERT_EQ(verb(m, "cut"), kSOk);
    // A cut is marked by "cut" as the first line of the GNOME format.
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("x-special/gnome-copied-files")).startsWith("cut\n"));
    Items dst(t.qpath(""), {"dst"});
    MessageBoxAnswers boxes;
    ASSERT_EQ(verb(dst, "paste"), kSOk);
    EXPECT_EQ(readAll(t.path("dst/m.txt")), "move me");
    EXPECT_FALSE(t.exists("src/m.txt"));
    // Cut files are pasted once.
    QList<QByteArray> left;
    bool cut = false;
    // get returns false on an empty clipboard: a paste after a cut clears it, so the same files
    // cannot be moved twice.
    EXPECT_FALSE(FileClipboard::get(left, cut));
}

TEST(FileVerbs, DeleteGoesToTheTrash)
{
    ShellHome t;
    t.mkdir("d");
    t.write("d/old.xls", "keep me");
    t.mkdir("d/folder");
    Items items(t.qpath("d"), {"old.xls", "folder"});
    MessageBoxAnswers boxes;
    ASSERT_EQ(verb(items, "delete"), kSOk);
    EXPECT_TRUE(boxes.requests.empty());
    EXPECT_FALSE(t.exists("d/old.xls"));
    EXPECT_FALSE(t.exists("d/folder"));
    // The .trashinfo record lives in the "info" folder beside the trash's "files" folder, as the
    // freedesktop trash layout has it.
    const QByteArray trash = ShellNamespace::locations().trashFiles;
    EXPECT_EQ(readAll(trash + "/old.xls"), "keep me");
    EXPECT_TRUE(QFileInfo(QFile::decodeName(trash + "/../info/old.xls.trashinfo")).exists());

    // The Trash shows it.
    const IdListPtr trashId = makeSingleItem(ItemKind::DesktopEntry, ShellNamespace::trashKey());
    const ShellFolderPtr trashFolder = BindToFolder(trashId.get());
    std::unique_ptr<ShellEnum> e;
    ASSERT_EQ(trashFolder->enumObjects(SHCONTF_NONFOLDERS, e), kSOk);
    QStringList shown;
    IdListPtr item;
    while (e->next(item) == kSOk)
        shown << GetItemDisplayName(trashFolder.get(), item.get(), DisplayNameKind::Normal);
    EXPECT_TRUE(shown.contains(QStringLiteral("old.xls")));

    // A file that cannot go to the Trash stays and the user is told.
    Items gone(t.qpath("d"), {});
    // An id for a file that exists nowhere on disk, so the move to the Trash must fail.
    IdListPtr ghost = makeSingleItem(ItemKind::FsFile, "ghost");
    const ItemIdList* g = ghost.get();
    EXPECT_EQ(InvokeVerbByName(*gone.folder, ItemSpan(&g, 1), "delete"), kEFail);
    // The same recorder is still alive, so this single box is the failure notice and not a
    // confirmation.
    EXPECT_EQ(boxes.requests.size(), 1u);
}

TEST(FileVerbs, DropTargetMovesWithinAVolume)
{
    ShellHome t;
    t.mkdir("src");
    t.mkdir("dst");
    t.write("src/f.txt", "f");
    // The drop target stands for the destination folder.
    FileDropTarget target(t.path("dst"));
    std::unique_ptr<QMimeData> data(FileClipboard::makeMimeData({t.path("src/f.txt")}, false));
    std::uint32_t effect = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
    ASSERT_EQ(target.dragEnter(*data, 0, effect), kSOk);
    // Within one volume, the target picks move from the three offered effects.
    EXPECT_EQ(effect, DROPEFFECT_MOVE);
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    // Holding Control turns the move into a copy.
    ASSERT_EQ(target.dragOver(MK_CONTROL, effect), kSOk);
    EXPECT_EQ(effect, DROPEFFECT_COPY);
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    ASSERT_EQ(target.drop(*data, MK_CONTROL, effect), kSOk);
    EXPECT_TRUE(t.exists("dst/f.txt"));
    // The drop copied, so the source file is still in place.
    EXPECT_TRUE(t.exists("src/f.txt"));

    // A folder dropped into itself is refused.
    FileDropTarget inside(t.path("src"));
    std::unique_ptr<QMimeData> self(FileClipboard::makeMimeData({t.path("src")}, false));
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    // The return value is not checked; only the effect, cut to DROPEFFECT_NONE, counts.
    inside.dragEnter(*self, 0, effect);
    EXPECT_EQ(effect, DROPEFFECT_NONE);
}

TEST(FileVerbs, PropertiesWindowFields)
{
    ShellHome t;
    t.mkdir("d");
    t.write("d/工资.xlsx", QByteArray(2048, 'x'));
    // Mode 0640 is rw-r-----, which the permissions field must spell out in words.
    chmod(t.path("d/工资.xlsx").constData(), 0640);
    PropertiesWindow w(t.path("d/工资.xlsx"));
    EXPECT_EQ(w.fieldText(QStringLiteral("name")), QStringLiteral("工资.xlsx"));
    EXPECT_EQ(w.fieldText(QStringLiteral("location")), t.qpath("d"));
    // The size is shown with a thousands separator: 2048 reads as "2,048 bytes".
    EXPECT_TRUE(w.fieldText(QStringLiteral("size")).contains(QStringLiteral("2,048 bytes")));
    EXPECT_FALSE(w.fieldText(QStringLiteral("type")).isEmpty());
    EXPECT_FALSE(w.fieldText(QStringLiteral("modified")).isEmpty());
    EXPECT_EQ(w.fieldText(QStringLiteral("permissions")), QStringLiteral("Owner: read/write; Group: read; Others: none"));
}
