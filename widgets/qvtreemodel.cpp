// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "widgets/qvtreemodel.h"

#include <QItemSelectionModel>

#include <algorithm>

// The selection model works on this model and belongs to it; the root node has no parent and never
// gets an index.
TQvTreeModel::TQvTreeModel(TQvCustomTreeView* view, QObject* parent)
    : QAbstractItemModel(parent)
    , m_view(view)
    , m_selection(new QItemSelectionModel(this, this))
    , m_root(new TQvTreeNode(this, nullptr))
{
}

// Nodes still held go with the model, their data objects with them; no hook runs, as the
// owner is already being destroyed.
TQvTreeModel::~TQvTreeModel() = default;

bool TQvTreeModel::isAnnounced(const TQvTreeNode* node) const
{
    // While a reset is open, views must see an empty model, so no node counts as announced.
    if (!node || m_resetOpen)
        return false;
    // Each node on the way up must sit in a row its parent has announced. The root counts as
    // announced. Example: row 4 under a parent with 3 announced children is not announced, and nor
    // is anything below it.
    for (const TQvTreeNode* n = node; n != m_root.get(); n = n->m_parent)
        if (n->m_row >= n->m_parent->m_announced)
            return false;
    return true;
}

QModelIndex TQvTreeModel::indexOf(const TQvTreeNode* node) const
{
    if (!node || node == m_root.get() || node->m_model != this || !isAnnounced(node))
        return {};
    return createIndex(node->m_row, 0, const_cast<TQvTreeNode*>(node));
}

TQvTreeNode* TQvTreeModel::nodeAt(const QModelIndex& index) const
{
    // During an open reset, old indexes may point at nodes the clear has already destroyed, so
    // they resolve to no node.
    if (!index.isValid() || index.model() != this || m_resetOpen)
        return nullptr;
    return static_cast<TQvTreeNode*>(index.internalPointer());
}

void TQvTreeModel::renumber(TQvTreeNode* parent, int from)
{
    // A negative start counts as 0; afterwards each m_row equals the node's place among its
    // siblings.
    for (size_t i = size_t(std::max(from, 0)); i < parent->m_children.size(); ++i)
        parent->m_children[i]->m_row = int(i);
}

TQvTreeNode* TQvTreeModel::add(TQvTreeNode* parent)
{
    return insert(parent, parentOf(parent)->count());
}

TQvTreeNode* TQvTreeModel::insert(TQvTreeNode* parent, int index)
{
    TQvTreeNode* p = parentOf(parent);
    // An out-of-range position is clamped: row 99 among 3 children appends at row 3.
    index = std::clamp(index, 0, p->count());
    auto owned = std::unique_ptr<TQvTreeNode>(new TQvTreeNode(this, p));
    TQvTreeNode* node = owned.get();
    const bool parentShown = p == m_root.get() ? !m_resetOpen : isAnnounced(p);
    // The insertion is silent when views can't see the parent yet, or when it appends inside a
    // bracket; other positions are told at once.
    if (!parentShown || (m_updateCount > 0 && index == p->count())) {
        // Announced with the bracket's end, or with the parent.
        p->m_children.insert(p->m_children.begin() + index, std::move(owned));
        renumber(p, index);
        // A shown parent is queued only once, so its new tail is announced in one insertion.
        if (parentShown && std::find(m_pendingParents.begin(), m_pendingParents.end(), p) == m_pendingParents.end())
            m_pendingParents.push_back(p);
        return node;
    }
    // Pending rows are announced first so the told row never lies past the rows views know.
    // Example: with 3 of 5 announced, inserting at row 4 would otherwise name a row beyond views'
    // rows 0 to 2.
    flushAppended();
    beginInsertRows(p == m_root.get() ? QModelIndex() : indexOf(p), index, index);
    p->m_children.insert(p->m_children.begin() + index, std::move(owned));
    renumber(p, index);
    ++p->m_announced;
    endInsertRows();
    return node;
}

void TQvTreeModel::forgetSubtree(TQvTreeNode* node)
{
    // Children go first, so the deletion hook sees each descendant before its ancestor, while all
    // are still linked.
    for (const auto& child : node->m_children)
        forgetSubtree(child.get());
    // These lists hold raw pointers; dropping the node here keeps them from outliving it.
    std::erase(m_pendingParents, node);
    std::erase(m_dirty, node);
    std::erase(m_deferredExpansions, node);
    if (m_deferredSelected == node)
        m_deferredSelected = nullptr;
    if (m_deletionHook)
        m_deletionHook(node);
}

