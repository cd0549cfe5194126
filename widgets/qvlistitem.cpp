// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "widgets/qvlistitem.h"

#include "widgets/qvcustomlistview.h"
#include "widgets/qvlistmodel.h"

TQvListItem::TQvListItem(TQvListModel* model)
    : m_model(model)
{
}

TQvListItem::~TQvListItem() = default;

TQvCustomListView* TQvListItem::listView() const
{
    return m_model->listView();
}

void TQvListItem::changed(bool captionChanged)
{
    m_model->itemChanged(this, captionChanged);
}

void TQvListItem::setCaption(const QString& caption)
{
    if (m_caption == caption)
        return;
    m_caption = caption;
    // Setting -1 makes the view measure the new caption again, and clearing the exact flag drops
    // the earlier measure, so an old width is never used for the new text.
    m_textWidth = -1;
    m_textWidthExact = false;
    // Only a caption change passes true, so the model can raise captionsChanged, at once or once
    // when an update bracket ends; image, overlay, cut and sub-item changes only repaint the row.
    changed(true);
}

void TQvListItem::setImageIndex(int index)
{
    if (m_imageIndex == index)
        return;
    m_imageIndex = index;
    changed();
}

void TQvListItem::setOverlayIndex(int index)
{
    if (m_overlayIndex == index)
        return;
    m_overlayIndex = index;
    changed();
}

void TQvListItem::setCut(bool cut)
{
    if (m_cut == cut)
        return;
    m_cut = cut;
    changed();
}

void TQvListItem::setSubItems(const QStringList& texts)
{
    if (m_subItems == texts)
        return;
    m_subItems = texts;
    changed();
}

QString TQvListItem::subItem(int i) const
{
    // A negative index or one past the stored texts gives an empty string, so columns the item
    // never filled read as blank.
    return i >= 0 && i < m_subItems.size() ? m_subItems.at(i) : QString();
}

void TQvListItem::setSubItem(int i, const QString& text)
{
    // A negative index is ignored, and the equality check applies only to a slot that already
    // exists, so setting a new slot to an empty string still pads and repaints.
    if (i < 0 || (i < m_subItems.size() && m_subItems.at(i) == text))
        return;
    // Padding example: with one sub-item, setSubItem(3, "x") appends three empty strings to reach
    // size 4, then stores "x" at index 3.
    while (m_subItems.size() <= i)
        m_subItems.append(QString());
    m_subItems[i] = text;
    changed();
}

void TQvListItem::setData(std::unique_ptr<TQvItemData> data)
{
    m_data = std::move(data);
}

std::unique_ptr<TQvItemData> TQvListItem::takeData()
{
    // Moving out leaves m_data null, so data() returns null afterwards and the caller owns the
    // object.
    return std::move(m_data);
}

bool TQvListItem::selected() const
{
    return m_model->isSelected(this);
}

void TQvListItem::setSelected(bool selected)
{
    m_model->setSelected(this, selected);
}

bool TQvListItem::focused() const
{
    return m_model->currentItem() == this;
}

void TQvListItem::setFocused(bool focused)
{
    // Clearing the focus acts only when this item holds it; setFocused(false) on another item
    // leaves the current item as it is.
    if (focused)
        m_model->setCurrentItem(this);
    else if (this->focused())
        m_model->setCurrentItem(nullptr);
}

bool TQvListItem::editCaption()
{
    TQvCustomListView* view = listView();
    // With no view the edit cannot start, so false comes back.
    return view && view->editItem(this);
}

void TQvListItem::makeVisible()
{
    if (TQvCustomListView* view = listView())
        view->scrollToItem(this);
}

QRect TQvListItem::displayRect() const
{
    TQvCustomListView* view = listView();
    return view ? view->itemRect(this) : QRect();
}
