// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "widgets/qvitemdelegate.h"
#include "widgets/qvitemlook.h"
#include "widgets/qvtreemodel.h"

#include <QTreeView>

#include <functional>

class TQvImageProvider;

// The tree view of the control set, which the folder tree derives from: a QTreeView over one
// TQvTreeModel, one node selected at a time, with the control set's look: a flat one-pixel
// frame, nodes drawn by qv::smallItemGeometry() and qv::itemColors() (the selected caption
// highlighted, a ghosted icon for cut nodes, the selected image while selected), dotted lines
// joining the nodes and square expanders (expanderRect()) wherever a node has children or the
// has-children mark. Images come from a TQvImageProvider the view does not own.
//
// Lazy expansion: a node with the has-children mark but no children shows its expander; when
// it opens (a click, a key, setExpanded()), expanding() runs first and the owner adds the
// children there. An owner that finds none clears the mark, and the expander goes.
//
// "*" opens the current node one level, as "+" does: opening every level below at once would
// read a whole folder hierarchy (through any link that loops) before the window answers again.
//
// In-place edit as in the list: canEdit() may refuse to start, acceptEdit() gets the new text
// and says whether the node takes it. nodePressed() is emitted when the left button goes down
// on a node, before the selection moves to it, so an owner can tell a click from the keyboard.
//
// The column is as wide as the widest node shown (or the viewport), so deep trees scroll
// sideways instead of cutting captions.
class TQvCustomTreeView : public QTreeView, private TQvItemDelegate::Host {
    Q_OBJECT
public:
    using Compare = TQvTreeModel::Compare;

    static constexpr int ExpanderSize = 9;
    static constexpr int DefaultIndent = 19;
    // The expander box in the indent cell of a node's own level.
    static QRect expanderRect(const QRect& cell);
    // Height of a node row for a font line height.
    static int rowHeight(int lineHeight);

    explicit TQvCustomTreeView(QWidget* parent = nullptr);
    ~TQvCustomTreeView() override;

    TQvTreeModel* items() const { return m_model; }
    int topLevelCount() const { return m_model->topLevelCount(); }
    TQvTreeNode* topLevelNode(int index) const { return m_model->topLevelNode(index); }
    // Appends a child to `parent` (null: a top-level node).
    TQvTreeNode* addChild(TQvTreeNode* parent, const QString& caption = {}, int imageIndex = -1, int selectedIndex = -1);
    TQvTreeNode* insertChild(TQvTreeNode* parent, int index, const QString& caption = {}, int imageIndex = -1,
                             int selectedIndex = -1);
    void deleteNode(TQvTreeNode* node) { m_model->remove(node); }
    // Deletes the children of `parent` (null: every node).
    void deleteChildren(TQvTreeNode* parent) { m_model->removeChildren(parent); }
    void clear() { m_model->clear(); }
    void beginUpdate() { m_model->beginUpdate(); }
    void endUpdate() { m_model->endUpdate(); }

    TQvTreeNode* selectedNode() const { return m_model->selectedNode(); }
    void setSelectedNode(TQvTreeNode* node) { m_model->setSelectedNode(node); }
    // The first child of `parent` (null: a top-level node) whose data object is `data`.
    TQvTreeNode* findChildNode(TQvTreeNode* parent, const TQvItemData* data) const;
    // Sorts the children of `parent` (null: the top-level nodes) by `compare`, stable; a null
    // compare orders by caption without regard to case, as the locale sorts.
    void sortChildren(TQvTreeNode* parent, const Compare& compare, bool recurse = false);

    bool isNodeExpanded(const TQvTreeNode* node) const;
    void setNodeExpanded(TQvTreeNode* node, bool expanded);
    void scrollToNode(const TQvTreeNode* node);
    // Node rectangle (its icon and caption) and hit test, in viewport coordinates.
    QRect nodeRect(const TQvTreeNode* node) const;
    TQvTreeNode* nodeAt(const QPoint& pos) const;

    TQvImageProvider* images() const { return m_images; }
    void setImages(TQvImageProvider* images);
    bool hideSelection() const { return m_hideSelection; }
    void setHideSelection(bool on);
    bool showLines() const { return m_showLines; }
    void setShowLines(bool on);
    TQvTreeNode* dropTarget() const { return m_dropTarget; }
    void setDropTarget(TQvTreeNode* node);

    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool on);
    bool editNode(TQvTreeNode* node);
    bool isEditing() const { return m_editor != nullptr && m_editNode != nullptr; }
    TQvTreeNode* editingNode() const { return m_editNode; }
    void endEdit(bool cancel = false);

    // Hooks for owners that do not derive (an empty hook is skipped).
    void setOnExpanding(std::function<void(TQvTreeNode*)> hook) { m_onExpanding = std::move(hook); }
    void setOnEditing(std::function<bool(TQvTreeNode*)> hook) { m_onEditing = std::move(hook); }
    void setOnEdited(std::function<bool(TQvTreeNode*, QString&)> hook) { m_onEdited = std::move(hook); }
    void setOnFetchNode(std::function<void(TQvTreeNode*)> hook) { m_onFetchNode = std::move(hook); }

signals:
    // The selected node changed (null: none is selected).
    void nodeSelected(TQvTreeNode* node);
    void nodePressed(TQvTreeNode* node);
    void nodeExpanded(TQvTreeNode* node);
    void nodeCollapsed(TQvTreeNode* node);
    void nodeEdited(TQvTreeNode* node);
    void editCancelled(TQvTreeNode* node);
    // Just before a node and its data are destroyed.
    void nodeDeleting(TQvTreeNode* node);

protected:
    // A node with the has-children mark and no children opens: add its children here.
    virtual void expanding(TQvTreeNode* node);
    virtual bool canEdit(TQvTreeNode* node);
    virtual QString nodeEditText(TQvTreeNode* node) const;
    virtual bool acceptEdit(TQvTreeNode* node, QString& text);
    virtual void cancelledEdit(TQvTreeNode* node);
    // Runs once per node before it is first drawn, to complete it (its images, say).
    virtual void fetchNode(TQvTreeNode* node);
    virtual void deletingNode(TQvTreeNode* node);

    bool event(QEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    // TQvItemDelegate::Host
    void paintItem(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize itemSize(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QRect editorRect(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QString editorText(const QModelIndex& index) const override;
    bool mayEdit(const QModelIndex& index) override;
    void editorCreated(TQvItemDelegate* delegate, QWidget* editor, const QModelIndex& index) override;
    void commitEdit(QWidget* editor, const QModelIndex& index, const QString& text) override;
    void editorClosed(QWidget* editor);

    void nodeDeleted(TQvTreeNode* node);
    int textWidth(TQvTreeNode* node) const;
    bool showsExpander(const TQvTreeNode* node) const;
    void scheduleWidth();
    void updateWidth();

    TQvTreeModel* m_model;
    TQvItemDelegate* m_delegate;
    TQvImageProvider* m_images = nullptr;
    bool m_hideSelection = true;
    bool m_showLines = true;
    bool m_readOnly = false;
    bool m_widthPending = false;
    TQvTreeNode* m_dropTarget = nullptr;

    QWidget* m_editor = nullptr;
    TQvTreeNode* m_editNode = nullptr;
    bool m_editCommitted = false;

    std::function<void(TQvTreeNode*)> m_onExpanding;
    std::function<bool(TQvTreeNode*)> m_onEditing;
    std::function<bool(TQvTreeNode*, QString&)> m_onEdited;
    std::function<void(TQvTreeNode*)> m_onFetchNode;
};
