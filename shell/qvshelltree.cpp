// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "shell/qvshelltree.h"

#include "platform/shellnamespace.h"
#include "shell/qvidlistarray.h"
#include "shell/qvpidllist.h"
#include "shell/qvshellcombo.h"
#include "shell/qvshelltreedata.h"
#include "shell/shellimageprovider.h"

#include <QApplication>
#include <QGuiApplication>

#include <vector>

using namespace platform;

namespace {

class CounterRaise {
public:
    explicit CounterRaise(int& counter) : m_counter(counter) { ++m_counter; }
    ~CounterRaise() { --m_counter; }
    CounterRaise(const CounterRaise&) = delete;
    CounterRaise& operator=(const CounterRaise&) = delete;

private:
    int& m_counter;
};

class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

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
    m_baseFolder.SetOnChange([this] { BaseFolderChanged(); });
    m_currentFolder.SetOnChange([this] { CurrentFolderChanged(); });
    connect(this, &TQvCustomTreeView::nodeSelected, this, &TQvShellTree::NodeSelected);
    // A click propagates at once; only the keyboard waits.
    connect(this, &TQvCustomTreeView::nodePressed, this, [this](TQvTreeNode*) { m_quickSelect = true; });
}

TQvShellTree::~TQvShellTree()
{
    m_baseFolder.SetOnChange({});
    m_currentFolder.SetOnChange({});
    SetShellCombo(nullptr);
    CounterRaise ignoring(m_ignoreChanges);
    m_delay.stop();
    clear();
}

TQvShellTreeData* TQvShellTree::NodeData(const TQvTreeNode* node) const
{
    return node ? dynamic_cast<TQvShellTreeData*>(node->data()) : nullptr;
}

QString TQvShellTree::SelectedPath() const
{
    TQvShellTreeData* data = NodeData(selectedNode());
    return data ? data->Path() : QString();
}

void TQvShellTree::SetShellCombo(TQvShellCombo* combo)
{
    if (m_comboConnection)
        disconnect(m_comboConnection);
    m_combo = combo;
    if (combo)
        m_comboConnection = connect(combo, &TQvShellCombo::followFolder, this,
                                    [this] { SelectFolder(m_combo->CurrentFolder().IdList()); });
}

std::uint32_t TQvShellTree::EnumFlags() const
{
    std::uint32_t flags = SHCONTF_FOLDERS;
    if (m_options & stoShowHidden)
        flags |= SHCONTF_INCLUDEHIDDEN;
    if (m_options & stoIncludeNonFolders)
        flags |= SHCONTF_NONFOLDERS;
    return flags;
}

void TQvShellTree::FillTree()
{
    WaitCursor wait;
    m_filled = true;
    {
        CounterRaise ignoring(m_ignoreChanges);
        m_delay.stop();
        setSelectedNode(nullptr);
        clear();
        HResult result = kSOk;
        ShellFolderPtr base = shell::BindToFolder(m_baseFolder.IdList(), &result);
        if (!base)
            throw ShellError(failed(result) ? result : kEFail);
        AddChildren(base, nullptr);
    }
    m_quickSelect = true;
    if (m_currentFolder.IdList() && !idListIsEmpty(m_currentFolder.IdList()))
        SelectPath(m_currentFolder.IdList());
    else if (topLevelCount() > 0)
        setSelectedNode(topLevelNode(0));
    SettlePending();
}

void TQvShellTree::AddChildren(const shell::ShellFolderPtr& folder, TQvTreeNode* node)
{
    emit fillStart();
    bool newRoot = false;
    if (!node) {
        const ItemIdList* base = m_baseFolder.IdList();
        shell::IdListPtr empty = makeEmptyIdList();
        const ItemIdList* list = base ? base : empty.get();
        node = addChild(nullptr, shell::GetAbsoluteDisplayName(list),
                        shell::SystemIconIndex(list, shell::IconSize::Small, false),
                        shell::SystemIconIndex(list, shell::IconSize::Small, true));
        node->setData(std::make_unique<TQvShellTreeData>(base, folder));
        newRoot = true;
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
        if (failed(result)) {
            if (result != kEFail)
                failure = result;
            break;
        }
        if (result != kSOk || !item)
            break;
        const HResult added = AddNode(*folder, item.get(), node);
        if (failed(added)) {
            failure = added;
            break;
        }
    }
    if (node->count() == 0)
        node->setHasChildren(false);
    SortNode(node);
    if (newRoot)
        setNodeExpanded(node, true);
    emit fillComplete();
    if (failed(failure))
        throw ShellError(failure);
}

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
    if (!(m_options & stoVirtualFolders) && !(attributes & (SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR)))
        return kSOk;
    if (!AllowItem(folder, relative, attributes))
        return kSOk;
    TQvTreeNode* node = addChild(parent, shell::GetItemDisplayName(&folder, relative, shell::DisplayNameKind::InFolder), 0, 0);
    const bool expandable = (m_options & stoIncludeNonFolders)
                                ? (attributes & (SFGAO_FOLDER | SFGAO_HASSUBFOLDER)) != 0
                                : (attributes & (SFGAO_FOLDER | SFGAO_HASSUBFOLDER)) == (SFGAO_FOLDER | SFGAO_HASSUBFOLDER);
    node->setHasChildren(expandable);
    node->setOverlayIndex((attributes & SFGAO_SHARE) ? 0 : (attributes & SFGAO_LINK) ? 1 : -1);
    node->setCut((attributes & SFGAO_HIDDEN) != 0);
    node->setData(std::make_unique<TQvShellTreeData>(NodeData(parent), relative));
    if (added)
        *added = node;
    return kSOk;
}