void TQvTreeModel::remove(TQvTreeNode* node)
{
    if (!node || node->m_model != this || node == m_root.get())
        return;
    TQvTreeNode* p = node->m_parent;
    const int row = node->m_row;
    // Hooks run before anything is unlinked, so each node still has its parent and data when its
    // hook sees it.
    forgetSubtree(node);
    // This must be decided before the erase, while the node still sits at its row.
    const bool shown = isAnnounced(node);
    if (shown)
        beginRemoveRows(p == m_root.get() ? QModelIndex() : indexOf(p), row, row);
    // Erasing the owning pointer destroys the node with its whole subtree.
    p->m_children.erase(p->m_children.begin() + row);
    renumber(p, row);
    if (shown) {
        --p->m_announced;
        endRemoveRows();
    }
    // An emptied parent can fetch again, since fetching needs no children and m_fetchTried false.
    if (p->m_children.empty())
        p->m_fetchTried = false;
}

void TQvTreeModel::removeChildren(TQvTreeNode* parent)
{
    TQvTreeNode* p = parentOf(parent);
    // With no children, no hook runs and the fetch state is kept.
    if (p->m_children.empty())
        return;
    for (const auto& child : p->m_children)
        forgetSubtree(child.get());
    p->m_fetchTried = false;
    if (p == m_root.get()) {
        // The whole tree: one reset, kept open to the bracket's end so a refill is no second.
        if (m_resetOpen || p->m_announced == 0) {
            p->m_children.clear();
            p->m_announced = 0;
            return;
        }
        beginResetModel();
        p->m_children.clear();
        p->m_announced = 0;
        // With every node gone, nothing queued is left to repaint or announce.
        m_dirty.clear();
        m_pendingParents.clear();
        // Inside a bracket the reset stays open, so nodes added before endUpdate arrive in this
        // same reset.
        if (m_updateCount > 0)
            m_resetOpen = true;
        else
            endResetModel();
        return;
    }
    // Only announced rows are told; unannounced children vanish silently. Example: 5 children, 3
    // announced: rows 0 to 2 are removed.
    const bool shown = isAnnounced(p) && p->m_announced > 0;
    if (shown)
        beginRemoveRows(indexOf(p), 0, p->m_announced - 1);
    p->m_children.clear();
    p->m_announced = 0;
    if (shown)
        endRemoveRows();
}

void TQvTreeModel::beginUpdate()
{
    // Brackets nest; only the outermost endUpdate announces anything.
    ++m_updateCount;
}

void TQvTreeModel::endUpdate()
{
    // An unmatched endUpdate is ignored, and inner ones only count down.
    if (m_updateCount == 0 || --m_updateCount > 0)
        return;
    if (m_resetOpen) {
        // The flag must drop first, since isAnnounced, index and rowCount report nothing while it
        // is set.
        m_resetOpen = false;
        announceSubtree(m_root.get());
        m_pendingParents.clear();
        endResetModel();
        // The flag tells a request to clear (null) apart from no request; the selection is applied
        // only once indexes exist again.
        if (std::exchange(m_deferredSelectedSet, false))
            setSelectedNode(std::exchange(m_deferredSelected, nullptr));
    } else {
        flushAppended();
    }
    // Nodes still unannounced get no valid index and are skipped.
    for (TQvTreeNode* node : std::exchange(m_dirty, {})) {
        const QModelIndex index = indexOf(node);
        if (index.isValid())
            emit dataChanged(index, index);
    }
    // A null node tells listeners that several marks may have changed.
    if (std::exchange(m_marksDirty, false))
        emit hasChildrenMarkChanged(nullptr);
    if (std::exchange(m_captionsDirty, false))
        emit captionsChanged();
}

void TQvTreeModel::announceSubtree(TQvTreeNode* node)
{
    // A subtree that goes in as one row brings all its descendants with it.
    node->m_announced = node->count();
    for (const auto& child : node->m_children)
        announceSubtree(child.get());
}

