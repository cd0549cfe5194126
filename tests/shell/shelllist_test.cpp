// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "shell/qvshelllist.h"
#include "shell/qvdevicechangehandler.h"
#include "shell/qvshelllistdata.h"
#include "shell/shellidlistarray.h"
#include "tests/support/dragdrop.h"
#include "tests/support/shelltree.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QMimeData>
#include <QUrl>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using shelltest::MessageBoxAnswers;
using shelltest::ShellHome;

namespace {

// Collects every item's caption in view order, so one assertion can check both which items are
// listed and the order they are in.
QStringList captions(const TQvShellList& list)
{
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out.append(list.item(i)->caption());
    return out;
}

// Finds an item by exact caption, scanning from the top and returning the first match. Returns
// null when nothing matches, which lets tests assert that an item is absent.
TQvListItem* findItem(const TQvShellList& list, const QString& caption)
{
    for (int i = 0; i < list.count(); ++i)
        if (list.item(i)->caption() == caption)
            return list.item(i);
    return nullptr;
}

// Sends the key click to the list's inner item view, not to the list itself. All keyboard
// behaviour in these tests goes through that view. Modifiers default to none.
void pressKey(TQvShellList& list, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::keyClick(list.itemView(), key, mods);
}

} // namespace

// splitMasks cuts the filter at each semicolon and drops empty pieces, so ";;" still yields
// exactly two masks. It keeps the spaces inside a piece, so " a " stays as it is. An empty filter
// yields no masks.
TEST(ShellList, MasksAreCutAtSemicolonsWithEmptyPiecesDropped)
{
    const struct {
        QString filter;
        QStringList masks;
    } cases[] = {
        {QString(), {}},
        {QStringLiteral("*"), {QStringLiteral("*")}},
        {QStringLiteral("*.xls;;*.xlsx"), {QStringLiteral("*.xls"), QStringLiteral("*.xlsx")}},
        {QStringLiteral(" a ;b"), {QStringLiteral(" a "), QStringLiteral("b")}},
    };
    // The filter text is streamed on failure so the failing row can be identified.
    for (const auto& c : cases)
        EXPECT_EQ(TQvCustomShellList::splitMasks(c.filter), c.masks) << c.filter.toStdString();

    // The wildcardMatch rows show four rules. Case is ignored ("*.xls" matches "PAY.XLS"). The
    // whole name must match ("*.xls" rejects "pay.xlsx", and "a*b*c" rejects "aXXbY"). "?" takes
    // exactly one character, so "p?y.*" rejects "py.txt". "*" also matches an empty name.
    const struct {
        const char* mask;
        const char* name;
        bool match;
    } wild[] = {
        {"*.xls", "PAY.XLS", true}, {"*.xls", "pay.xlsx", false}, {"p?y.*", "pay.txt", true},
        {"p?y.*", "py.txt", false}, {"*", "", true},              {"a*b*c", "aXXbYc", true},
        {"a*b*c", "aXXbY", false},
    };
    // Both mask and name are printed on failure, since the same mask appears in several rows.
    for (const auto& w : wild)
        EXPECT_EQ(TQvCustomShellList::wildcardMatch(QString::fromLatin1(w.mask), QString::fromLatin1(w.name)), w.match)
            << w.mask << " " << w.name;
}

TEST(ShellList, FileFilterHidesFilesButNeverFolders)
{
    ShellHome t;
    t.mkdir("w");
    // The folder's name would match "*.xls*"-style masks, so its presence in every row below shows
    // that folders are not filtered by name.
    t.mkdir("w/sub.xls.d");
    t.write("w/a.xls");
    t.write("w/B.XLSX");
    t.write("w/notes.txt");
    t.write("w/noext");
    TQvShellList list;
    list.Folder().SetPathName(t.qpath("w"));

    const QStringList all = {"B.XLSX", "a.xls", "noext", "notes.txt", "sub.xls.d"};
    // The rows run in order on one list, each replacing the previous filter. sub.xls.d appears in
    // every row, even under "*.csv", which matches no name. "*.*" still shows "noext", so the dot
    // in the mask need not occur in the name. "NOTES.TXT" picks out notes.txt regardless of case.
    const struct {
        QString filter;
        QStringList shown;
    } cases[] = {
        {QString(), all},
        {QStringLiteral("*"), all},
        {QStringLiteral("*.*"), all},
        {QStringLiteral("*.xls;;*.xlsx"), {"B.XLSX", "a.xls", "sub.xls.d"}},
        {QStringLiteral("*.csv"), {"sub.xls.d"}},
        {QStringLiteral("NOTES.TXT"), {"notes.txt", "sub.xls.d"}},
    };
    for (const auto& c : cases) {
        // The captions are read straight after SetFileFilter, so the filter takes effect with no
        // separate fill call.
        list.SetFileFilter(c.filter);
        QStringList shown = captions(list);
        // Sorting drops the list's own ordering from the comparison. QStringList::sort is
        // case-sensitive, which is why "B.XLSX" sorts before the lowercase names in the expected
        // lists.
        shown.sort();
        EXPECT_EQ(shown, c.shown) << c.filter.toStdString();
    }
}

