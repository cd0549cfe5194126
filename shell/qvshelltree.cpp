// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "shell/qvshelltree.h"

#include "shell/dragdropeffects.h"
#include "shell/scopedcounter.h"

#include "platform/errorreport.h"
#include "platform/mounttable.h"
#include "platform/shellnamespace.h"
#include "shell/changehandlerthread.h"
#include "shell/newfolder.h"
#include "shell/qvdevicechangehandler.h"
#include "shell/shellidlistarray.h"
#include "shell/shellmessage.h"
#include "shell/shellverbs.h"
#include "shell/qvidlistarray.h"
#include "shell/qvpidllist.h"
#include "shell/qvshellcombo.h"
#include "shell/qvshelltreedata.h"
#include "shell/shellimageprovider.h"

#include <QApplication>
#include <QGuiApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QUrl>
#include <QKeyEvent>
#include <QMenu>
#include <QKeySequence>

#include <vector>

using namespace platform;

namespace {

// Shows the busy cursor for its own lifetime, so an early return or a thrown ShellError still
// restores the cursor.
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

// True when top is the node itself or any of its ancestors; a null node gives false.
bool inSubtree(const TQvTreeNode* node, const TQvTreeNode* top)
{
    for (; node; node = node->parent())
        if (node == top)
            return true;
    return false;
}

} // namespace

TQvShellTree::TQvShellTree(QWidget* parent)
    : TQvCustomTreeView(parent)
{
    resize(150, 150);
    setImages(&ShellImageProvider::instance());
    m_delay.setSingleShot(true);
    connect(&m_delay, &QTimer::timeout, this, &TQvShellTree::RunJob);
    // The locators call back into the tree whenever they change; those callbacks are removed first
    // in the destructor.
    m_baseFolder.SetOnChange([this] { BaseFolderChanged(); });
    m_currentFolder.SetOnChange([this] { CurrentFolderChanged(); });
    connect(this, &TQvCustomTreeView::nodeSelected, this, &TQvShellTree::NodeSelected);
    // A click propagates at once; only the keyboard waits.
    connect(this, &TQvCustomTreeView::nodePressed, this, [this](TQvTreeNode*) { m_quickSelect = true; });
    // Registered with the tree as owner pointer; the destructor unregisters the same pair.
    TQvDeviceChangeHandler::instance().Register(&TQvShellTree::DeviceChanged, this);
    m_hover.setSingleShot(true);
    connect(&m_hover, &QTimer::timeout, this, &TQvShellTree::HoverExpand);
    m_edgeScroll.setInterval(EdgeScrollInterval);
    connect(&m_edgeScroll, &QTimer::timeout, this, &TQvShellTree::EdgeScrollTick);
    ApplyDragOptions();
    // Queued, so a refresh held back during an edit runs from the event loop after the edit signal
    // returns, when isEditing() is checked again.
    connect(this, &TQvCustomTreeView::nodeEdited, this, &TQvShellTree::RunDeferredRefresh, Qt::QueuedConnection);
    connect(this, &TQvCustomTreeView::editCancelled, this, &TQvShellTree::RunDeferredRefresh, Qt::QueuedConnection);
}

// Callbacks go first so the locators cannot call into a tree being destroyed; clear() then runs
// under the ignore count, so a selection signal takes the quiet branch of NodeSelected and
// propagates nothing.
TQvShellTree::~TQvShellTree()
{
    m_baseFolder.SetOnChange({});
    m_currentFolder.SetOnChange({});
    TQvDeviceChangeHandler::instance().Unregister(&TQvShellTree::DeviceChanged, this);
    m_watcher.reset();
    SetShellCombo(nullptr);
    shell::ScopedCounter ignoring(m_ignoreChanges);
    m_delay.stop();
    clear();
}

// Null for a null node or for a node whose data is not shell tree data.
TQvShellTreeData* TQvShellTree::NodeData(const TQvTreeNode* node) const
{
    return node ? dynamic_cast<TQvShellTreeData*>(node->data()) : nullptr;
}

QString TQvShellTree::SelectedPath() const
{
    TQvShellTreeData* data = NodeData(selectedNode());
    return data ? data->Path() : QString();
}

// Only one combo connection exists at a time: the old one is cut before the new combo's
// followFolder is wired to select the combo's current folder.
void TQvShellTree::SetShellCombo(TQvShellCombo* combo)
{
    if (m_comboConnection)
        disconnect(m_comboConnection);
    m_combo = combo;
    if (combo)
        m_comboConnection = connect(combo, &TQvShellCombo::followFolder, this,
                                    [this] { SelectFolder(m_combo->CurrentFolder().IdList()); });
}

// Folders are always listed; hidden items and non-folders only with their options.
std::uint32_t TQvShellTree::EnumFlags() const
{
    std::uint32_t flags = SHCONTF_FOLDERS;
    if (m_options & stoShowHidden)
        flags |= SHCONTF_INCLUDEHIDDEN;
    if (m_options & stoIncludeNonFolders)
        flags |= SHCONTF_NONFOLDERS;
    return flags;
}

// A refresh asked for while a menu is open, a drag runs or a caption is edited is remembered, not
// dropped; RunDeferredRefresh carries it out once all three are over.
bool TQvShellTree::RefreshBlocked()
{
    if (m_deferRefresh || m_dragging || isEditing()) {
        m_refreshDeferred = true;
        return true;
    }
    return false;
}