void TQvTreeModel::flushAppended()
{
    // The open reset announces the whole tree at endUpdate anyway.
    if (m_resetOpen)
        return;
    const auto pending = std::exchange(m_pendingParents, {});
    // This is the case of a tree filled from empty inside a bracket. The pending list is dropped,
    // as the reset covers it.
    if (m_root->m_announced == 0 && m_root->count() > 0) {
        // Everything is new: one reset is cheaper than insertions and loses nothing.
        beginResetModel();
        announceSubtree(m_root.get());
        endResetModel();
        return;
    }
    for (TQvTreeNode* p : pending) {
        // A queued parent may have stopped being shown, or may have been fully announced with an
        // ancestor; either is skipped.
        const bool shown = p == m_root.get() || isAnnounced(p);
        if (!shown || p->m_announced >= p->count())
            continue;
        // Only the unannounced tail is inserted. Example: with 3 of 5 announced, rows 3 to 4 go
        // in.
        beginInsertRows(p == m_root.get() ? QModelIndex() : indexOf(p), p->m_announced, p->count() - 1);
        for (int i = p->m_announced; i < p->count(); ++i)
            announceSubtree(p->child(i));
        p->m_announced = p->count();
        endInsertRows();
    }
}

void TQvTreeModel::sortNode(TQvTreeNode* parent, const Compare& compare, bool recurse)
{
    // The comparator is three-way: a negative result puts a first, and equal nodes keep their
    // order.
    std::stable_sort(parent->m_children.begin(), parent->m_children.end(),
                     [&compare](const std::unique_ptr<TQvTreeNode>& a, const std::unique_ptr<TQvTreeNode>& b) {
                         return compare(a.get(), b.get()) < 0;
                     });
    // Only owning pointers move, so node pointers stay valid and only the rows need rewriting.
    renumber(parent, 0);
    if (recurse)
        for (const auto& child : parent->m_children)
            sortNode(child.get(), compare, true);
}

void TQvTreeModel::sortChildren(TQvTreeNode* parent, const Compare& compare, bool recurse)
{
    TQvTreeNode* p = parentOf(parent);
    // Without recursion, fewer than two children leaves nothing to reorder; with recursion,
    // descendants may still need sorting.
    if (!compare || (p->count() < 2 && !recurse))
        return;
    const bool shown = p == m_root.get() ? !m_resetOpen : isAnnounced(p);
    // Views can't see these rows, so no layout signals are needed.
    if (!shown) {
        sortNode(p, compare, recurse);
        return;
    }
    // Announced rows must form a prefix first, or the sort could swap an unannounced node into a
    // row views know.
    flushAppended();
    QList<QPersistentModelIndex> parents;
    // Only a single non-root parent is named as the hint; an empty list means the whole layout may
    // change.
    if (p != m_root.get() && !recurse)
        parents.append(QPersistentModelIndex(indexOf(p)));
    emit layoutAboutToBeChanged(parents, QAbstractItemModel::VerticalSortHint);
    // Persistent indexes are resolved to nodes before the sort and rebuilt from their new rows
    // after it, so they follow their nodes.
    const QModelIndexList before = persistentIndexList();
    std::vector<TQvTreeNode*> nodes;
    nodes.reserve(size_t(before.size()));
    for (const QModelIndex& index : before)
        nodes.push_back(nodeAt(index));
    sortNode(p, compare, recurse);
    QModelIndexList after;
    after.reserve(before.size());
    for (TQvTreeNode* node : nodes)
        after.append(node ? createIndex(node->m_row, 0, node) : QModelIndex());
    changePersistentIndexList(before, after);
    emit layoutChanged(parents, QAbstractItemModel::VerticalSortHint);
}

TQvTreeNode* TQvTreeModel::selectedNode() const
{
    // While the reset is open, the selection model holds no indexes, so the pending request is
    // reported instead.
    if (m_resetOpen)
        return m_deferredSelectedSet ? m_deferredSelected : nullptr;
    const QModelIndexList selected = m_selection->selectedIndexes();
    return selected.isEmpty() ? nullptr : nodeAt(selected.first());
}

void TQvTreeModel::setSelectedNode(TQvTreeNode* node)
{
    if (node && node->m_model != this)
        return;
    if (m_resetOpen) {
        // A later call replaces an earlier one until the reset closes.
        m_deferredSelected = node;
        m_deferredSelectedSet = true;
        return;
    }
    if (!node) {
        m_selection->clear();
        return;
    }
    // A node appended inside a bracket has no index until the pending rows are announced.
    if (!isAnnounced(node))
        flushAppended();
    m_selection->setCurrentIndex(indexOf(node), QItemSelectionModel::ClearAndSelect);
}

bool TQvTreeModel::fetchChildren(TQvTreeNode* node)
{
    // The same conditions as canFetchMore, so the hook runs at most once per empty marked node.
    if (!node || !node->m_hasChildren || !node->m_children.empty() || node->m_fetchTried || !m_expandingHook)
        return false;
    // The flag is set before the hook, so a hook that adds nothing doesn't run again.
    node->m_fetchTried = true;
    // Children the hook appends reach views in one insertion per parent.
    beginUpdate();
    m_expandingHook(node);
    endUpdate();
    return true;
}