TEST(ShellList, ItemsCarryDataOverlayAndCutState)
{
    ShellHome t;
    t.mkdir("w");
    t.mkdir("w/dir");
    t.write("w/.hidden");
    t.write("w/file.txt", QByteArray(2049, 'x'));
    // A relative link inside w that points at file.txt. It is listed under its own name, "link".
    t.link("file.txt", "w/link");
    TQvShellList list;
    list.Folder().SetPathName(t.qpath("w"));
    // The four entries are dir, .hidden, file.txt and link, so the default options already show
    // hidden entries.
    ASSERT_EQ(list.count(), 4);
    // The default option mask is pinned as a raw value, so any change to the default flags fails
    // here.
    EXPECT_EQ(list.Options(), 0x3E9B);

    TQvListItem* hidden = findItem(list, ".hidden");
    ASSERT_TRUE(hidden);
    // A hidden entry is listed with its cut flag set, while the ordinary file checked below has it
    // cleared.
    EXPECT_TRUE(hidden->cut());
    TQvListItem* link = findItem(list, "link");
    ASSERT_TRUE(link);
    // Entries that are symbolic links carry overlay index 1.
    EXPECT_EQ(link->overlayIndex(), 1);
    TQvListItem* file = findItem(list, "file.txt");
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->cut());
    // shellData returns the data object attached to a list item. Its PathName is the shown folder
    // joined with the item's file name.
    TQvShellListData* data = TQvCustomShellList::shellData(file);
    ASSERT_TRUE(data);
    EXPECT_FALSE(data->IsFolder());
    EXPECT_TRUE(data->CanRename());
    EXPECT_EQ(data->PathName(), t.qpath("w/file.txt"));
    EXPECT_EQ(data->FileName(), QStringLiteral("file.txt"));
    EXPECT_TRUE(TQvCustomShellList::shellData(findItem(list, "dir"))->IsFolder());

    // Without sloShowHidden the hidden file goes at the refresh the option runs.
    list.SetOptions(list.Options() & ~sloShowHidden);
    EXPECT_FALSE(findItem(list, ".hidden"));
    EXPECT_EQ(list.count(), 3);
}

TEST(ShellList, ReportTextsFormatSizeAndDate)
{
    const struct {
        qint64 bytes;
        QString text;
    } sizes[] = {{0, "0KB"}, {1, "1KB"}, {1024, "1KB"}, {1025, "2KB"}, {1024 * 1024 * 5 + 1, "5" + QLocale().groupSeparator() + "121KB"}};
    // Sizes are rounded up to whole kilobytes. For example, 1025 bytes gives "2KB", and
    // 5·1024·1024+1 = 5242881 bytes divides to 5120.001 and rounds up to 5121. The number is
    // printed with the current locale's group separator. Zero stays "0KB".
    for (const auto& s : sizes)
        EXPECT_EQ(TQvShellListData::formatSize(s.bytes), s.text) << s.bytes;

    // The expected text is built from the same QLocale: short date, one space, short time. The
    // assertion therefore holds under any locale.
    const QDateTime when(QDate(2024, 3, 7), QTime(14, 5));
    EXPECT_EQ(TQvShellListData::formatModified(when),
              QLocale().toString(when.date(), QLocale::ShortFormat) + ' ' + QLocale().toString(when.time(), QLocale::ShortFormat));
}