void TQvShellTree::RunDeferredRefresh()
{
    if (!m_refreshDeferred || m_deferRefresh || m_dragging || isEditing())
        return;
    m_refreshDeferred = false;
    RefreshTree();
}

// Rebuilds everything from the base folder; clearing and reading run under the ignore count so
// selection signals of the emptied tree do not propagate.
void TQvShellTree::FillTree()
{
    if (RefreshBlocked())
        return;
    WaitCursor wait;
    m_filled = true;
    {
        shell::ScopedCounter ignoring(m_ignoreChanges);
        m_delay.stop();
        setSelectedNode(nullptr);
        m_lastInserted = nullptr;
        clear();
        HResult result = kSOk;
        ShellFolderPtr base = shell::BindToFolder(m_baseFolder.IdList(), &result);
        // A base folder that cannot be bound throws its error; a bind reported as success that
        // returns no folder throws kEFail.
        if (!base)
            throw ShellError(failed(result) ? result : kEFail);
        AddChildren(base, nullptr);
    }
    // Selecting the current folder after the rebuild propagates at once, not after the keyboard
    // delay.
    m_quickSelect = true;
    if (m_currentFolder.IdList() && !idListIsEmpty(m_currentFolder.IdList()))
        SelectPath(m_currentFolder.IdList());
    else if (topLevelCount() > 0)
        setSelectedNode(topLevelNode(0));
    // A propagation still waiting on the timer runs now, and watching restarts for the new tree.
    SettlePending();
    StartWatching();
}

// With a null node, first creates the single root for the base folder, then lists the folder's
// items under the node.
void TQvShellTree::AddChildren(const shell::ShellFolderPtr& folder, TQvTreeNode* node)
{
    emit fillStart();
    bool newRoot = false;
    if (!node) {
        const ItemIdList* base = m_baseFolder.IdList();
        shell::IdListPtr empty = makeEmptyIdList();
        // A null base uses an empty list for the root's caption and icons, while the root's data
        // keeps null.
        const ItemIdList* list = base ? base : empty.get();
        node = addChild(nullptr, shell::GetAbsoluteDisplayName(list),
                        shell::SystemIconIndex(list, shell::IconSize::Small, false),
                        shell::SystemIconIndex(list, shell::IconSize::Small, true));
        node->setData(std::make_unique<TQvShellTreeData>(base, folder));
        newRoot = true;
        m_lastInserted = node;
        emit nodeInserted(node);
    }
    std::unique_ptr<ShellEnum> enumerator;
    if (failed(folder->enumObjects(EnumFlags(), enumerator)) || !enumerator) {
        // Unreadable: no children and no box; the mark says there may be some.
        node->setHasChildren(true);
        return;
    }
    HResult failure = kSOk;
    for (;;) {
        IdListPtr item;
        const HResult result = enumerator->next(item);
        // A plain kEFail from the enumerator ends the read quietly; any other failure ends it and
        // is thrown after the node is sorted and fillComplete is emitted.
        if (failed(result)) {
            if (result != kEFail)
                failure = result;
            break;
        }
        // A success code other than kSOk, or a null item, marks the end of the items.
        if (result != kSOk || !item)
            break;
        // The first item that fails to add stops the read; nodes already added stay.
        const HResult added = AddNode(*folder, item.get(), node);
        if (failed(added)) {
            failure = added;
            break;
        }
    }
    // A read that added nothing, for example when every item was filtered out, takes the expand
    // mark away.
    if (node->count() == 0)
        node->setHasChildren(false);
    SortNode(node);
    if (newRoot)
        setNodeExpanded(node, true);
    emit fillComplete();
    if (failed(failure))
        throw ShellError(failure);
}

// Returns kSOk also when the item is filtered out; *added then stays null, so callers tell skipped
// from added by the pointer.
HResult TQvShellTree::AddNode(ShellFolder& folder, const shell::ItemIdList* relative, TQvTreeNode* parent,
                              TQvTreeNode** added)
{
    if (added)
        *added = nullptr;
    const ItemIdList* items[] = {relative};
    std::uint32_t attributes = shell::treeNodeAttributes();
    const HResult result = folder.attributesOf(ItemSpan(items), attributes);
    if (failed(result))
        return result;
    // Without stoVirtualFolders only items in the file system, or holding file-system items, are
    // shown.
    if (!(m_options & stoVirtualFolders) && !(attributes & (SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR)))
        return kSOk;
    if (!AllowItem(folder, relative, attributes))
        return kSOk;
    TQvTreeNode* node = addChild(parent, shell::GetItemDisplayName(&folder, relative, shell::DisplayNameKind::InFolder), 0, 0);
    // With non-folders shown either bit makes a node expandable; otherwise both must be set.
    // Example: an item with SFGAO_FOLDER but no SFGAO_HASSUBFOLDER gets no box unless non-folders
    // are shown.
    const bool expandable = (m_options & stoIncludeNonFolders)
                                ? (attributes & (SFGAO_FOLDER | SFGAO_HASSUBFOLDER)) != 0
                                : (attributes & (SFGAO_FOLDER | SFGAO_HASSUBFOLDER)) == (SFGAO_FOLDER | SFGAO_HASSUBFOLDER);
    node->setHasChildren(expandable);
    // A shared item takes overlay 0 even when it is also a link; -1 means no overlay.
    node->setOverlayIndex((attributes & SFGAO_SHARE) ? 0 : (attributes & SFGAO_LINK) ? 1 : -1);
    node->setCut((attributes & SFGAO_HIDDEN) != 0);
    node->setData(std::make_unique<TQvShellTreeData>(NodeData(parent), relative));
    m_lastInserted = node;
    emit nodeInserted(node);
    if (added)
        *added = node;
    return kSOk;
}

