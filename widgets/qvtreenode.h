// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "widgets/qvitemdata.h"

#include <QRect>
#include <QString>

#include <memory>
#include <vector>

class TQvCustomTreeView;
class TQvTreeModel;

// One node of a TQvCustomTreeView: a caption; image indexes for its normal and its selected
// state and an overlay index into the view's image provider (-1: none); the dimmed (cut)
// state; a has-children mark that shows the expander before any child exists; the children
// themselves; and a data object it owns.
//
// Nodes are made, owned and destroyed by their tree (TQvTreeModel); a pointer to one stays
// valid, through sorting and insertions, until the node or an ancestor is deleted. Setters
// return early when nothing changes and repaint only this node (inside an update bracket,
// once at its end).
class TQvTreeNode {
public:
    ~TQvTreeNode();
    TQvTreeNode(const TQvTreeNode&) = delete;
    TQvTreeNode& operator=(const TQvTreeNode&) = delete;

    TQvTreeModel* model() const { return m_model; }
    TQvCustomTreeView* treeView() const;
    // The parent node; null for a top-level node.
    TQvTreeNode* parent() const;
    // Position among its siblings (0-based).
    int index() const { return m_row; }
    // 0 for a top-level node.
    int level() const;

    int count() const { return int(m_children.size()); }
    TQvTreeNode* child(int index) const;
    // The first child whose data object is `data`; null when none is.
    TQvTreeNode* findChild(const TQvItemData* data) const;

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);
    int imageIndex() const { return m_imageIndex; }
    void setImageIndex(int index);
    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index);
    int overlayIndex() const { return m_overlayIndex; }
    void setOverlayIndex(int index);
    bool cut() const { return m_cut; }
    void setCut(bool cut);
    // The has-children mark. A node shows its expander while it has the mark or children.
    bool hasChildren() const { return m_hasChildren; }
    void setHasChildren(bool on);

    TQvItemData* data() const { return m_data.get(); }
    void setData(std::unique_ptr<TQvItemData> data);
    std::unique_ptr<TQvItemData> takeData();

    bool expanded() const;
    void setExpanded(bool expanded);
    bool selected() const;
    void setSelected(bool selected);
    bool editCaption();
    void makeVisible();
    QRect displayRect() const;
    void deleteChildren();

private:
    friend class TQvTreeModel;
    friend class TQvCustomTreeView;
    TQvTreeNode(TQvTreeModel* model, TQvTreeNode* parent);
    void changed(bool captionChanged = false);

    TQvTreeModel* m_model;
    TQvTreeNode* m_parent; // the model's hidden root for top-level nodes
    int m_row = -1;
    std::vector<std::unique_ptr<TQvTreeNode>> m_children;
    // Children the views know of; later ones were appended inside an update bracket.
    int m_announced = 0;
    QString m_caption;
    int m_imageIndex = -1;
    int m_selectedIndex = -1;
    int m_overlayIndex = -1;
    bool m_cut = false;
    bool m_hasChildren = false;
    // The expanding hook ran for this node since it last had children or was collapsed.
    bool m_fetchTried = false;
    // Asked to expand while a model reset was open.
    bool m_expandPending = false;
    bool m_fetched = false;
    int m_textWidth = -1;
    std::unique_ptr<TQvItemData> m_data;
};
