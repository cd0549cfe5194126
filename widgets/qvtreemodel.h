// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "widgets/qvtreenode.h"

#include <QAbstractItemModel>

#include <functional>
#include <memory>
#include <vector>

class QItemSelectionModel;

// The nodes of a TQvCustomTreeView as a Qt item model of one column, with the tree's
// selection model (one node at a time).
//
// A node with the has-children mark and no children reports children to the views and can
// fetch more: when a view opens it, the expanding hook runs (inside an update bracket) and
// adds the children. It runs once until the node is collapsed again or loses its children.
//
// Update brackets, as in the list: children appended at the end of a node inside a bracket are
// announced at its end in one insertion per parent (a new subtree goes in whole with its
// node); a tree that was empty or was cleared inside the bracket is announced in one model
// reset, after which expansions and the selection asked for meanwhile are applied. Changes of
// captions, images and marks repaint once at the end. Removing an announced node is told at
// once, so views keep their expanded nodes, selection and scroll position.
//
// Everything runs on the user-interface thread.
class TQvTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    using Compare = std::function<int(const TQvTreeNode*, const TQvTreeNode*)>;

    explicit TQvTreeModel(TQvCustomTreeView* view = nullptr, QObject* parent = nullptr);
    ~TQvTreeModel() override;

    TQvCustomTreeView* treeView() const { return m_view; }
    QItemSelectionModel* selectionModel() const { return m_selection; }
    // The hidden node above the top-level ones.
    TQvTreeNode* root() const { return m_root.get(); }

    int topLevelCount() const { return m_root->count(); }
    TQvTreeNode* topLevelNode(int index) const { return m_root->child(index); }
    // Appends a child to `parent` (null: a top-level node).
    TQvTreeNode* add(TQvTreeNode* parent);
    TQvTreeNode* insert(TQvTreeNode* parent, int index);
    // Deletes a node with its subtree: the deletion hook runs for each node, children first,
    // then the nodes and their data are destroyed.
    void remove(TQvTreeNode* node);
    void removeChildren(TQvTreeNode* parent);
    void clear() { removeChildren(nullptr); }

    void beginUpdate();
    void endUpdate();
    bool isUpdating() const { return m_updateCount > 0; }
    bool isResetOpen() const { return m_resetOpen; }
    // Announces every node appended in the bracket so far (needed before a view can show,
    // select or open one of them).
    void flushAppended();

    // Stable sort of `parent`'s children (null: the top-level nodes), of their children too
    // with `recurse`. Selection and expanded nodes stay as they are.
    void sortChildren(TQvTreeNode* parent, const Compare& compare, bool recurse);

    QModelIndex indexOf(const TQvTreeNode* node) const;
    TQvTreeNode* nodeAt(const QModelIndex& index) const;
    bool isAnnounced(const TQvTreeNode* node) const;

    TQvTreeNode* selectedNode() const;
    void setSelectedNode(TQvTreeNode* node);

    void setDeletionHook(std::function<void(TQvTreeNode*)> hook) { m_deletionHook = std::move(hook); }
    void setExpandingHook(std::function<void(TQvTreeNode*)> hook) { m_expandingHook = std::move(hook); }
    // Runs the expanding hook for `node` now when it would fetch children; true if it ran.
    bool fetchChildren(TQvTreeNode* node);
    // Nodes asked to expand while a reset was open, in the order asked; the list is emptied.
    std::vector<TQvTreeNode*> takeDeferredExpansions();
    void deferExpansion(TQvTreeNode* node);

    bool isEditable() const { return m_editable; }
    void setEditable(bool on) { m_editable = on; }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // A node's has-children mark changed (null: several, at the end of a bracket).
    void hasChildrenMarkChanged(TQvTreeNode* node);
    void captionsChanged();

private:
    friend class TQvTreeNode;
    void nodeChanged(TQvTreeNode* node, bool captionChanged);
    void hasChildrenChanged(TQvTreeNode* node);
    void announceSubtree(TQvTreeNode* node);
    void forgetSubtree(TQvTreeNode* node);
    void renumber(TQvTreeNode* parent, int from);
    void sortNode(TQvTreeNode* parent, const Compare& compare, bool recurse);
    TQvTreeNode* parentOf(TQvTreeNode* node) const { return node ? node : m_root.get(); }

    TQvCustomTreeView* m_view;
    QItemSelectionModel* m_selection;
    std::unique_ptr<TQvTreeNode> m_root;
    std::function<void(TQvTreeNode*)> m_deletionHook;
    std::function<void(TQvTreeNode*)> m_expandingHook;
    bool m_editable = true;

    int m_updateCount = 0;
    bool m_resetOpen = false;
    std::vector<TQvTreeNode*> m_pendingParents;
    std::vector<TQvTreeNode*> m_dirty;
    bool m_captionsDirty = false;
    bool m_marksDirty = false;
    std::vector<TQvTreeNode*> m_deferredExpansions;
    TQvTreeNode* m_deferredSelected = nullptr;
    bool m_deferredSelectedSet = false;
};