// Accepts every item; AddNode calls it after the file-system filter, with the item's attributes.
bool TQvShellTree::AllowItem(ShellFolder&, const shell::ItemIdList*, std::uint32_t)
{
    return true;
}

// Orders children by the folder's own comparison of their relative lists in column 0; a failed
// comparison or missing data counts as equal.
void TQvShellTree::SortNode(TQvTreeNode* node)
{
    TQvShellTreeData* data = NodeData(node);
    if (!data || node->count() < 2)
        return;
    shell::ShellFolderPtr folder = data->OwnFolder();
    if (!folder)
        return;
    sortChildren(node, [this, folder](const TQvTreeNode* a, const TQvTreeNode* b) {
        TQvShellTreeData* da = NodeData(a);
        TQvShellTreeData* db = NodeData(b);
        if (!da || !db)
            return 0;
        const HResult r = folder->compareIds(0, da->RelativeIdList(), db->RelativeIdList());
        return failed(r) ? 0 : compareResultValue(r);
    });
}

// Reads children only the first time: a node that already has children is left alone, and one
// whose folder cannot be had loses its box.
void TQvShellTree::expanding(TQvTreeNode* node)
{
    TQvShellTreeData* data = NodeData(node);
    if (!data || node->count() > 0)
        return;
    shell::ShellFolderPtr folder = data->OwnFolder();
    if (!folder) {
        node->setHasChildren(false);
        return;
    }
    WaitCursor wait;
    try {
        AddChildren(folder, node);
    } catch (const ShellError&) {
        // A folder that fails half-way keeps what was read; opening a node never shows a box.
    }
}

void TQvShellTree::fetchNode(TQvTreeNode* node)
{
    TQvShellTreeData* data = NodeData(node);
    if (!data)
        return;
    // Icons are looked up only when the view fetches a node, since AddNode creates nodes with
    // index 0; an index of 0 or less counts as not yet set.
    if (node->imageIndex() <= 0)
        node->setImageIndex(shell::SystemIconIndex(data->AbsoluteIdList(), shell::IconSize::Small, false));
    if (node->selectedIndex() <= 0)
        node->setSelectedIndex(shell::SystemIconIndex(data->AbsoluteIdList(), shell::IconSize::Small, true));
}

// While changes are ignored, a selection still updates the current folder, under a further ignore
// count so the callback's SelectPath returns at once, but nothing is propagated.
void TQvShellTree::NodeSelected(TQvTreeNode* node)
{
    TQvShellTreeData* data = NodeData(node);
    if (m_ignoreChanges > 0) {
        if (data) {
            shell::ScopedCounter ignoring(m_ignoreChanges);
            m_currentFolder.SetIdList(data->AbsoluteIdList());
        }
        return;
    }
    if (!data)
        return;
    // A mouse press or an unlinked list propagates at once; a keyboard move with a linked list
    // waits KeyboardDelay, so stepping quickly through nodes propagates only the last one.
    if (m_quickSelect || !m_listLinked) {
        m_delay.stop();
        Propagate(node);
    } else {
        m_job = 1;
        m_delay.start(KeyboardDelay);
    }
}

// Clears the quick flag so the next keyboard move waits again; the current folder is set under the
// ignore count so its callback does not reselect the node.
void TQvShellTree::Propagate(TQvTreeNode* node)
{
    m_quickSelect = false;
    TQvShellTreeData* data = NodeData(node);
    if (!data)
        return;
    shell::ScopedCounter ignoring(m_ignoreChanges);
    m_currentFolder.SetIdList(data->AbsoluteIdList());
    emit folderSelected();
    if (m_combo) {
        // A selection comes from the toolkit's event handling: the combo's failure is reported.
        ErrorReport::guard([this, data] { m_combo->ShowFolder(data->AbsoluteIdList()); })();
    }
}

// The job is cleared before it runs, so a job the run itself schedules is not wiped out
// afterwards. Job 1 propagates the selection, job 2 refreshes.
void TQvShellTree::RunJob()
{
    const int job = m_job;
    m_job = 0;
    if (job == 1)
        Propagate(selectedNode());
    else if (job == 2)
        RefreshTree();
}

// Runs a job still waiting on the timer at once instead of losing it.
void TQvShellTree::SettlePending()
{
    if (m_delay.isActive()) {
        m_delay.stop();
        RunJob();
    }
}

void TQvShellTree::CurrentFolderChanged()
{
    if (topLevelCount() > 0)
        SelectPath(m_currentFolder.IdList());
}

// The current folder is cleared quietly; the tree refills only with stoAutoFill.
void TQvShellTree::BaseFolderChanged()
{
    {
        shell::ScopedCounter ignoring(m_ignoreChanges);
        m_currentFolder.SetIdList(nullptr);
    }
    if (m_options & stoAutoFill) {
        m_quickSelect = true;
        FillTree();
    }
}

// Ignored while the tree itself moves the current folder; otherwise the locator's callback walks
// the tree to the folder.
void TQvShellTree::SelectFolder(const shell::ItemIdList* absolute)
{
    if (m_ignoreChanges > 0)
        return;
    m_currentFolder.SetIdList(absolute);
}