TEST(ShellList, HeaderClicksTurnTheSortOrder)
{
    ShellHome t;
    t.mkdir("w");
    // The sizes are chosen so that size order (a 10, c 3000, b 5000) differs from name order,
    // which lets the size sort be told apart below.
    t.write("w/b.txt", QByteArray(5000, 'x'));
    t.write("w/a.txt", QByteArray(10, 'x'));
    t.write("w/c.txt", QByteArray(3000, 'x'));
    t.mkdir("w/z");
    TQvShellList list;
    list.setViewStyle(TQvCustomListView::vsReport);
    list.Folder().SetPathName(t.qpath("w"));
    ASSERT_EQ(list.columnCount(), 4);
    // SortColumn is 1-based and signed. Here 1 means the first column ascending; the rows below
    // show that negative values mean descending.
    EXPECT_EQ(list.SortColumn(), 1);
    // Folders before files, then by name.
    EXPECT_EQ(captions(list), (QStringList{"z", "a.txt", "b.txt", "c.txt"}));

    // Each click acts on the result of the one before. Clicking column 0 while it is sorted
    // ascending gives -1 and reverses everything, so the folder z goes last. A second click
    // restores 1. Clicking column 1 sorts by size as 2, keeping the folder first. Clicking it
    // again gives -2, with the folder last.
    const struct {
        int clicked;
        int sortColumn;
        QStringList order;
    } clicks[] = {
        {0, -1, {"c.txt", "b.txt", "a.txt", "z"}},
        {0, 1, {"z", "a.txt", "b.txt", "c.txt"}},
        {1, 2, {"z", "a.txt", "c.txt", "b.txt"}},
        {1, -2, {"b.txt", "c.txt", "a.txt", "z"}},
    };
    for (const auto& c : clicks) {
        // sectionClicked is emitted directly, so no mouse events or visible widget are needed.
        list.header()->sectionClicked(c.clicked);
        EXPECT_EQ(list.SortColumn(), c.sortColumn) << c.clicked;
        EXPECT_EQ(captions(list), c.order) << c.clicked;
    }
    // An owner that sets the sort column in its own column handler keeps its choice.
    QObject::connect(&list, &TQvCustomListView::columnClick, &list, [&list](int) { list.SetSortColumn(3); });
    // The columnClick handler runs during the click, and its SetSortColumn(3) is what remains
    // afterwards. The list does not overwrite a sort column set from inside the signal.
    list.header()->sectionClicked(0);
    EXPECT_EQ(list.SortColumn(), 3);
}

TEST(ShellList, BackspaceGoesUpAndEnterOpens)
{
    ShellHome t;
    t.mkdir("w");
    t.mkdir("w/inner");
    t.mkdir("w/target");
    t.write("w/target/inside");
    t.write("w/file.txt");
    t.link(t.path("w/target"), "w/to-dir");
    t.link(t.path("w/file.txt"), "w/to-file");
    TQvShellList list;
    int opened = 0;
    // The owner's open callback counts its calls and sets handled. The tests below use the count
    // to tell "entered by the list" from "handed to the owner".
    list.setOnDblClickOpen([&opened](bool& handled) {
        ++opened;
        handled = true;
    });

    // The desktop has nowhere to go up to.
    list.FillList();
    // With no folder set, FillList shows the root whose id list is empty. Its item count is kept
    // to prove that Backspace leaves the listing unchanged.
    const int desktopItems = list.count();
    pressKey(list, Qt::Key_Backspace);
    EXPECT_EQ(list.Folder().IdList(), list.Folder().IdList());
    // After Backspace the id list is still empty, so the list stayed at the root instead of
    // failing or moving.
    EXPECT_TRUE(platform::idListIsEmpty(list.Folder().IdList()));
    EXPECT_EQ(list.count(), desktopItems);

    list.Folder().SetPathName(t.qpath("w/inner"));
    pressKey(list, Qt::Key_Backspace);
    EXPECT_EQ(list.Folder().PathName(), t.qpath("w"));

    // A link to a folder is entered; a link to a file is the owner's to open.
    findItem(list, "to-dir")->setSelected(true);
    pressKey(list, Qt::Key_Return);
    // Entering the folder link lists the target's contents ("inside") and never calls the owner's
    // callback.
    EXPECT_EQ(captions(list), QStringList{"inside"});
    EXPECT_EQ(opened, 0);

    list.Folder().SetPathName(t.qpath("w"));
    findItem(list, "to-file")->setSelected(true);
    pressKey(list, Qt::Key_Return);
    // Enter on the file link goes to the callback, and the shown folder stays w.
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(list.Folder().PathName(), t.qpath("w"));

    // A folder item is entered; with sloDontChangeFolder nothing moves.
    list.clearSelection();
    list.SetOptions(list.Options() | sloDontChangeFolder);
    findItem(list, "inner")->setSelected(true);
    list.OpenSelection();
    EXPECT_EQ(list.Folder().PathName(), t.qpath("w"));
    list.GoUp();
    EXPECT_EQ(list.Folder().PathName(), t.qpath("w"));
    list.SetOptions(list.Options() & ~sloDontChangeFolder);
    // Once sloDontChangeFolder is cleared, the same selection opens into inner. The callback count
    // stays at 1, because folder items are entered by the list itself.
    list.OpenSelection();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(list.Folder().PathName(), t.qpath("w/inner"));
}