std::vector<TQvTreeNode*> TQvTreeModel::takeDeferredExpansions()
{
    // A node asked to close again after it was asked to open stays closed.
    std::vector<TQvTreeNode*> nodes;
    for (TQvTreeNode* node : std::exchange(m_deferredExpansions, {})) {
        if (node->m_expandPending)
            nodes.push_back(node);
        // The flag is cleared on every taken node so it can be deferred again.
        node->m_expandPending = false;
    }
    return nodes;
}

void TQvTreeModel::deferExpansion(TQvTreeNode* node)
{
    if (!node || node->m_expandPending)
        return;
    node->m_expandPending = true;
    m_deferredExpansions.push_back(node);
}

void TQvTreeModel::nodeChanged(TQvTreeNode* node, bool captionChanged)
{
    // Views can't show it, so nothing is repainted, yet a caption change in a bracket still raises
    // captionsChanged at its end.
    if (!isAnnounced(node)) {
        m_captionsDirty = m_captionsDirty || (captionChanged && m_updateCount > 0);
        return;
    }
    if (m_updateCount > 0) {
        // Each node is queued once however often it changes within the bracket.
        if (std::find(m_dirty.begin(), m_dirty.end(), node) == m_dirty.end())
            m_dirty.push_back(node);
        m_captionsDirty = m_captionsDirty || captionChanged;
        return;
    }
    const QModelIndex index = indexOf(node);
    emit dataChanged(index, index);
    if (captionChanged)
        emit captionsChanged();
}

void TQvTreeModel::hasChildrenChanged(TQvTreeNode* node)
{
    if (!isAnnounced(node))
        return;
    if (m_updateCount > 0) {
        // The bracket's end reports the marks in one signal with a null node.
        m_marksDirty = true;
        if (std::find(m_dirty.begin(), m_dirty.end(), node) == m_dirty.end())
            m_dirty.push_back(node);
        return;
    }
    const QModelIndex index = indexOf(node);
    emit dataChanged(index, index);
    emit hasChildrenMarkChanged(node);
}

QModelIndex TQvTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0 || m_resetOpen)
        return {};
    const TQvTreeNode* p = parent.isValid() ? nodeAt(parent) : m_root.get();
    // Rows past the announced count don't exist for views: with 3 of 5 announced, row 3 is
    // invalid.
    if (!p || row >= p->m_announced)
        return {};
    return createIndex(row, 0, p->m_children[size_t(row)].get());
}

QModelIndex TQvTreeModel::parent(const QModelIndex& child) const
{
    const TQvTreeNode* node = nodeAt(child);
    // Top-level nodes have the hidden root as parent, which is the invalid index.
    if (!node || node->m_parent == m_root.get())
        return {};
    return createIndex(node->m_parent->m_row, 0, node->m_parent);
}

int TQvTreeModel::rowCount(const QModelIndex& parent) const
{
    if (m_resetOpen || parent.column() > 0)
        return 0;
    const TQvTreeNode* p = parent.isValid() ? nodeAt(parent) : m_root.get();
    // This counts announced children, not all of them.
    return p ? p->m_announced : 0;
}

int TQvTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

bool TQvTreeModel::hasChildren(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return rowCount() > 0;
    const TQvTreeNode* node = nodeAt(parent);
    // The mark alone makes a node report children before any exist, so views can offer to open it.
    return node && (node->m_hasChildren || node->m_announced > 0);
}

bool TQvTreeModel::canFetchMore(const QModelIndex& parent) const
{
    const TQvTreeNode* node = nodeAt(parent);
    // The invalid index resolves to no node, so the top level never fetches.
    return node && m_expandingHook && node->m_hasChildren && node->m_children.empty() && !node->m_fetchTried;
}

void TQvTreeModel::fetchMore(const QModelIndex& parent)
{
    fetchChildren(nodeAt(parent));
}

QVariant TQvTreeModel::data(const QModelIndex& index, int role) const
{
    const TQvTreeNode* node = nodeAt(index);
    if (!node)
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return node->caption();
    return {};
}

Qt::ItemFlags TQvTreeModel::flags(const QModelIndex& index) const
{
    if (!nodeAt(index))
        return Qt::NoItemFlags;
    // Each node is enabled, selectable and draggable; editing follows setEditable.
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    if (m_editable)
        flags |= Qt::ItemIsEditable;
    return flags;
}