// Walks from the root down the target's levels below the base, reading children as needed and
// adding a node the folder can still address. Example: with base counting 1 and target 3, target
// items 1 and 2 are looked up, the first among the root's children.
void TQvShellTree::SelectPath(const shell::ItemIdList* absolute)
{
    if (m_ignoreChanges > 0 || topLevelCount() == 0)
        return;
    m_quickSelect = true;
    TQvIdListArray base(m_baseFolder.IdList());
    TQvIdListArray target(absolute);
    TQvTreeNode* root = topLevelNode(0);
    TQvTreeNode* node = root;
    beginUpdate();
    // A target no deeper than the base selects the root; only a non-empty one expands it.
    if (target.Count() > base.Count()) {
        setNodeExpanded(root, true);
        for (int level = base.Count(); level < target.Count(); ++level) {
            TQvShellTreeData* data = NodeData(node);
            shell::ShellFolderPtr folder = data ? data->OwnFolder() : nullptr;
            if (!folder)
                break;
            if (node->count() == 0 && node->hasChildren())
                expanding(node);
            const ItemIdList* item = target.Item(level);
            TQvTreeNode* found = nullptr;
            for (int i = 0; i < node->count() && !found; ++i) {
                TQvShellTreeData* child = NodeData(node->child(i));
                if (child && compareResultValue(folder->compareIds(0, child->RelativeIdList(), item)) == 0)
                    found = node->child(i);
            }
            // An item that cannot be added, or is filtered out, stops the walk with a beep, and
            // the deepest node found so far is selected.
            if (!found && (failed(AddNode(*folder, item, node, &found)) || !found)) {
                QApplication::beep();
                break;
            }
            node = found;
            // Intermediate nodes are always opened; the last one only when a linked list hides
            // folders, so its subfolders show in the tree.
            if (level + 1 < target.Count() || (m_listLinked && m_listHidesFolders)) {
                if (node->count() == 0 && node->hasChildren())
                    expanding(node);
                setNodeExpanded(node, true);
            }
        }
    } else if (target.Count() > 0) {
        setNodeExpanded(root, true);
    }
    endUpdate();
    setSelectedNode(node);
    scrollToNode(node);
    // The rows added above are laid out only when the events run: scroll once more then.
    QMetaObject::invokeMethod(this, [this] {
        if (TQvTreeNode* selected = selectedNode())
            scrollToNode(selected);
    }, Qt::QueuedConnection);
}

// Moves the selection up at most levels steps, stopping at the root, and propagates at once;
// nothing happens when the selection is the root or absent.
void TQvShellTree::GoUp(int levels)
{
    TQvTreeNode* node = selectedNode();
    if (!node || !node->parent())
        return;
    for (int i = 0; i < levels && node->parent(); ++i)
        node = node->parent();
    m_quickSelect = true;
    setSelectedNode(node);
}

// Compares each read node with a fresh enumeration instead of rebuilding, so expanded nodes stay
// as they are; an empty tree is filled instead.
void TQvShellTree::RefreshTree()
{
    if (RefreshBlocked())
        return;
    if (topLevelCount() == 0) {
        FillTree();
        return;
    }
    WaitCursor wait;
    emit fillStart();
    TQvTreeNode* remembered = nullptr;
    {
        // The selection is cleared during the pass and reselected afterwards; remembered moves up
        // to the parent when its node is deleted.
        shell::ScopedCounter ignoring(m_ignoreChanges);
        remembered = selectedNode();
        setSelectedNode(nullptr);
        beginUpdate();
        for (int i = 0; i < topLevelCount(); ++i)
            RefreshNode(topLevelNode(i), remembered);
        endUpdate();
    }
    m_quickSelect = true;
    if (remembered)
        setSelectedNode(remembered);
    emit fillComplete();
}

// Nodes never expanded are skipped since there is nothing to compare; an unreadable or half-read
// folder keeps the shown children.
void TQvShellTree::RefreshNode(TQvTreeNode* node, TQvTreeNode*& remembered)
{
    TQvShellTreeData* data = NodeData(node);
    if (!data || (node->count() == 0 && node->hasChildren()))
        return; // never read: nothing to compare
    shell::ShellFolderPtr folder = data->OwnFolder();
    if (!folder)
        return;
    std::unique_ptr<ShellEnum> enumerator;
    if (failed(folder->enumObjects(EnumFlags(), enumerator)) || !enumerator)
        return; // unreadable now: keep what is shown rather than empty it
    // Sorted, without duplicates and owning its lists: Find looks up each child and Delete drops
    // the matches, so what remains afterwards are the new items.
    TQvPidlList fresh;
    fresh.SetFolder(folder);
    fresh.SetOwnsIdLists(true);
    fresh.SetDuplicates(TQvDuplicates::dupIgnore);
    fresh.SetSorted(true);
    for (;;) {
        IdListPtr item;
        const HResult result = enumerator->next(item);
        if (result != kSOk || !item) {
            if (failed(result))
                return; // a read broken half-way proves nothing gone
            break;
        }
        fresh.Add(std::move(item));
    }

    std::vector<TQvTreeNode*> gone;
    for (int i = 0; i < node->count(); ++i) {
        TQvTreeNode* child = node->child(i);
        TQvShellTreeData* childData = NodeData(child);
        if (!childData)
            continue;
        const int at = fresh.Find(childData->RelativeIdList());
        if (at >= 0)
            fresh.Delete(at);
        else
            gone.push_back(child);
    }
    // Deletion waits until after the scan so the child indexes do not shift under the loop;
    // pointers into a deleted subtree are moved to the node or cleared first.
    for (TQvTreeNode* child : gone) {
        if (inSubtree(remembered, child))
            remembered = node;
        if (inSubtree(m_lastInserted, child))
            m_lastInserted = nullptr;
        deleteNode(child);
    }
    bool added = false;
    for (int i = 0; i < fresh.Count(); ++i) {
        TQvTreeNode* child = nullptr;
        if (succeeded(AddNode(*folder, fresh.IdList(i), node, &child)) && child)
            added = true;
    }
    // Sorts only when something was added; deletions keep the order.
    if (added)
        SortNode(node);
    if (node->count() == 0)
        node->setHasChildren(false);
    // Recurses into every child left; the just added ones that carry a box are skipped there as
    // never read.
    for (int i = 0; i < node->count(); ++i)
        RefreshNode(node->child(i), remembered);
}