TEST(ShellList, RefreshAddsAndRemovesWithoutRefilling)
{
    ShellHome t;
    t.mkdir("w");
    t.write("w/keep");
    t.write("w/gone");
    TQvShellList list;
    // Dynamic refresh is off, so only the explicit RefreshList calls update the list, not a
    // watcher reacting to the unlink and write below.
    list.SetOptions(list.Options() & ~sloDynamicRefresh);
    list.Folder().SetPathName(t.qpath("w"));
    TQvListItem* kept = findItem(list, "keep");
    ASSERT_TRUE(kept);
    ASSERT_EQ(::unlink(t.path("w/gone").constData()), 0);
    t.write("w/new");
    list.RefreshList();
    // The very same item pointer survives, so RefreshList updates the existing items in place
    // rather than rebuilding them.
    EXPECT_EQ(findItem(list, "keep"), kept);
    EXPECT_FALSE(findItem(list, "gone"));
    EXPECT_TRUE(findItem(list, "new"));
    // One removal ("gone") plus one addition ("new") makes 2 touched items.
    EXPECT_EQ(list.lastRefreshTouched(), 2);
    // A refresh with nothing changed touches nothing.
    list.RefreshList();
    // The second refresh finds nothing to change, so 0 items are touched and the two entries
    // remain.
    EXPECT_EQ(list.lastRefreshTouched(), 0);
    EXPECT_EQ(list.count(), 2);
}

TEST(ShellList, NewFolderIgnoresItsOwnChangeAndStartsRename)
{
    ShellHome t;
    // Collects any message box requests. The test ends by checking that none were raised.
    MessageBoxAnswers boxes;
    t.mkdir("w");
    t.mkdir("w/New Folder");
    // With "New Folder" and "(2)" through "(49)" already taken, 49 folders exist, so the next free
    // name the list can pick is "New Folder (50)".
    for (int n = 2; n <= 49; ++n)
        t.mkdir("w/New Folder (" + QByteArray::number(n) + ")");
    TQvShellList list;
    list.resize(400, 300);
    list.show();
    list.Folder().SetPathName(t.qpath("w"));
    ASSERT_EQ(list.count(), 49);

    // The new item is in the list as soon as CreateNewFolder returns. The rename editor may open
    // later, hence the polling wait below.
    ASSERT_TRUE(list.CreateNewFolder(true));
    EXPECT_TRUE(findItem(list, "New Folder (50)"));
    EXPECT_EQ(list.count(), 50);
    QTRY_VERIFY_WITH_TIMEOUT(list.isEditing(), 2000);
    EXPECT_EQ(list.editingItem()->caption(), QStringLiteral("New Folder (50)"));
    list.endEdit(true);

    // The watcher's report of our own folder is swallowed; a foreign change refreshes after
    // its delay.
    QTest::qWait(300); // let the watcher deliver the new folder's notification, if any
    // The 300 ms pause gives the watcher time to report the list's own new folder. No refresh
    // being pending afterwards shows that this report was ignored.
    EXPECT_FALSE(list.refreshPending());
    t.write("w/foreign");
    // An outside change first shows up as a pending refresh. The new item appears only after the
    // refresh delay, bringing the count to 51.
    QTRY_VERIFY_WITH_TIMEOUT(list.refreshPending(), 3000);
    QTRY_VERIFY_WITH_TIMEOUT(findItem(list, "foreign") != nullptr, 5000);
    EXPECT_EQ(list.count(), 51);
    EXPECT_TRUE(boxes.requests.empty());
}