bool TQvShellTree::AllowItem(ShellFolder&, const shell::ItemIdList*, std::uint32_t)
{
    return true;
}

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
    if (node->imageIndex() <= 0)
        node->setImageIndex(shell::SystemIconIndex(data->AbsoluteIdList(), shell::IconSize::Small, false));
    if (node->selectedIndex() <= 0)
        node->setSelectedIndex(shell::SystemIconIndex(data->AbsoluteIdList(), shell::IconSize::Small, true));
}

void TQvShellTree::NodeSelected(TQvTreeNode* node)
{
    TQvShellTreeData* data = NodeData(node);
    if (m_ignoreChanges > 0) {
        if (data) {
            CounterRaise ignoring(m_ignoreChanges);
            m_currentFolder.SetIdList(data->AbsoluteIdList());
        }
        return;
    }
    if (!data)
        return;
    if (m_quickSelect || !m_listLinked) {
        m_delay.stop();
        Propagate(node);
    } else {
        m_job = 1;
        m_delay.start(KeyboardDelay);
    }
}

void TQvShellTree::Propagate(TQvTreeNode* node)
{
    m_quickSelect = false;
    TQvShellTreeData* data = NodeData(node);
    if (!data)
        return;
    CounterRaise ignoring(m_ignoreChanges);
    m_currentFolder.SetIdList(data->AbsoluteIdList());
    emit folderSelected();
    if (m_combo)
        m_combo->ShowFolder(data->AbsoluteIdList());
}

void TQvShellTree::RunJob()
{
    const int job = m_job;
    m_job = 0;
    if (job == 1)
        Propagate(selectedNode());
    else if (job == 2)
        RefreshTree();
}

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

void TQvShellTree::BaseFolderChanged()
{
    {
        CounterRaise ignoring(m_ignoreChanges);
        m_currentFolder.SetIdList(nullptr);
    }
    if (m_options & stoAutoFill) {
        m_quickSelect = true;
        FillTree();
    }
}

void TQvShellTree::SelectFolder(const shell::ItemIdList* absolute)
{
    if (m_ignoreChanges > 0)
        return;
    m_currentFolder.SetIdList(absolute);
}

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
            if (!found && (failed(AddNode(*folder, item, node, &found)) || !found)) {
                QApplication::beep();
                break;
            }
            node = found;
            if (level + 1 < target.Count()) {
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
}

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

void TQvShellTree::RefreshTree()
{
    if (topLevelCount() == 0) {
        FillTree();
        return;
    }
    WaitCursor wait;
    emit fillStart();
    TQvTreeNode* remembered = nullptr;
    {
        CounterRaise ignoring(m_ignoreChanges);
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
    for (TQvTreeNode* child : gone) {
        if (inSubtree(remembered, child))
            remembered = node;
        deleteNode(child);
    }
    bool added = false;
    for (int i = 0; i < fresh.Count(); ++i) {
        TQvTreeNode* child = nullptr;
        if (succeeded(AddNode(*folder, fresh.IdList(i), node, &child)) && child)
            added = true;
    }
    if (added)
        SortNode(node);
    if (node->count() == 0)
        node->setHasChildren(false);
    for (int i = 0; i < node->count(); ++i)
        RefreshNode(node->child(i), remembered);
}

void TQvShellTree::showEvent(QShowEvent* event)
{
    if (!m_filled && (m_options & stoAutoFill))
        QMetaObject::invokeMethod(this, [this] {
            if (topLevelCount() == 0)
                FillTree();
        }, Qt::QueuedConnection);
    TQvCustomTreeView::showEvent(event);
}