// The first fill is queued to the event loop rather than run inside the show, and rechecked then
// so a fill done in between is not repeated.
void TQvShellTree::showEvent(QShowEvent* event)
{
    if (!m_filled && (m_options & stoAutoFill))
        QMetaObject::invokeMethod(this, [this] {
            if (topLevelCount() == 0)
                FillTree();
        }, Qt::QueuedConnection);
    TQvCustomTreeView::showEvent(event);
}

// One watcher, made on first use and otherwise emptied, watches every non-removable mount
// recursively; without stoDynamicRefresh all watches stop. The filter value depends on
// stoIncludeNonFolders.
void TQvShellTree::StartWatching()
{
    if (!(m_options & stoDynamicRefresh)) {
        StopWatching();
        return;
    }
    if (!m_watcher)
        m_watcher = std::make_unique<TChangeHandlerThread>(this, WatchMessage);
    else
        m_watcher->StopAllWatches();
    const std::uint32_t filter = (m_options & stoIncludeNonFolders) ? 3 : 2;
    for (const MountInfo& mount : MountTable::instance().mounts()) {
        // Removable media are left alone: a watch would keep them busy and stop an eject.
        if (mount.removable)
            continue;
        m_watcher->WatchDirectory(mount.mountPath, filter, true);
    }
}

void TQvShellTree::StopWatching()
{
    if (m_watcher)
        m_watcher->StopAllWatches();
}

int TQvShellTree::WatchCount() const
{
    return m_watcher ? m_watcher->WatchCount() : 0;
}

// Every shell message event is consumed here; only those carrying WatchMessage lead to a refresh.
bool TQvShellTree::event(QEvent* event)
{
    if (event->type() == ShellMessageEvent::eventType()) {
        if (static_cast<ShellMessageEvent*>(event)->message() == WatchMessage)
            FolderChanged();
        return true;
    }
    return TQvCustomTreeView::event(event);
}

// Changes during a drag are dropped; a rename or new folder made here sets m_ignoreNextChange to
// skip its one notification. Further notifications restart the same timer, so a burst yields one
// refresh.
void TQvShellTree::FolderChanged()
{
    if (m_dragging)
        return;
    if (m_ignoreNextChange) {
        m_ignoreNextChange = false;
        return;
    }
    // The timer carries one job: a selection still waiting goes out first rather than be lost.
    if (m_delay.isActive() && m_job == 1)
        SettlePending();
    m_job = 2;
    m_delay.start(hasFocus() ? RefreshDelayFocused : RefreshDelay);
}

// Static so it can be registered with an owner pointer; only arrival and removal-complete refresh,
// and watches are set again only if a watcher already exists.
void TQvShellTree::DeviceChanged(void* owner, std::intptr_t wParam, std::intptr_t)
{
    if (wParam != DBT_DEVICEARRIVAL && wParam != DBT_DEVICEREMOVECOMPLETE)
        return;
    auto* tree = static_cast<TQvShellTree*>(owner);
    RevalidateMyComputer();
    tree->RefreshTree();
    if (tree->m_watcher)
        tree->StartWatching();
}

// Runs the verb on the selected node through its parent folder, never on the root, then refreshes;
// true says only that the verb was invoked.
bool TQvShellTree::RunVerb(const QByteArray& verb)
{
    TQvTreeNode* node = selectedNode();
    TQvShellTreeData* data = NodeData(node);
    if (!data || !node->parent())
        return false;
    shell::ShellFolderPtr folder = data->ParentFolder();
    if (!folder)
        return false;
    const ItemIdList* items[] = {data->RelativeIdList()};
    InvokeVerbByName(*folder, ItemSpan(items), verb, this);
    RefreshTree();
    return true;
}

void TQvShellTree::keyPressEvent(QKeyEvent* event)
{
    // Without default key handling, or while editing, keys go to the base view untouched.
    if (!(m_options & stoDefaultKeyHandling) || isEditing()) {
        TQvCustomTreeView::keyPressEvent(event);
        return;
    }
    const QKeySequence key(event->keyCombination());
    if (key == QKeySequence(Qt::Key_F2)) {
        if (TQvTreeNode* node = selectedNode())
            editNode(node);
    } else if (key == QKeySequence(Qt::Key_F5)) {
        RefreshTree();
    } else if (key == QKeySequence(Qt::CTRL | Qt::Key_X)) {
        RunVerb("cut");
    } else if (key == QKeySequence(Qt::CTRL | Qt::Key_C)) {
        RunVerb("copy");
    } else if (key == QKeySequence(Qt::CTRL | Qt::Key_V)) {
        RunVerb("paste");
    } else if (key == QKeySequence(Qt::Key_Delete) || key == QKeySequence(Qt::SHIFT | Qt::Key_Delete)) {
        RunVerb("delete");
    } else {
        TQvCustomTreeView::keyPressEvent(event);
        return;
    }
    event->accept();
}