TEST(ShellList, RenameRefusalsKeepTheOldName)
{
    ShellHome t;
    MessageBoxAnswers boxes;
    t.mkdir("w");
    t.write("w/one");
    t.write("w/two");
    TQvShellList list;
    list.SetOptions(list.Options() & ~sloDynamicRefresh);
    list.resize(400, 300);
    list.show();
    list.Folder().SetPathName(t.qpath("w"));

    const struct {
        QString text;
        bool renamed;
    } cases[] = {{QString(), false}, {"a/b", false}, {"two", false}, {"  three  ", true}};
    for (const auto& c : cases) {
        TQvListItem* item = findItem(list, "one");
        ASSERT_TRUE(item);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the last edit's box
        ASSERT_TRUE(list.editItem(item));
        // The inline editor is a QLineEdit child of the item view, found once editItem has opened
        // it.
        QLineEdit* editor = list.itemView()->findChild<QLineEdit*>();
        ASSERT_TRUE(editor);
        editor->setText(c.text);
        list.endEdit();
        EXPECT_EQ(t.exists("w/three"), c.renamed) << c.text.toStdString();
        EXPECT_EQ(item->caption(), c.renamed ? QStringLiteral("three") : QStringLiteral("one"));
    }
    // The three refused names raise three boxes, possibly asynchronously. The last one, from the
    // collision with "two", shows the system text for EEXIST.
    QTRY_COMPARE_WITH_TIMEOUT(int(boxes.requests.size()), 3, 2000);
    EXPECT_EQ(boxes.requests[2].text, platform::resultText(platform::hresultFromErrno(EEXIST)));
    // The refused rename to "two" left the existing file in place.
    EXPECT_TRUE(t.exists("w/two"));
}

TEST(ShellList, ShortcutKeysRunTheShellVerbs)
{
    ShellHome t;
    MessageBoxAnswers boxes;
    t.mkdir("w");
    t.mkdir("w/dst");
    t.write("w/pay.xls");
    t.write("w/old.txt");
    TQvShellList list;
    list.SetOptions(list.Options() & ~sloDynamicRefresh);
    list.Folder().SetPathName(t.qpath("w"));

    findItem(list, "pay.xls")->setSelected(true);
    // Ctrl+C copies the selection. The list then moves to dst, and Ctrl+V pastes there. The source
    // file stays, so this is a copy, not a move.
    pressKey(list, Qt::Key_C, Qt::ControlModifier);
    list.Folder().SetPathName(t.qpath("w/dst"));
    pressKey(list, Qt::Key_V, Qt::ControlModifier);
    // The paste completes asynchronously, so the target file is polled for up to 5 s.
    QTRY_VERIFY_WITH_TIMEOUT(t.exists("w/dst/pay.xls"), 5000);
    EXPECT_TRUE(t.exists("w/pay.xls"));

    list.Folder().SetPathName(t.qpath("w"));
    list.clearSelection();
    findItem(list, "old.txt")->setSelected(true);
    // Delete removes the file from disk asynchronously. Because dynamic refresh is off, the item
    // disappears only after the explicit RefreshList.
    pressKey(list, Qt::Key_Delete);
    QTRY_VERIFY_WITH_TIMEOUT(!t.exists("w/old.txt"), 5000);
    list.RefreshList();
    EXPECT_FALSE(findItem(list, "old.txt"));
}

TEST(ShellList, DeviceChangeRefillsOnlyMyComputer)
{
    ShellHome t;
    t.mkdir("w");
    TQvShellList list;
    int fills = 0;
    // Counts each fill. The counter is reset after the initial SetPathName fill, so only fills
    // caused by device changes are counted.
    list.setOnFillStart([&fills] { ++fills; });
    list.Folder().SetPathName(t.qpath("w"));
    fills = 0;
    auto& relay = TQvDeviceChangeHandler::instance();
    // The relayed change is posted. sendPostedEvents delivers it at once, so the zero count proves
    // that a list showing an ordinary folder did not refill.
    relay.DeviceChange(DBT_DEVICEARRIVAL, t.path("w"));
    QCoreApplication::sendPostedEvents(&relay);
    EXPECT_EQ(fills, 0);

    // After SetSpecialFolder(17), a device removal leads to exactly one refill, delivered later,
    // so the count is polled.
    list.Folder().SetSpecialFolder(17);
    fills = 0;
    relay.DeviceChange(DBT_DEVICEREMOVECOMPLETE, t.path("w"));
    QTRY_COMPARE_WITH_TIMEOUT(fills, 1, 2000);
}

