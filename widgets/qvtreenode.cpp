// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "widgets/qvtreenode.h"

#include "widgets/qvcustomtreeview.h"
#include "widgets/qvtreemodel.h"

// m_row stays -1 until the model renumbers the node into its parent's list.
TQvTreeNode::TQvTreeNode(TQvTreeModel* model, TQvTreeNode* parent)
    : m_model(model)
    , m_parent(parent)
{
}

TQvTreeNode::~TQvTreeNode() = default;

TQvCustomTreeView* TQvTreeNode::treeView() const
{
    return m_model->treeView();
}

TQvTreeNode* TQvTreeNode::parent() const
{
    // The hidden root is reported as no parent.
    return m_parent == m_model->root() ? nullptr : m_parent;
}

int TQvTreeNode::level() const
{
    int level = 0;
    // This counts ancestors up to the top level: a child of a child of a top-level node is at
    // level 2.
    for (const TQvTreeNode* p = parent(); p; p = p->parent())
        ++level;
    return level;
}

TQvTreeNode* TQvTreeNode::child(int index) const
{
    // An out-of-range index gives null instead of failing.
    return index >= 0 && index < count() ? m_children[size_t(index)].get() : nullptr;
}

TQvTreeNode* TQvTreeNode::findChild(const TQvItemData* data) const
{
    if (!data)
        return nullptr;
    for (const auto& node : m_children)
        if (node->m_data.get() == data)
            return node.get();
    return nullptr;
}

void TQvTreeNode::changed(bool captionChanged)
{
    m_model->nodeChanged(this, captionChanged);
}

void TQvTreeNode::setCaption(const QString& caption)
{
    if (m_caption == caption)
        return;
    m_caption = caption;
    // The changed text resets the width to its initial -1.
    m_textWidth = -1;
    changed(true);
}

void TQvTreeNode::setImageIndex(int index)
{
    if (m_imageIndex == index)
        return;
    m_imageIndex = index;
    changed();
}

void TQvTreeNode::setSelectedIndex(int index)
{
    if (m_selectedIndex == index)
        return;
    m_selectedIndex = index;
    changed();
}

void TQvTreeNode::setOverlayIndex(int index)
{
    if (m_overlayIndex == index)
        return;
    m_overlayIndex = index;
    changed();
}

void TQvTreeNode::setCut(bool cut)
{
    if (m_cut == cut)
        return;
    m_cut = cut;
    changed();
}

void TQvTreeNode::setHasChildren(bool on)
{
    if (m_hasChildren == on)
        return;
    m_hasChildren = on;
    // A changed mark lets the expanding hook run again for this node.
    m_fetchTried = false;
    m_model->hasChildrenChanged(this);
}

void TQvTreeNode::setData(std::unique_ptr<TQvItemData> data)
{
    // Any previous data object is destroyed.
    m_data = std::move(data);
}

std::unique_ptr<TQvItemData> TQvTreeNode::takeData()
{
    // The node is left without data; the caller now owns it.
    return std::move(m_data);
}

bool TQvTreeNode::expanded() const
{
    TQvCustomTreeView* view = treeView();
    // Without a view, a node is never expanded.
    return view && view->isNodeExpanded(this);
}

void TQvTreeNode::setExpanded(bool expanded)
{
    if (TQvCustomTreeView* view = treeView())
        view->setNodeExpanded(this, expanded);
}

bool TQvTreeNode::selected() const
{
    return m_model->selectedNode() == this;
}

void TQvTreeNode::setSelected(bool selected)
{
    if (selected)
        m_model->setSelectedNode(this);
    else if (this->selected())
        m_model->setSelectedNode(nullptr);
}

bool TQvTreeNode::editCaption()
{
    TQvCustomTreeView* view = treeView();
    return view && view->editNode(this);
}

void TQvTreeNode::makeVisible()
{
    if (TQvCustomTreeView* view = treeView())
        view->scrollToNode(this);
}

QRect TQvTreeNode::displayRect() const
{
    TQvCustomTreeView* view = treeView();
    return view ? view->nodeRect(this) : QRect();
}

void TQvTreeNode::deleteChildren()
{
    // The deletion hook runs for each removed node, as in remove.
    m_model->removeChildren(this);
}