bool TQvShellTree::canEdit(TQvTreeNode* node)
{
    TQvShellTreeData* data = NodeData(node);
    return data && data->CanRename();
}

// The editor starts with the folder's editing name, which can differ from the caption; nodes
// without data or parent folder edit their caption.
QString TQvShellTree::nodeEditText(TQvTreeNode* node) const
{
    TQvShellTreeData* data = NodeData(node);
    if (!data)
        return node->caption();
    shell::ShellFolderPtr folder = data->ParentFolder();
    return folder ? shell::GetItemDisplayName(folder.get(), data->RelativeIdList(), shell::DisplayNameKind::ForEditing)
                  : node->caption();
}

// Empty or whitespace-only names are refused before the base class sees them.
bool TQvShellTree::acceptEdit(TQvTreeNode* node, QString& text)
{
    TQvShellTreeData* data = NodeData(node);
    text = text.trimmed();
    if (!data || text.isEmpty() || !TQvCustomTreeView::acceptEdit(node, text))
        return false;
    shell::ShellFolderPtr folder = data->ParentFolder();
    if (!folder)
        return false;
    WaitCursor wait;
    // The rename's own change notification is skipped once, and the ignore count keeps selection
    // signals quiet until the return.
    m_ignoreNextChange = true;
    shell::ScopedCounter ignoring(m_ignoreChanges);
    IdListPtr renamed;
    // A failed rename clears the skip flag again so the next real change is not lost.
    if (failed(folder->setNameOf(this, data->RelativeIdList(), text, 0x20, &renamed))) {
        m_ignoreNextChange = false;
        return false; // the old text stays
    }
    // When the folder hands back a new list, every cache below is dropped before the node takes
    // it, and a selected node pushes its new location to the current folder, listeners and combo.
    if (renamed) {
        // Every node below keeps lists built from the old name.
        std::vector<TQvTreeNode*> stack{node};
        while (!stack.empty()) {
            TQvTreeNode* n = stack.back();
            stack.pop_back();
            if (TQvShellTreeData* d = NodeData(n))
                d->DropCache();
            for (int i = 0; i < n->count(); ++i)
                stack.push_back(n->child(i));
        }
        data->ReplaceRelativeIdList(renamed.get());
        // The caption is reread from the folder, not taken from the typed text.
        text = shell::GetItemDisplayName(folder.get(), renamed.get(), shell::DisplayNameKind::InFolder);
        if (node == selectedNode()) {
            m_currentFolder.SetIdList(data->AbsoluteIdList());
            emit folderSelected();
            if (m_combo)
                m_combo->ShowFolder(data->AbsoluteIdList());
        }
    } else {
        text = shell::GetItemDisplayName(folder.get(), data->RelativeIdList(), shell::DisplayNameKind::InFolder);
    }
    node->setCaption(text);
    // The siblings are sorted again, since the new name can move the node.
    SortNode(node->parent());
    return true;
}

// Creates the folder in the selected node's path, refreshes, opens the selected node and starts
// editing the child whose caption matches; returns true once the folder is made, even if no child
// matches.
bool TQvShellTree::CreateNewFolder()
{
    TQvTreeNode* node = selectedNode();
    TQvShellTreeData* data = NodeData(node);
    if (!data)
        return false;
    const QString path = data->Path();
    if (path.isEmpty())
        return false;
    // The creation's notification is skipped; a failed or cancelled creation resets the flag.
    m_ignoreNextChange = true;
    const QString name = ::CreateNewFolder(this, path);
    if (name.isEmpty()) {
        m_ignoreNextChange = false;
        return false;
    }
    // The tree reads the disk itself, so the new folder is there for the refresh at once.
    RefreshTree();
    node = selectedNode();
    if (!node)
        return true;
    if (node->count() == 0 && node->hasChildren())
        expanding(node);
    // Corrects the box to what was actually read.
    node->setHasChildren(node->count() > 0);
    setNodeExpanded(node, true);
    for (int i = 0; i < node->count(); ++i) {
        if (node->child(i)->caption() == name) {
            scrollToNode(node->child(i));
            editNode(node->child(i));
            break;
        }
    }
    return true;
}

int TQvShellTree::ExecMenu(QMenu& menu, const QPoint& globalPos)
{
    QAction* chosen = menu.exec(globalPos);
    // A closed menu, or an action without a command id, gives 0.
    return chosen ? chosen->data().toInt() : 0;
}