TEST(ShellList, DropGoesIntoTheFolderOrOntoAFolderItem)
{
    ShellHome t;
    MessageBoxAnswers boxes;
    t.mkdir("w");
    t.mkdir("w/inbox");
    t.mkdir("src");
    t.write("src/one.xls");
    t.write("src/two.xls");
    TQvShellList list;
    list.SetOptions(list.Options() & ~sloDynamicRefresh);
    list.setViewStyle(TQvCustomListView::vsReport);
    list.resize(500, 300);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    list.Folder().SetPathName(t.qpath("w"));
    ASSERT_EQ(list.count(), 1);

    QMimeData one;
    one.setUrls({QUrl::fromLocalFile(t.qpath("src/one.xls"))});
    // The point is mapped into window coordinates because the drag helper works on the window. A
    // drop here goes into the shown folder w, as the following wait checks.
    const QPoint empty = list.mapTo(list.window(), QPoint(250, 250));
    ASSERT_TRUE(qvtest::dragAndDrop(list.window()->windowHandle(), empty, &one));
    QTRY_VERIFY_WITH_TIMEOUT(t.exists("w/one.xls"), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(findItem(list, "one.xls") != nullptr, 5000);

    QMimeData two;
    two.setUrls({QUrl::fromLocalFile(t.qpath("src/two.xls"))});
    // The centre of the inbox row is the drop point. Dropping on a folder item puts the file
    // inside that folder.
    const QPoint onFolder = list.mapTo(list.window(), list.itemRect(findItem(list, "inbox")).center());
    ASSERT_TRUE(qvtest::dragAndDrop(list.window()->windowHandle(), onFolder, &two));
    QTRY_VERIFY_WITH_TIMEOUT(t.exists("w/inbox/two.xls"), 5000);
    EXPECT_FALSE(findItem(list, "two.xls"));
    // The file went into inbox, so w's listing gains no "two.xls", and neither drop raised a
    // message box.
    EXPECT_TRUE(boxes.requests.empty());
}

TEST(ShellList, DragOutOffersUrisAndTheIdListArray)
{
    ShellHome t;
    t.mkdir("w");
    t.write("w/pay.xls");
    TQvShellList list;
    list.SetOptions(list.Options() & ~sloDynamicRefresh);
    list.Folder().SetPathName(t.qpath("w"));
    // With nothing selected, createDragData returns null.
    EXPECT_EQ(list.createDragData(), nullptr);
    findItem(list, "pay.xls")->setSelected(true);
    std::uint32_t effects = 0;
    // effects is an out parameter that receives the allowed drop effects. The caller owns the
    // returned data.
    std::unique_ptr<QMimeData> data(list.createDragData(&effects));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->urls(), QList<QUrl>{QUrl::fromLocalFile(t.qpath("w/pay.xls"))});
    DecodedIdListArray decoded;
    // The id-list array holds a parent id list plus ids relative to it. Joining the parent with
    // the first item gives back the full path of the dragged file.
    ASSERT_TRUE(DecodeIdListArray(data->data(kShellIdListArrayMime), decoded));
    ASSERT_EQ(decoded.items.size(), 1u);
    EXPECT_EQ(shell::PathName(shell::ConcatIdLists(decoded.parent.get(), decoded.items[0].get()).get()), t.qpath("w/pay.xls"));
    EXPECT_EQ(effects, platform::DROPEFFECT_COPY | platform::DROPEFFECT_MOVE | platform::DROPEFFECT_LINK);

    EXPECT_TRUE(list.itemView()->dragEnabled());
    // Clearing sloOleDrag turns off dragging in the item view, and clearing sloOleDrop stops its
    // viewport from accepting drops. Each option maps directly to a view property.
    list.SetOptions(list.Options() & ~sloOleDrag);
    EXPECT_FALSE(list.itemView()->dragEnabled());
    list.SetOptions(list.Options() & ~sloOleDrop);
    EXPECT_FALSE(list.itemView()->viewport()->acceptDrops());
}