bool TQvShellTree::ShowNodeMenu(TQvTreeNode* node, const QPoint& globalPos)
{
    TQvShellTreeData* data = NodeData(node);
    // The root with an empty absolute list, and nodes without a parent folder, get no menu.
    if (!data || idListIsEmpty(data->AbsoluteIdList()))
        return false;
    shell::ShellFolderPtr folder = data->ParentFolder();
    if (!folder)
        return false;
    const ItemIdList* items[] = {data->RelativeIdList()};
    std::shared_ptr<ShellContextMenu> verbs;
    if (failed(folder->contextMenuOf(this, ItemSpan(items), verbs)) || !verbs)
        return false;
    QMenu menu(this);
    const std::uint32_t flags = CMF_EXPLORE | (readOnly() ? 0 : CMF_CANRENAME);
    if (failed(verbs->queryContextMenu(menu, kFirstMenuCommand, kLastMenuCommand, flags)))
        return false;
    // The guard resets m_deferRefresh on every way out of the block, including an exception from
    // the menu.
    int id = 0;
    {
        // A refresh now would delete the node the menu was opened for.
        m_deferRefresh = true;
        struct Undefer {
            bool& flag;
            ~Undefer() { flag = false; }
        } undefer{m_deferRefresh};
        id = ExecMenu(menu, globalPos);
    }
    // The command at offset 18 starts the tree's in-place editor instead of running through the
    // verbs.
    constexpr int renameCommand = kFirstMenuCommand + 18;
    if (id == renameCommand) {
        editNode(node);
    } else if (id >= kFirstMenuCommand) {
        InvokeCommandByOffset(*verbs, id - kFirstMenuCommand, this);
        // The verb's refresh replaces any deferred one, so RunDeferredRefresh afterwards finds
        // nothing to do.
        m_refreshDeferred = false;
        RefreshTree();
    }
    RunDeferredRefresh();
    return true;
}

void TQvShellTree::contextMenuEvent(QContextMenuEvent* event)
{
    // Without stoContextMenus the event is left unaccepted; right-clicking empty space is accepted
    // without a menu.
    if (!(m_options & stoContextMenus))
        return;
    if (TQvTreeNode* node = nodeAt(event->pos()))
        ShowNodeMenu(node, event->globalPos());
    event->accept();
}

// Drag settings are reapplied and watches started or stopped only for bits that changed; watching
// is left alone before the first fill.
void TQvShellTree::SetOptions(TQvShellTreeOptions options)
{
    const TQvShellTreeOptions old = m_options;
    m_options = options;
    if ((old ^ options) & (stoOleDrag | stoOleDrop))
        ApplyDragOptions();
    if (((old ^ options) & stoDynamicRefresh) && m_filled) {
        if (options & stoDynamicRefresh)
            StartWatching();
        else
            StopWatching();
    }
}

void TQvShellTree::ApplyDragOptions()
{
    setDragEnabled(m_options & stoOleDrag);
    setAcceptDrops(m_options & stoOleDrop);
    viewport()->setAcceptDrops(m_options & stoOleDrop);
    setDropIndicatorShown(false);
}

// Offers only the actions the parent folder allows for the item, all three when the query fails;
// the data carries the parent's absolute list with the one relative list, plus a file URL when the
// item has a path.
void TQvShellTree::startDrag(Qt::DropActions)
{
    if (!(m_options & stoOleDrag))
        return;
    TQvTreeNode* node = selectedNode();
    TQvShellTreeData* data = NodeData(node);
    if (!data || !node->parent())
        return; // never the root
    shell::ShellFolderPtr folder = data->ParentFolder();
    if (!folder)
        return;
    const ItemIdList* items[] = {data->RelativeIdList()};
    std::uint32_t allowed = SFGAO_CANCOPY | SFGAO_CANMOVE | SFGAO_CANLINK;
    if (failed(folder->attributesOf(ItemSpan(items), allowed)))
        allowed = SFGAO_CANCOPY | SFGAO_CANMOVE | SFGAO_CANLINK;
    // The attribute bits of copy, move and link are those of the drop effects.
    const Qt::DropActions actions = shell::dropActionsOf(allowed & (DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK));
    if (!actions)
        return;
    auto* mime = new QMimeData;
    mime->setData(kShellIdListArrayMime, EncodeIdListArray(data->Parent()->AbsoluteIdList(), {data->RelativeIdList()}));
    const QString path = data->Path();
    if (!path.isEmpty())
        mime->setUrls({QUrl::fromLocalFile(path)});
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    // exec blocks while the drag runs, m_dragging holding refreshes back meanwhile; a completed
    // move marks a refresh for afterwards.
    m_dragging = true;
    const Qt::DropAction done = drag->exec(actions, Qt::MoveAction);
    m_dragging = false;
    if (done == Qt::MoveAction)
        m_refreshDeferred = true;
    RunDeferredRefresh();
}

// A new node leaves the old target and asks for one: the root from its own folder, other nodes
// from their parent folder for the item. The same node only passes the move on. effect goes in as
// the allowed effects and comes out as the chosen one.
void TQvShellTree::SetDropNode(TQvTreeNode* node, const QMimeData* mime, std::uint32_t keyState, std::uint32_t& effect)
{
    if (node != m_dropNode) {
        if (m_dropTarget)
            m_dropTarget->dragLeave();
        m_dropTarget.reset();
        m_dropNode = node;
        if (TQvShellTreeData* data = NodeData(node)) {
            if (data->IsRoot()) {
                if (shell::ShellFolderPtr own = data->OwnFolder())
                    own->createDropTarget(this, m_dropTarget);
            } else if (shell::ShellFolderPtr folder = data->ParentFolder()) {
                const ItemIdList* items[] = {data->RelativeIdList()};
                folder->dropTargetOf(this, ItemSpan(items), m_dropTarget);
            }
        }
        if (m_dropTarget && mime) {
            if (failed(m_dropTarget->dragEnter(*mime, keyState, effect)))
                effect = DROPEFFECT_NONE;
            setDropTarget(node);
            return;
        }
    } else if (m_dropTarget) {
        if (failed(m_dropTarget->dragOver(keyState, effect)))
            effect = DROPEFFECT_NONE;
        return;
    }
    // Over empty space or a plain node nothing is taken; a node dragged stays marked.
    effect = DROPEFFECT_NONE;
    setDropTarget(nullptr);
}

void TQvShellTree::dragEnterEvent(QDragEnterEvent* event)
{
    if (!(m_options & stoOleDrop)) {
        event->ignore();
        return;
    }
    // Taken whole: whether a node accepts is asked on every move.
    event->acceptProposedAction();
    // A drag starts with no node, so the first move enters one; the hover timer starts from the
    // entry point.
    m_dropNode = nullptr;
    m_hoverPos = event->position().toPoint();
    m_hover.start(HoverTime);
}

void TQvShellTree::dragMoveEvent(QDragMoveEvent* event)
{
    const QPoint pos = event->position().toPoint();
    // The hover timer restarts only when the pointer leaves a HoverSize square around the last
    // point, so small jitter does not postpone expansion.
    if (std::abs(pos.x() - m_hoverPos.x()) > HoverSize / 2 || std::abs(pos.y() - m_hoverPos.y()) > HoverSize / 2) {
        m_hoverPos = pos;
        m_hover.start(HoverTime);
    }
    // The first step at once, then one per interval while the pointer stays near the edge.
    const QPoint step = EdgeScrollStep(viewport()->size(), pos);
    m_edgeStep = step;
    if (step.isNull()) {
        m_edgeScroll.stop();
    } else if (!m_edgeScroll.isActive()) {
        EdgeScrollTick();
        m_edgeScroll.start();
    }
    // The possible actions go in as effects; the target narrows them and the result decides accept
    // or ignore.
    std::uint32_t effect = shell::dropEffectsOf(event->possibleActions());
    SetDropNode(nodeAt(pos), event->mimeData(), shell::dragKeyState(event->modifiers()), effect);
    const Qt::DropAction action = shell::dropActionOf(effect);
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

void TQvShellTree::dragLeaveEvent(QDragLeaveEvent* event)
{
    m_hover.stop();
    m_edgeScroll.stop();
    if (m_dropTarget)
        m_dropTarget->dragLeave();
    m_dropTarget.reset();
    m_dropNode = nullptr;
    setDropTarget(nullptr);
    event->accept();
}

void TQvShellTree::dropEvent(QDropEvent* event)
{
    m_hover.stop();
    m_edgeScroll.stop();
    std::uint32_t effect = shell::dropEffectsOf(event->possibleActions());
    SetDropNode(nodeAt(event->position().toPoint()), event->mimeData(), shell::dragKeyState(event->modifiers()), effect);
    // The target is taken out first so the drop state is reset even when the drop fails; the
    // effect is set back to all possible actions before the real drop.
    std::shared_ptr<ShellDropTarget> target = std::move(m_dropTarget);
    m_dropTarget.reset();
    m_dropNode = nullptr;
    setDropTarget(nullptr);
    if (!target || effect == DROPEFFECT_NONE) {
        event->ignore();
        return;
    }
    effect = shell::dropEffectsOf(event->possibleActions());
    if (failed(target->drop(*event->mimeData(), shell::dragKeyState(event->modifiers()), effect)) || effect == DROPEFFECT_NONE) {
        event->ignore();
        return;
    }
    event->setDropAction(shell::dropActionOf(effect));
    event->accept();
    if (m_dragging)
        m_refreshDeferred = true; // our own node moved: refresh when the drag ends
    else
        RefreshTree();
}

// Expands only an unread node with a box under the resting point; a read that finds nothing
// removes the box.
void TQvShellTree::HoverExpand()
{
    TQvTreeNode* node = nodeAt(m_hoverPos);
    if (!NodeData(node) || !node->hasChildren() || node->count() > 0)
        return;
    // Opening never shows an error box (expanding() swallows them).
    setNodeExpanded(node, true);
    if (node->count() == 0)
        node->setHasChildren(false);
}

// Gives -1, 0 or 1 on each axis: a point within EdgeScrollSide of the left edge and within
// EdgeScrollTopBottom of the bottom gives (-1, 1).
QPoint TQvShellTree::EdgeScrollStep(const QSize& size, const QPoint& pos)
{
    QPoint step;
    if (pos.x() < EdgeScrollSide)
        step.setX(-1);
    else if (pos.x() >= size.width() - EdgeScrollSide)
        step.setX(1);
    if (pos.y() < EdgeScrollTopBottom)
        step.setY(-1);
    else if (pos.y() >= size.height() - EdgeScrollTopBottom)
        step.setY(1);
    return step;
}

// Moves each scroll bar one single step in the stored direction.
void TQvShellTree::EdgeScrollTick()
{
    if (m_edgeStep.x())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + m_edgeStep.x() * horizontalScrollBar()->singleStep());
    if (m_edgeStep.y())
        verticalScrollBar()->setValue(verticalScrollBar()->value() + m_edgeStep.y() * verticalScrollBar()->singleStep());
}

// Fills only with stoAutoFill and no combo, and announces the folder even when the tree was
// already filled.
void TQvShellTree::Loaded()
{
    if (!(m_options & stoAutoFill) || m_combo)
        return;
    if (topLevelCount() == 0)
        FillTree();
    emit folderSelected();
}