TEST(ShellList, NameThatIsNotUtf8PassesTheFilterAndKeepsItsBytes)
{
    ShellHome t;
    t.mkdir("w");
    // The name's first two bytes are not valid UTF-8.
    t.write("w/\xff\xfe.xls");
    t.write("w/other.txt");
    TQvShellList list;
    list.SetOptions(list.Options() & ~sloDynamicRefresh);
    list.Folder().SetPathName(t.qpath("w"));
    list.SetFileFilter(QStringLiteral("*.xls"));
    ASSERT_EQ(list.count(), 1);
    TQvShellListData* data = TQvCustomShellList::shellData(list.item(0));
    ASSERT_TRUE(data);
    // NativePathName returns the on-disk bytes unchanged, while the caption is still a non-empty
    // string. The filter matched "*.xls" despite the undecodable part.
    EXPECT_EQ(data->NativePathName(), t.path("w/\xff\xfe.xls"));
    EXPECT_FALSE(list.item(0)->caption().isEmpty());
    ::unlink(t.path("w/\xff\xfe.xls").constData()); // QTemporaryDir cannot remove it
}

TEST(ShellList, EnterInADialogIsClaimedOnlyForAFolder)
{
    ShellHome t;
    t.mkdir("w");
    t.mkdir("w/sub");
    t.write("w/pay.xls");
    QDialog dialog;
    auto* list = new TQvShellList(&dialog);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    // OK is the dialog's default button, so an Enter that the list does not claim reaches it.
    ok->setDefault(true);
    int clicked = 0;
    QObject::connect(ok, &QPushButton::clicked, [&clicked] { ++clicked; });
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(list);
    layout->addWidget(ok);
    list->SetOptions(list->Options() & ~sloDynamicRefresh);
    list->Folder().SetPathName(t.qpath("w"));
    dialog.show();
    list->itemView()->setFocus();

    findItem(*list, "pay.xls")->setSelected(true);
    // Enter on a file is not claimed by the list. The default button fires once and the folder
    // stays w.
    pressKey(*list, Qt::Key_Return);
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(list->Folder().PathName(), t.qpath("w"));

    list->clearSelection();
    findItem(*list, "sub")->setSelected(true);
    // Enter on a folder is claimed: the list enters sub, and the button count stays at 1.
    pressKey(*list, Qt::Key_Return);
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(list->Folder().PathName(), t.qpath("w/sub"));
}

TEST(ShellList, FolderRemovedWhileShownGoesUpToAnExistingParent)
{
    ShellHome t;
    t.mkdir("w");
    t.mkdir("w/a");
    t.mkdir("w/a/b");
    TQvShellList list;
    list.Folder().SetPathName(t.qpath("w/a/b"));
    // Both b and its parent a are removed. The list must climb two levels to w, the first ancestor
    // that still exists, and it does so asynchronously within 6 s.
    ASSERT_EQ(::rmdir(t.path("w/a/b").constData()), 0);
    ASSERT_EQ(::rmdir(t.path("w/a").constData()), 0);
    QTRY_COMPARE_WITH_TIMEOUT(list.Folder().PathName(), t.qpath("w"), 6000);
}

TEST(ShellList, ColumnWidthsCarryOverBetweenFileSystemFolders)
{
    ShellHome t;
    t.mkdir("w");
    t.mkdir("w/sub");
    t.write("w/sub/pay.xls", QByteArray(3000, 'x'));
    TQvShellList list;
    list.SetOptions(list.Options() & ~sloDynamicRefresh);
    list.setViewStyle(TQvCustomListView::vsReport);
    list.Folder().SetPathName(t.qpath("w"));
    ASSERT_GE(list.columnCount(), 4);
    EXPECT_EQ(list.columns().at(0).caption, QStringLiteral("Name"));
    // The width set while showing w carries over when the list moves to w/sub, another file-system
    // folder.
    list.setColumnWidth(0, 333);
    list.Folder().SetPathName(t.qpath("w/sub"));
    EXPECT_EQ(list.columnWidth(0), 333);

    // Report texts come from the folder's columns: the size column names the kilobytes.
    TQvShellListData* data = TQvCustomShellList::shellData(findItem(list, "pay.xls"));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->ColumnText(0), QStringLiteral("pay.xls"));
    // 3000 bytes is about 2.93 KB, rounded up to "3KB", so the size column's text contains a '3'.
    EXPECT_TRUE(data->ColumnText(1).contains(QLatin1Char('3'))) << data->ColumnText(1).toStdString();
}
